// Enemy behaviours: one frame of every actor of the table.
#pragma once

#include "core/world.h"

// One frame of every actor (layer switch 2); sets sceneOver when the table is empty.
void EnemyActProc(World& world);
