// The chaser dragon of the anti-endless-play rule.
#pragma once

#include "base/world.h"

// One frame of the chaser (layer switch 2 with eternalCheck).
void ChaserProc(World& world);
