// Collisions between the hero, the actors, the frog and the car.
#pragma once

#include "base/world.h"

// One frame of collisions (layer switch 4).
void CollisionProc(World& world);
// The contact rules for one actor touching the hero.
void ContactProc(World& world, Integer slot);
