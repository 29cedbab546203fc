// The hero's weapons: throwing, the sword stroke, shot flight and hits, and the damage operations on actors. (being written).
#include "player/hero_weapons.h"

void FireProc(World&, Integer) {}
void UpdateShotsProc(World&) {}
Boolean ShotHitProc(World&, Single, Single, Integer, Integer&) { return false; }
Boolean DefeatActorProc(World&, Integer, Long) { return false; }
void DamageBossProc(World&, Integer, Integer, Single, Long) {}
void StrikeActorProc(World&, Integer, Boolean) {}
