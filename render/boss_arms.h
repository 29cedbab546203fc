// The sword arms of the kelmodo bosses: motion, hits and drawing.
#pragma once

#include "base/world.h"

// Moves, tests and draws one arm of the boss in slot.
void BossArmsProc(World& world, Integer slot, Integer arm);
// Whether (x, y) lies in one of the hit boxes of an arm segment.
Boolean ArmHitTestProc(World& world, Integer slot, Integer arm, Integer segment, Single x, Single y);
