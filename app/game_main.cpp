// zenkubo-vs-tarupon: the game in an SDL2 window.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/play_state.h"
#include "core/main_loop.h"
#include "core/startup.h"
#include "core/version.h"
#include "platform/host_paths.h"
#include "platform/port_settings.h"
#include "platform/sdl_platform.h"

namespace {

constexpr const char* kProgram = "zenkubo-vs-tarupon";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<CommandOption> options;
  if (const auto parsed = ParseCommandLine(argc, argv, kProgram, kVersionText, options); !parsed.proceed) {
    return parsed.exitCode;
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
  int exitCode = 0;
  {
    SdlPlatform platform(port);
    if (!platform.Ok()) {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", kProgram, platform.Error().c_str());
      return 1;
    }
    auto world = std::make_unique<World>();
    ConnectPauseToPlay(platform, *world);
    try {
      StartUpProc(*world, platform);
      MainLoopProc(*world);
    } catch (const ProcessEnd& end) {
      exitCode = end.exitCode;
    }
  }
  WritePortSettings(settingsPath, port);
  return exitCode;
}
