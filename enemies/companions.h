// The companions Gorr and Pixa.
#pragma once

#include "base/world.h"

// One frame of Gorr (layer switch 2).
void GorrProc(World& world);
// One frame of Pixa (layer switch 2).
void PixaProc(World& world);
