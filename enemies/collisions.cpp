// Collisions between the hero, the actors, the frog and the car. (being written).
#include "enemies/collisions.h"

void CollisionProc(World&) {}
void ContactProc(World&, Integer) {}
