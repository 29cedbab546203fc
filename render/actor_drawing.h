// Drawing the actors of the table and their animation frames.
#pragma once

#include "core/world.h"

// Draws the slots whose isBoss equals bossPass.
void DrawActorsProc(World& world, Boolean bossPass);
