// The band and caption drawn over the frame while the music loads.
#pragma once

#include "base/world.h"

// Composes every loading caption ahead and keeps it till it is drawn for the
// last time, so that no loading step composes one; nothing while sound is off.
void KeepMusicLoadingCaptionsProc(World& world);

// Draws the loading band with the step's caption, just before each loading
// step; nothing once every track is open or while sound is off.
void DrawMusicLoadingProc(World& world);
