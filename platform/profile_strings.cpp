// Profile-format settings files, read and written whole.
#include "platform/profile_strings.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/background_task.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Temporaries are "<name>" + one of these + the writer's process id; the
// second is the name earlier versions used.
constexpr std::string_view kTempMarks[] = {".zk-tmp", ".tmp"};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A file as lines, each with the end it had ("\r\n", "\n", or "" for a last
// line without one), so that a rewrite gives back every line it did not change.
struct ProfileFile {
  bool byteOrderMark = false;
  std::vector<std::string> lines;
  std::vector<std::string> ends;
};

enum class ReadResult { kRead, kMissing, kUnreadable };

// Reads a regular file whole. Anything else at the path (a folder, a FIFO, a
// device) is unreadable, and is never opened in a way that could block.
ReadResult ReadFileText(const std::string& path, std::string& text, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kUnreadable;
  ReadResult result = ReadResult::kRead;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = ReadResult::kUnreadable;
  } else {
    // Read straight into the text, one byte beyond the size found to see its end.
    size_t used = 0;
    text.resize(static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1);
    for (;;) {
      if (used == text.size()) text.resize(text.size() * 2);
      const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        result = ReadResult::kUnreadable;
        break;
      }
      used += static_cast<size_t>(n);
    }
    text.resize(used);
  }
  ::close(fd);
  return result;
}

ProfileFile SplitLines(std::string_view text) {
  ProfileFile file;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    file.byteOrderMark = true;
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) {
      file.lines.emplace_back(text);
      file.ends.emplace_back();
      break;
    }
    const bool crlf = nl > 0 && text[nl - 1] == '\r';
    file.lines.emplace_back(text.substr(0, crlf ? nl - 1 : nl));
    file.ends.emplace_back(crlf ? "\r\n" : "\n");
    text.remove_prefix(nl + 1);
  }
  return file;
}

// The end new lines take: that of the file's first line, CRLF in a new file.
std::string NewLineEnd(const ProfileFile& file) {
  return !file.ends.empty() && !file.ends.front().empty() ? file.ends.front() : std::string("\r\n");
}

std::string JoinLines(const ProfileFile& file) {
  const std::string newEnd = NewLineEnd(file);
  std::string text = file.byteOrderMark ? std::string(kByteOrderMark) : std::string();
  for (size_t i = 0; i < file.lines.size(); ++i) {
    text += file.lines[i];
    // A last line without an end gets one only when a line follows it; one
    // that ends in CR then gets CRLF, so that its CR stays its own.
    if (!file.ends[i].empty() || i + 1 == file.lines.size()) {
      text += file.ends[i];
    } else {
      text += !file.lines[i].empty() && file.lines[i].back() == '\r' ? std::string("\r\n") : newEnd;
    }
  }
  return text;
}

// The section name of a "[name]" line, or nothing.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

// Splits "key=value"; false for lines without '='.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

// The file a path names once its symbolic links are followed; empty for a loop.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return std::string();
    target.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  return std::string();
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes temporaries of this file left by writers that were killed: regular
// files of this user whose writer no longer runs.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    for (const std::string_view mark : kTempMarks) {
      if (candidate.size() <= name.size() + mark.size() || candidate.substr(0, name.size()) != name ||
          candidate.substr(name.size(), mark.size()) != mark) {
        continue;
      }
      const std::string_view digits = candidate.substr(name.size() + mark.size());
      if (digits.size() > 9 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        continue;
      }
      const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
      const std::string full = folder + std::string(candidate);
      struct stat st {};
      if (pid == ::getpid() || ProcessAlive(pid) || ::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
          st.st_uid != ::geteuid()) {
        continue;
      }
      ::unlink(full.c_str());
    }
  }
  ::closedir(dir);
}

