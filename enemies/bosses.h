// Bosses: the ground pound on landing and the explosion of a destroyed boss.
#pragma once

#include "base/world.h"

// A boss lands hard: the ground shakes and stuns.
void GroundPoundProc(World& world, Integer s);
// One frame of a destroyed boss's explosion.
void BossExplodeProc(World& world, Integer s);
