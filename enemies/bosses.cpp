// Bosses: the ground pound on landing and the explosion of a destroyed boss. (being written).
#include "enemies/bosses.h"

void GroundPoundProc(World&, Integer) {}
void BossExplodeProc(World&, Integer) {}
