// zenkubo-vs-tarupon: the game in an SDL2 window.
#include <cstdio>
#include <memory>

#include "core/main_loop.h"
#include "core/startup.h"
#include "platform/host_paths.h"
#include "platform/key_bindings.h"
#include "platform/sdl_platform.h"

int main() {
  // A second copy ends at once, silently, before any window appears.
  const auto lock = InstanceLock::Acquire("zenkubo-vs-tarupon");
  if (!lock) return 0;
  SdlPlatform platform;
  if (!platform.Ok()) {
    std::fprintf(stderr, "zenkubo-vs-tarupon: cannot open a window\n");
    return 1;
  }
  auto world = std::make_unique<World>();
  try {
    StartUpProc(*world, platform);
    platform.SetKeyBindings(LoadKeyBindings(platform.SettingsPath(), "zenkubo-vs-tarupon"));
    MainLoopProc(*world);
  } catch (const ProcessEnd& end) {
    return end.exitCode;
  }
  return 0;
}
