// The giant frog: roaming, swallowing, being captured and ridden.
#pragma once

#include "base/world.h"

// One frame of the frog (layer switch 2).
void FrogProc(World& world);
// Called for every actor whose body touches the hero, before the contact rules.
void FrogSwallowProc(World& world, Integer s);
