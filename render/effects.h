// Shots and effects drawn over the scene: the hero's and the enemies' shots,
// the fire magic, boss explosions and the falling petals.
#pragma once

#include "base/world.h"

// The petals that fall while the hero is dying and on the game-over screen.
void DrawPetalsProc(World& world);

// The sword stroke and the hero's nine shot slots.
void DrawHeroShotsProc(World& world);
// Every actor's two shots, slot 35 first.
void DrawEnemyShotsProc(World& world);
// The fire magic: its motion, hits and drawing.
void FireMagicProc(World& world);
// The explosion of one destroyed boss.
void DrawBlastProc(World& world, Integer slot);
