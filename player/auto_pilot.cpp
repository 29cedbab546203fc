// The computer pilot of auto mode. (being written).
#include "player/auto_pilot.h"

Integer PickTargetProc(World&) { return -1; }
void AutoPilotProc(World&) {}
