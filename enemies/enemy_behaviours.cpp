// Enemy behaviours (being written).
#include "enemies/enemy_behaviours.h"

void EnemyActProc(World&) {}
