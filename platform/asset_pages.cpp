// Dropping the embedded files' pages from memory; large buffers in mappings of their own.
#include "platform/asset_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "assets/embedded.h"

void ReleaseEmbeddedAssetPages() {
  const auto bytes = EmbeddedAssetBytes();
  if (bytes.empty()) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Only whole pages of the files: their neighbours in the executable stay.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size()) / page * page;
  // The pages are the executable's own, never written: dropping them loses nothing.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void ReturnLargeBuffersWhenFreed() { ::mallopt(M_MMAP_THRESHOLD, 256 * 1024); }
