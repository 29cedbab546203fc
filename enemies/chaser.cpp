// The chaser dragon of the anti-endless-play rule. (being written).
#include "enemies/chaser.h"

void ChaserProc(World&) {}
