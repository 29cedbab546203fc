// The music player over the platform's music command device, and the files
// of the tracks in the platform's track store.
#include "audio/music_player.h"

#include <cctype>

#include "assets/embedded.h"
#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "platform/platform.h"

namespace {

constexpr int kTrackCount = static_cast<int>(kTrackNames.size());
// The sound bank is created over the frames from its own step to the last
// open, so that no frame of the loading holds up play for long.
constexpr int kSoundBankParts = kTrackCount + 1;

std::string TrackFileName(int track) { return std::string(kTrackNames[track]) + ".mp3"; }

std::string AliasName(Long alias) { return "MIDI_" + std::to_string(alias); }

void SendMusicCommand(World& world, const std::string& command, std::string* reply = nullptr) {
  if (world.platform != nullptr) world.platform->Music().SendCommand(command, reply);
}

}  // namespace

bool ExtractMusicProc(World& world) { return world.platform != nullptr && world.platform->Tracks().Hold(); }

void ExtractTrackProc(World& world, int track) {
  if (world.platform == nullptr || track < 0 || track >= kTrackCount) return;
  const std::string name = TrackFileName(track);
  const auto bytes = FindEmbeddedAsset("music/" + name);
  if (!bytes.empty()) world.platform->Tracks().Write(name, bytes);
}

void DeleteMusicProc(World& world) {
  if (world.platform == nullptr) return;
  std::array<std::string, kTrackCount> names;
  for (int i = 0; i < kTrackCount; ++i) names[i] = TrackFileName(i);
  world.platform->Tracks().Delete(names);
}

void LoadMusicStepProc(World& world) {
  if (world.musicLoadStep >= kTrackCount || !world.soundOn) return;
  const Integer step = world.musicLoadStep;
  if (step == -2) {
    // A folder that cannot be trusted leaves every track without a file.
    const bool held = ExtractMusicProc(world);
    for (int i = 0; i < kTrackCount; ++i) world.trackPaths[i] = held ? TrackFileName(i) : "";
    // The files are written in the background from now on, in the order the
    // steps open them; each step waits only for the one it opens.
    for (int i = 0; i < kTrackCount && held; ++i) ExtractTrackProc(world, i);
  } else if (step == -1) {
    LoadSoundBankPartProc(world, 0, kSoundBankParts);
  } else if (step >= 0) {
    if (world.platform != nullptr && world.platform->Tracks().Usable(world.trackPaths[step])) {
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
