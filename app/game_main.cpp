// zenkubo-vs-tarupon: the game in an SDL2 window.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/play_state.h"
#include "app/replay_platform.h"
#include "base/version.h"
#include "core/main_loop.h"
#include "core/startup.h"
#include "platform/asset_pages.h"
#include "platform/host_paths.h"
#include "platform/key_bindings.h"
#include "platform/port_settings.h"
#include "platform/sdl_platform.h"
#include "platform/startup_trace.h"
#include "ui/attach_controls.h"

namespace {

constexpr const char* kProgram = "zenkubo-vs-tarupon";

}  // namespace

int main(int argc, char** argv) {
  NoteStartupStep("main");
  ReturnLargeBuffersWhenFreed();
  std::string playFile;
  const std::vector<CommandOption> options{
      {"--play", "REPLAY", "play a recorded game in the window, then go on at the title",
       [&playFile](const std::string& v) {
         playFile = v;
         return v.empty() ? std::string("--play needs a replay file") : std::string();
       }},
  };
  if (const auto parsed = ParseCommandLine(argc, argv, kProgram, kVersionText, options); !parsed.proceed) {
    return parsed.exitCode;
  }
  // A replay is read and checked before any window appears.
  ReplayFile replayFile;
  std::unique_ptr<PlaybackFolder> playbackFolder;
  if (!playFile.empty()) {
    std::string error;
    if (!LoadReplayFile(playFile, replayFile, error) ||
        !(playbackFolder = PlaybackFolder::Create(TempFolderFromEnvironment(), replayFile.settings, error))) {
      std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
      return 2;
    }
  }
  // A second copy ends at once, before any window appears.
  const auto lock = InstanceLock::Acquire(kProgram);
  if (!lock) {
    std::fprintf(stderr, "%s: already running\n", kProgram);
    return 0;
  }
  const std::string settingsPath = DefaultSettingsPath();
  std::vector<std::string> notices;
  const PortSettings port = ReadPortSettings(settingsPath, &notices);
  for (const std::string& notice : notices) std::fprintf(stderr, "%s: %s\n", kProgram, notice.c_str());
  NoteStartupStep("settings");
  int exitCode = 0;
  {
    SdlPlatform platform(port);
    if (!platform.Ok()) {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", kProgram, platform.Error().c_str());
      return 1;
    }
    TitlePicturesAhead titlePictures;
    auto world = std::make_unique<World>();
    // Every game played is recorded; a playback runs on its own settings
    // copy, so the player's own file is never touched by it.
    ReplayPlatform replay(platform, *world);
    if (const std::string folder = DefaultReplayFolder(); !folder.empty()) replay.RecordInto(folder);
    if (playbackFolder) {
      replay.SetSettingsPath(playbackFolder->SettingsPath());
      replay.Play(std::move(replayFile), true);
    }
    // A playback keeps P and Space for its own pause.
    ConnectPauseToPlay(platform, *world);
    platform.Pause().inPlay = [inPlay = platform.Pause().inPlay, &replay]() { return !replay.Playing() && inPlay(); };
    try {
      StartUpWithControlsProc(*world, replay);
      titlePictures.Adopt(world->screen);
      NoteStartupStep("start-up");
      platform.SetKeyBindings(LoadKeyBindings(replay.SettingsPath(), kProgram));
      MainLoopProc(*world);
    } catch (const ProcessEnd& end) {
      exitCode = end.exitCode;
    }
  }
  WritePortSettings(settingsPath, port);
  return exitCode;
}
