// Enemy weapons: launching and flying the actors' shots. (being written).
#include "enemies/enemy_weapons.h"

void EnemyThrowProc(World&, Integer) {}
void EnemyShotProc(World&) {}
