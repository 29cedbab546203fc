// Shots and effects drawn over the scene: the falling petals for now.
#pragma once

#include "core/world.h"

// The petals that fall while the hero is dying and on the game-over screen.
void DrawPetalsProc(World& world);
