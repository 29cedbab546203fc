// The car the hero can ride.
#pragma once

#include "base/world.h"

// One frame of the car (layer switch 2).
void CarProc(World& world);