// Replaces the file at path (no link) by text through a temporary beside it,
// so that a crash mid-write leaves the old file or the new one. An existing
// file keeps its mode and, where allowed, its owner.
bool ReplaceFile(const std::string& path, const std::string& text, const struct stat* existing) {
  RemoveStaleTemporaries(path);
  const std::string temp = path + std::string(kTempMarks[0]) + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  if (existing != nullptr) {
    ok = ::fchmod(fd, existing->st_mode & 07777) == 0;
    if (ok && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
      [[maybe_unused]] const int ignored = ::fchown(fd, existing->st_uid, existing->st_gid);
    }
  }
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Replacing a file, the new text reaches the disk before the name moves
  // over, so a crash leaves the old text or the new; a new file has nothing
  // to lose and is not waited for.
  ok = ok && (existing == nullptr || ::fsync(fd) == 0);
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string_view ProfileValueAsRead(std::string_view written) {
  std::string_view v = Trim(written);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

namespace {

// The write left to run on a thread of its own; every other use of a
// profile file waits for it first, so the files see the writes in order.
BackgroundTask& PendingWrite() {
  static BackgroundTask pending;
  return pending;
}

bool WriteEntries(const std::string& linkOrPath, std::span<const ProfileEntry> entries);

}  // namespace

void FinishProfileWrites() { PendingWrite().Wait(); }

void WriteProfileStringsInBackground(const std::string& path, std::vector<ProfileEntry> entries) {
  FinishProfileWrites();
  PendingWrite() = BackgroundTask([path, entries = std::move(entries)] { WriteEntries(path, entries); });
}

std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, size_t maxLength) {
  FinishProfileWrites();
  std::string result(defaultValue);
  std::string text;
  struct stat st {};
  if (ReadFileText(path, text, st) == ReadResult::kRead) {
    bool inSection = false;
    for (const std::string& line : SplitLines(text).lines) {
      std::string_view name;
      if (SectionName(line, name)) {
        inSection = SameText(name, section);
        continue;
      }
      std::string_view k, v;
      if (inSection && KeyValue(line, k, v) && SameText(k, key)) {
        result = std::string(ProfileValueAsRead(v));
        break;
      }
    }
  }
  if (maxLength > 0 && result.size() > maxLength - 1) result.resize(maxLength - 1);
  return result;
}

namespace {

// Sets key in section in the file's lines, as one write of it would.
void SetEntry(ProfileFile& file, std::string_view section, std::string_view key, std::string_view value) {
  std::vector<std::string>& lines = file.lines;
  const std::string entry = std::string(key) + "=" + std::string(value);
  bool inSection = false;
  bool written = false;
  size_t sectionEnd = std::string::npos;  // line after the last line of the section
  for (size_t i = 0; i < lines.size() && !written; ++i) {
    std::string_view name;
    if (SectionName(lines[i], name)) {
      if (inSection) break;
      inSection = SameText(name, section);
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    std::string_view k, v;
    if (KeyValue(lines[i], k, v) && SameText(k, key)) {
      lines[i] = entry;
      written = true;
    } else if (!Trim(lines[i]).empty()) {
      sectionEnd = i + 1;
    }
  }
  if (!written) {
    const std::string newEnd = NewLineEnd(file);
    if (sectionEnd == std::string::npos) {
      std::string header = "[";
      header.append(section).append("]");
      lines.push_back(std::move(header));
      lines.push_back(entry);
      file.ends.insert(file.ends.end(), 2, newEnd);
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
      file.ends.insert(file.ends.begin() + static_cast<std::ptrdiff_t>(sectionEnd), newEnd);
    }
  }
}

}  // namespace

bool WriteProfileString(const std::string& linkOrPath, std::string_view section, std::string_view key,
                        std::string_view value) {
  const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
  return WriteProfileStrings(linkOrPath, std::span<const ProfileEntry>(&entry, 1));
}

bool WriteProfileStrings(const std::string& linkOrPath, std::span<const ProfileEntry> entries) {
  FinishProfileWrites();
  return WriteEntries(linkOrPath, entries);
}

namespace {

bool WriteEntries(const std::string& linkOrPath, std::span<const ProfileEntry> entries) {
  // A link is written through to the file it names.
  const std::string path = FollowLinks(linkOrPath);
  if (path.empty()) return false;
  std::string text;
  struct stat st {};
  const ReadResult read = ReadFileText(path, text, st);
  // What cannot be read whole is not replaced: its lines would be lost.
  if (read == ReadResult::kUnreadable) return false;
  // Nor is a file its owner made read-only (root could write it regardless).
  if (read == ReadResult::kRead && ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)) return false;
  ProfileFile file = SplitLines(text);
  for (const ProfileEntry& e : entries) SetEntry(file, e.section, e.key, e.value);
  std::string joined = JoinLines(file);
  // A file that already says all this is left as it is (start-up writes its
  // defaults back on every start).
  if (read == ReadResult::kRead && joined == text) {
    RemoveStaleTemporaries(path);
    return true;
  }
  return ReplaceFile(path, joined, read == ReadResult::kRead ? &st : nullptr);
}

}  // namespace
