// Where the game keeps its files on this machine: the settings file, the
// temporary folder and the single-instance lock.
#pragma once

#include <memory>
#include <string>

// The running executable's full path ("" when unknown).
std::string ExecutablePath();

// True when the executable is an installed copy: the install puts a marker
// file at a fixed place relative to the installed executables
// (ZK_INSTALL_MARKER, e.g. "../share/zenkubo-vs-tarupon/installed").
bool RunsInstalled(const std::string& executable);

// The settings file: beside the executable, named after it with ".ini", when
// the game runs where it was built (or from any copy that is not installed)
// and that folder is writable; else, and always for an installed game, in
// $XDG_CONFIG_HOME/zenkubo-vs-tarupon/ (or ~/.config/...), created as needed.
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
