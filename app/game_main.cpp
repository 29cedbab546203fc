// zenkubo-vs-tarupon: the game in an SDL2 window.
#include <cstdio>
#include <memory>
#include <string>

#include "app/replay_platform.h"
#include "core/main_loop.h"
#include "core/startup.h"
#include "platform/host_paths.h"
#include "platform/key_bindings.h"
#include "platform/sdl_platform.h"

int main(int argc, char** argv) {
  std::string playFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--play" && i + 1 < argc && argv[i + 1][0] != '\0') {
      playFile = argv[++i];
    } else {
      std::fprintf(stderr, "zenkubo-vs-tarupon: unknown option '%s'\nusage: zenkubo-vs-tarupon [--play REPLAY]\n",
                   arg.c_str());
      return 2;
    }
  }
  // A replay is read and checked before any window appears.
  ReplayFile replayFile;
  std::unique_ptr<PlaybackFolder> playbackFolder;
  if (!playFile.empty()) {
    std::string error;
    if (!LoadReplayFile(playFile, replayFile, error) ||
        !(playbackFolder = PlaybackFolder::Create(TempFolderFromEnvironment(), replayFile.settings, error))) {
      std::fprintf(stderr, "zenkubo-vs-tarupon: %s\n", error.c_str());
      return 2;
    }
  }
  // A second copy ends at once, silently, before any window appears.
  const auto lock = InstanceLock::Acquire("zenkubo-vs-tarupon");
  if (!lock) return 0;
  SdlPlatform platform;
  if (!platform.Ok()) {
    std::fprintf(stderr, "zenkubo-vs-tarupon: cannot open a window\n");
    return 1;
  }
  auto world = std::make_unique<World>();
  // Every game played is recorded; a playback runs on its own settings copy,
  // so the player's own file is never touched by it.
  ReplayPlatform replay(platform, *world);
  if (const std::string folder = DefaultReplayFolder(); !folder.empty()) replay.RecordInto(folder);
  if (playbackFolder) {
    replay.SetSettingsPath(playbackFolder->SettingsPath());
    replay.Play(std::move(replayFile), true);
  }
  try {
    StartUpProc(*world, replay);
    platform.SetKeyBindings(LoadKeyBindings(replay.SettingsPath(), "zenkubo-vs-tarupon"));
    MainLoopProc(*world);
  } catch (const ProcessEnd& end) {
    return end.exitCode;
  }
  return 0;
}
