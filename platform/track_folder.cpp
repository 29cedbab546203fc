// The tracks' folder: made private, opened without following links, checked
// for its owner, locked shared while in use and exclusively to delete it;
// tracks written into it in the background.
#include "platform/track_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace {

// Opens the folder, creating it first when create is set. The folder is
// refused (-1) when it is a symlink, belongs to another user or others may
// write into it: files are created inside it by name.
int OpenFolder(const std::string& folder, bool create) {
  if (folder.empty()) return -1;
  const bool made = create && ::mkdir(folder.c_str(), 0700) == 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  if (made) ::fchmod(fd, 0700);  // whatever the umask took away
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Opens the folder and holds a shared lock on it; returns the descriptor or -1.
int HoldFolder(const std::string& folder) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = OpenFolder(folder, true);
    if (fd < 0) return -1;
    ::flock(fd, LOCK_SH);  // waits only while another copy deletes
    // A folder deleted while this copy waited is gone: make it anew.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  return -1;
}

// Tracks are files right inside the folder, named without a folder part.
bool IsTrackName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

// Writes the file under a name of this process's own, then links it under
// the track's name unless something is there already. A part-written file
// never bears the track's name.
void WriteTrackFile(int folder, const std::string& name, std::span<const uint8_t> bytes) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return;  // kept as it is
  const std::string part = name + "." + std::to_string(::getpid()) + ".part";
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // One left by an earlier process of the same number, which ended mid-write.
    if (fd < 0 && errno == EEXIST && attempt == 0) ::unlinkat(folder, part.c_str(), 0);
  }
  if (fd < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // A link fails on a name already taken (by another copy meanwhile): that
  // file is kept. Where links cannot be made, the file is renamed over.
  if (done == bytes.size() && ::linkat(folder, part.c_str(), folder, name.c_str(), 0) != 0 && errno != EEXIST) {
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
        ::renameat(folder, part.c_str(), folder, name.c_str()) == 0)
      return;
  }
  ::unlinkat(folder, part.c_str(), 0);
}

// Removes the files a copy left under names of its own when it ended in the
// middle of a write. Called under the exclusive lock: no copy is writing.
void RemoveStaleParts(int folder) {
  const int listed = ::dup(folder);
  if (listed < 0) return;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > 5 && name.ends_with(".part")) stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace

std::string MusicFolderPath(const std::string& tempFolder) {
  if (tempFolder.empty()) return "";
  std::string base = tempFolder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/zenkubo-vs-tarupon-music-" + std::to_string(::geteuid());
}

TrackFolder::~TrackFolder() { Release(); }

void TrackFolder::Release() {
  DropWrites();
  if (held_ >= 0) ::close(held_);
  held_ = -1;
}

void TrackFolder::DropWrites() {
  for (PendingWrite& w : writes_) w.task.Drop();
  writes_.clear();
}

void TrackFolder::BeginWrites() const {
  size_t underWay = 0;
  for (PendingWrite& w : writes_) {
    if (underWay == kWritesAhead) break;
    if (!w.begun) {
      const int folder = held_;
      w.task = BackgroundTask([folder, name = w.name, bytes = w.bytes] { WriteTrackFile(folder, name, bytes); });
      w.begun = true;
    }
    ++underWay;
  }
}

bool TrackFolder::Hold() {
  Release();
  held_ = HoldFolder(folder_);
  return held_ >= 0;
}

// A file is created only when it is not there yet; whatever is there already
// under that name is left alone (a file of ours is reused, anything else is
// found unusable when the track is opened).
void TrackFolder::Write(std::string_view name, std::span<const uint8_t> bytes) {
  if (held_ < 0 || !IsTrackName(name)) return;
  writes_.push_back({std::string(name), bytes, {}, false});
  BeginWrites();
}

// A track can be opened when its file is a regular file of ours, not a link.
bool TrackFolder::Usable(std::string_view name) const {
  if (folder_.empty() || !IsTrackName(name)) return false;
  for (auto w = writes_.begin(); w != writes_.end(); ++w) {
    if (w->name != name) continue;
    if (w->begun) {
      w->task.Wait();
    } else {
      WriteTrackFile(held_, w->name, w->bytes);
    }
    writes_.erase(w);
    BeginWrites();
    break;
  }
  const std::string path = Resolve(name);
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

void TrackFolder::Delete(std::span<const std::string> names) {
  DropWrites();
  int fd = held_;
  held_ = -1;
  if (fd < 0) fd = OpenFolder(folder_, false);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    for (const std::string& name : names)
      if (IsTrackName(name)) ::unlinkat(fd, name.c_str(), 0);
    RemoveStaleParts(fd);
    ::rmdir(folder_.c_str());  // only goes when nothing else was left in it
  }
  ::close(fd);
}

std::string TrackFolder::Resolve(std::string_view path) const {
  if (folder_.empty() || !IsTrackName(path)) return std::string(path);
  return folder_ + "/" + std::string(path);
}
