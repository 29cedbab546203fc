// Where the game keeps its files on this machine: the settings file, the
// temporary folder and the single-instance lock.
#pragma once

#include <memory>
#include <string>

// The running executable's full path ("" when unknown).
std::string ExecutablePath();

// The settings file: beside the executable, named after it with ".ini", when
// that folder is writable; else in $XDG_CONFIG_HOME/zenkubo-vs-tarupon/ (or
// ~/.config/...), created as needed.
std::string DefaultSettingsPath();

// TEMP, else TMPDIR, else /tmp.
std::string TempFolderFromEnvironment();

// Holds an advisory lock on a lock file in a folder only this user can
// write. Another holder makes Acquire return nullptr; a folder that cannot
// be trusted gives a lock that holds nothing.
class InstanceLock {
 public:
  static std::unique_ptr<InstanceLock> Acquire(const std::string& name);
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};
