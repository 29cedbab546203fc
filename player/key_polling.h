// Polling of the steering keys and mouse buttons.
#pragma once

#include "base/world.h"

// True when the key is down now or was pressed since its last query.
Boolean GetKeyProc(World& world, int16_t virtualKey);

// Queries every steering key once, dropping presses made during a pause.
void FlushKeysProc(World& world);
