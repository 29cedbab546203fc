// The music player over the platform's music command device, and the files
// of the extracted tracks in a folder of this user's own.
#include "audio/music_player.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <span>

#include "assets/embedded.h"
#include "audio/sound_bank.h"
#include "platform/platform.h"

namespace {

constexpr int kTrackCount = static_cast<int>(kTrackNames.size());
constexpr Integer kHeroDying = 6;
// The sound bank is created over the frames from its own step to the last
// open, so that no frame of the loading holds up play for long.
constexpr int kSoundBankParts = kTrackCount + 1;

std::string TrackFileName(int track) { return std::string(kTrackNames[track]) + ".mp3"; }

std::string AliasName(Long alias) { return "MIDI_" + std::to_string(alias); }

void SendMusicCommand(World& world, const std::string& command, std::string* reply = nullptr) {
  if (world.platform != nullptr) world.platform->Music().SendCommand(command, reply);
}

// Opens the music folder, creating it first when create is set. The folder
// is refused (-1) when it is a symlink, belongs to another user or others
// may write into it: files are created inside it by name.
int OpenMusicFolder(const std::string& folder, bool create) {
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

// Opens the music folder for this run and holds a shared lock on it. A run
// closing down deletes the files only when it can make its lock exclusive,
// so another copy still using them (the headless driver runs side by side)
// keeps them. Returns the descriptor or -1.
int HoldMusicFolder(const std::string& folder) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = OpenMusicFolder(folder, true);
    if (fd < 0) return -1;
    ::flock(fd, LOCK_SH);  // waits only while another run deletes
    // A folder deleted while this run waited is gone: make it anew.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  return -1;
}

void ReleaseMusicFolder(World& world) {
  if (world.musicFolderLock > 0) ::close(world.musicFolderLock - 1);
  world.musicFolderLock = 0;
}

// Creates a track file that is not there yet; whatever is there already
// under that name is left alone (a file of ours is reused, anything else is
// found unusable when the track is opened).
void WriteTrackFile(int folderFd, const std::string& name, std::span<const uint8_t> bytes) {
  const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // A part-written track would be reused as it is by the next run.
  if (done < bytes.size()) ::unlinkat(folderFd, name.c_str(), 0);
}

// A track file can be opened when it is a regular file of ours, not a link.
bool TrackFileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

std::string MusicFolderPath(const std::string& tempFolder) {
  if (tempFolder.empty()) return "";
  std::string base = tempFolder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/zenkubo-vs-tarupon-music-" + std::to_string(::geteuid());
}

std::string ExtractMusicProc(World& world) {
  if (world.platform == nullptr) return "";
  const std::string folder = MusicFolderPath(world.platform->TempFolder());
  ReleaseMusicFolder(world);
  const int folderFd = HoldMusicFolder(folder);
  if (folderFd < 0) return "";
  world.musicFolderLock = static_cast<Integer>(folderFd + 1);
  return folder;
}

void ExtractTrackProc(World& world, int track) {
  if (world.musicFolderLock <= 0 || track < 0 || track >= kTrackCount) return;
  const std::string name = TrackFileName(track);
  const auto bytes = FindEmbeddedAsset("music/" + name);
  if (!bytes.empty()) WriteTrackFile(world.musicFolderLock - 1, name, bytes);
}

void DeleteMusicProc(World& world) {
  if (world.platform == nullptr) return;
  const std::string folder = MusicFolderPath(world.platform->TempFolder());
  int folderFd = world.musicFolderLock - 1;
  world.musicFolderLock = 0;
  if (folderFd < 0) folderFd = OpenMusicFolder(folder, false);
  if (folderFd < 0) return;
  if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) {
    for (int i = 0; i < kTrackCount; ++i) ::unlinkat(folderFd, TrackFileName(i).c_str(), 0);
    ::rmdir(folder.c_str());  // only goes when nothing else was left in it
  }
  ::close(folderFd);
}

void LoadMusicStepProc(World& world) {
  if (world.musicLoadStep >= kTrackCount || !world.soundOn) return;
  const Integer step = world.musicLoadStep;
  if (step == -2) {
    // A folder that cannot be trusted leaves every track without a file.
    const std::string folder = ExtractMusicProc(world);
    for (int i = 0; i < kTrackCount; ++i) world.trackPaths[i] = folder.empty() ? "" : folder + "/" + TrackFileName(i);
  } else if (step == -1) {
    LoadSoundBankPartProc(world, 0, kSoundBankParts);
  } else if (step >= 0) {
    // Each step writes the one track it opens, so that no frame waits for all of them.
    if (!world.trackPaths[step].empty()) ExtractTrackProc(world, step);
    if (TrackFileExists(world.trackPaths[step])) {
      OpenTrackProc(world, world.trackPaths[step]);
      world.trackAliases[step] = world.currentAlias;
    } else {
      world.trackPaths[step].clear();
    }
    LoadSoundBankPartProc(world, step + 1, kSoundBankParts);
  }
  world.musicLoadStep += 1;
}

void OpenTrackProc(World& world, const std::string& path) {
  if (!world.soundOn) return;
  world.currentAlias += 1;
  SendMusicCommand(world, "open \"" + path + "\" alias " + AliasName(world.currentAlias));
}

void StopTrackProc(World& world) {
  if (world.soundOn) SendMusicCommand(world, "stop " + AliasName(world.currentAlias) + " ");
}

void CloseTrackProc(World& world) {
  if (!world.soundOn || world.currentAlias <= 0) return;
  SendMusicCommand(world, "stop " + AliasName(world.currentAlias) + " ");
  SendMusicCommand(world, "close " + AliasName(world.currentAlias) + " ");
}

void KeepTrackPlayingProc(World& world) {
  if (!world.soundOn) return;
  std::string reply;
  SendMusicCommand(world, "status " + AliasName(world.currentAlias) + " mode", &reply);
  // A track never played reports stopped as well, so this also starts it.
  std::string head = reply.substr(0, 7);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (head == "stopped") SendMusicCommand(world, "play " + AliasName(world.currentAlias) + " from 0 notify");
}

void SelectTrackProc(World& world, Long alias) {
  if (!world.soundOn || world.currentAlias == alias) return;
  StopTrackProc(world);
  world.currentAlias = static_cast<Integer>(alias);
}

void UpdateMusicProc(World& world) {
  const bool swallowedOnFoot = world.riddenFrog == -1 && world.swallowTimer != 0;
  const bool dying = world.heroState == kHeroDying && world.gameRunning;
  if (swallowedOnFoot || dying) {
    StopTrackProc(world);
  } else {
    KeepTrackPlayingProc(world);
    world.musicPolledAlias = world.currentAlias;
  }
}

void CloseAllTracksProc(World& world) {
  for (int i = 0; i < kTrackCount; ++i) {
    if (world.trackPaths[i].empty()) continue;
    world.currentAlias = static_cast<Integer>(world.trackAliases[i]);
    world.soundOn = true;
    CloseTrackProc(world);
  }
}

void MusicStepProc(World& world) {
  if (world.musicLoadStep <= kTrackCount - 1) return;
  if (world.musicTrack == -1) {
    StopTrackProc(world);
    return;
  }
  if (world.musicTrack < 0 || world.musicTrack >= kTrackCount) return;
  SelectTrackProc(world, world.trackAliases[world.musicTrack]);
  if (world.musicPolledAlias != world.currentAlias || world.musicLoop) UpdateMusicProc(world);
}
