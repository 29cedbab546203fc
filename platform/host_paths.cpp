// Files and folders of the host: settings location, temporary folder, lock.
#include "platform/host_paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

std::string ExecutablePath() {
  std::error_code ec;
  // On Linux this link leads to the running binary. The error_code form reports a failure through
  // ec instead of throwing.
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

bool RunsInstalled(const std::string& executable) {
  if (executable.empty()) return false;
  std::error_code ec;
  // The marker path is taken from the executable's folder, not the working directory. An error
  // during the lookup counts as not installed.
  return fs::exists(fs::path(executable).parent_path() / ZK_INSTALL_MARKER, ec);
}

std::string DefaultSettingsPath() {
  const fs::path exe = ExecutablePath();
  // The stem drops the last extension, so a renamed copy gets a settings file of its own.
  const std::string name = exe.empty() ? std::string("zenkubo-vs-tarupon") : exe.stem().string();
  if (!exe.empty() && !RunsInstalled(exe.string()) && ::access(exe.parent_path().c_str(), W_OK) == 0) {
    return (exe.parent_path() / (name + ".ini")).string();
  }
  fs::path base;
  // Only an absolute path is accepted; a relative or empty value falls through to HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = fs::path(home) / ".config";
  } else {
    base = TempFolderFromEnvironment();
  }
  const fs::path dir = base / "zenkubo-vs-tarupon";
  std::error_code ec;
  // A failure is ignored here and the path is returned anyway.
  fs::create_directories(dir, ec);
  return (dir / (name + ".ini")).string();
}

std::string TempFolderFromEnvironment() {
  // A variable set to an empty string counts as unset.
  for (const char* var : {"TEMP", "TMPDIR"}) {
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return v;
  }
  return "/tmp";
}

// Has three outcomes: a lock that is held, a lock object with descriptor -1 that holds nothing,
// and nullptr when flock fails. Callers must tell nullptr from the other two.
std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& name) {
  std::string dir;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    dir = std::string(runtime) + "/" + name + "-lock";
  } else {
    dir = "/tmp/" + name + "-lock-" + std::to_string(::getuid());
  }
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  // The folder must be a real directory of this user that nobody else can write.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0022) != 0) {
    // An unusable folder cannot prove another copy runs; go on without a lock.
    return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
  }
  const std::string file = dir + "/instance.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
  // LOCK_NB makes a held lock fail at once instead of waiting. The lock belongs to the open file,
  // so it ends when the descriptor closes, also when the process dies; the file itself stays
  // behind.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}
