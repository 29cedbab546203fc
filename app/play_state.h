// What the executables tell their platform about the game.
#pragma once

#include "base/world.h"
#include "platform/platform.h"

// Play can pause only while a game is played: not on the title, in the
// attract demo or with a panel open.
inline void ConnectPauseToPlay(Platform& platform, const World& world) {
  platform.Pause().inPlay = [&world]() {
    return world.gameRunning && !world.autoMode && !world.frameConfigVisible && !world.frameCheatVisible;
  };
}
