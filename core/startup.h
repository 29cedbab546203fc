// Start-up (the window's load) and shut-down (its unload).
#pragma once

#include "base/world.h"

class Platform;

// Sets the world up on the platform, shows the window; the caller then runs
// MainLoopProc.
void StartUpProc(World& world, Platform& platform);

// Writes the settings back, removes the music files, releases sound and
// music, and ends the process. Does not return.
[[noreturn]] void ShutDownProc(World& world);

// The window caption with the version.
std::string WindowCaption();
