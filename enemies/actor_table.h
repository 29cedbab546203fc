// The 36-slot actor table: placement at the round start, the stun, and the
// small tests that every actor step shares (floor ends, on screen, busy
// shots).
#pragma once

#include "base/actor_slots.h"
#include "base/world.h"

// The actor part of the round start: every living actor to its start place.
void PlaceActorsProc(World& world);

// Puts an actor into the stunned state for the given frames.
void StunActorProc(World& world, Integer slot, Integer frames);

// An actor has left its floor once it overhangs an end by more than 240 units.
bool IsActorOffFloor(const ActorRecord& actor);

// Sounds of an actor are played only while its feet are inside the screen.
bool IsActorOnScreen(const World& world, const ActorRecord& actor);

// Both shot records of the slot are in flight.
bool AreShotsBusy(const World& world, int slot);
