// The hero's weapons: throwing, the sword stroke, shot flight and hits, and the damage operations on actors.
#pragma once

#include "base/world.h"

// Launches the weapon of the given kind at its level.
void FireProc(World& world, Integer kind);
// One frame of the sword stroke and of every hero shot (layer switch 3).
void UpdateShotsProc(World& world);
// Hit test of one shot or stroke at (x, y); phase is in-out.
Boolean ShotHitProc(World& world, Single x, Single y, Integer kind, Integer& phase);
// Defeats an ordinary actor; points -1 asks for the standard award.
Boolean DefeatActorProc(World& world, Integer slot, Long points);
// Damages or destroys a boss actor.
void DamageBossProc(World& world, Integer slot, Integer kind, Single hitX, Long points);
// The car has run into an actor.
void StrikeActorProc(World& world, Integer slot, Boolean movingRight);

// The weapons' box of a boss: its half-width and its reach below the feet
// line, by slot and effective boss level. A level without a box of its own
// leaves both as they were, so a scan keeps the previous actor's values.
void BossWeaponBoxProc(const World& world, int slot, Single& halfWidth, Single& below);

// A falling shot has reached the height of its floor: it lands when it lies
// over that floor; past the floor's end it takes the next floor down as its
// own and lands only at the ground line.
bool ShotLandsProc(World& world, ShotRecord& shot);
