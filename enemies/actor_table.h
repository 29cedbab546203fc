// The 36-slot actor table: placement at the round start, the stun, and the
// small tests that every actor step shares (floor ends, on screen, the wild
// frog, the effective boss level, busy shots).
#pragma once

#include "base/world.h"

constexpr int kActorSlots = 36;
constexpr int kLeaderSlot = 35;

// The actor part of the round start: every living actor to its start place.
void PlaceActorsProc(World& world);

// Puts an actor into the stunned state for the given frames.
void StunActorProc(World& world, Integer slot, Integer frames);

// An actor has left its floor once it overhangs an end by more than 240 units.
bool IsActorOffFloor(const ActorRecord& actor);

// Sounds of an actor are played only while its feet are inside the screen.
bool IsActorOnScreen(const World& world, const ActorRecord& actor);

// Slot 35 is the wild frog while a frog is in the scene and the hero rides none.
bool IsWildFrog(const World& world, int slot);

// kelmodoLevel in scene 20 and in a bonus stage, 0 in every other scene.
Integer EffectiveBossLevel(const World& world);

// Both shot records of the slot are in flight.
bool AreShotsBusy(const World& world, int slot);
