// Drawing the hero over the scene.
#pragma once

#include "base/world.h"

// Draws the hero's current picture at its feet, lifted when it rides.
void DrawHeroProc(World& world);
