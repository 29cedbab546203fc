// Enemy weapons: launching and flying the actors' shots.
#pragma once

#include "base/world.h"

// Called by the collision step for every occupied actor that may launch a shot.
void EnemyThrowProc(World& world, Integer s);
// One frame of every enemy shot (layer switch 5).
void EnemyShotProc(World& world);
