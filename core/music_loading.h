// The band and caption drawn over the frame while the music loads.
#pragma once

#include "base/world.h"

// Draws the loading band with the step's caption, just before each loading
// step; nothing once every track is open or while sound is off.
void DrawMusicLoadingProc(World& world);
