// Strict reader of in-memory RIFF "WAVE" images: PCM format and sample data.
#include "platform/riff_wave.h"

#include <cstring>

namespace {

uint16_t U16At(std::span<const uint8_t> b, uint64_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

uint32_t U32At(std::span<const uint8_t> b, uint64_t at) {
  return static_cast<uint32_t>(U16At(b, at)) | (static_cast<uint32_t>(U16At(b, at + 2)) << 16);
}

bool TagAt(std::span<const uint8_t> b, uint64_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }

constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 192000;

}  // namespace

std::optional<WaveImage> ParseRiffWave(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) return std::nullopt;
  // The RIFF size counts everything after its own field; the image must hold it.
  const uint64_t end = 8 + static_cast<uint64_t>(U32At(bytes, 4));
  if (end > bytes.size() || end < 12) return std::nullopt;

  std::optional<WaveFormat> format;
  uint64_t at = 12;
  while (at + 8 <= end) {
    const uint64_t size = U32At(bytes, at + 4);
    const uint64_t body = at + 8;
    if (body + size > end) return std::nullopt;  // truncated or lying chunk
    if (TagAt(bytes, at, "fmt ")) {
      if (format || size < 16) return std::nullopt;
      WaveFormat f;
      const uint16_t tag = U16At(bytes, body);
      f.channels = U16At(bytes, body + 2);
      f.sampleRate = U32At(bytes, body + 4);
      const uint32_t byteRate = U32At(bytes, body + 8);
      f.blockAlign = U16At(bytes, body + 12);
      f.bitsPerSample = U16At(bytes, body + 14);
      if (tag != kFormatPcm || (f.channels != 1 && f.channels != 2) ||
          (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.sampleRate < kLowestRate ||
          f.sampleRate > kHighestRate || f.blockAlign != f.channels * (f.bitsPerSample / 8) ||
          byteRate != f.sampleRate * f.blockAlign)
        return std::nullopt;
      format = f;
    } else if (TagAt(bytes, at, "data")) {
      // The samples must come after their format, in whole frames.
      if (!format || size == 0 || size % format->blockAlign != 0) return std::nullopt;
      return WaveImage{*format, bytes.subspan(static_cast<size_t>(body), static_cast<size_t>(size))};
    }
    at = body + size + (size & 1);  // chunks are word aligned
  }
  return std::nullopt;
}
