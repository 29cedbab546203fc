// The giant frog: roaming, swallowing, being captured and ridden. (being written).
#include "enemies/frog.h"

void FrogProc(World&) {}
void FrogSwallowProc(World&, Integer) {}
