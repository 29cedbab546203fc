// The computer pilot of auto mode.
#pragma once

#include "base/world.h"

// The actor slot the pilot goes for, or -1.
Integer PickTargetProc(World& world);
// Steers the hero in place of the keyboard.
void AutoPilotProc(World& world);
