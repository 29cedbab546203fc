// The 36-slot actor table: placement at the round start and the stun.
#pragma once

#include "core/world.h"

// The actor part of the round start: every living actor to its start place.
void PlaceActorsProc(World& world);

// Puts an actor into the stunned state for the given frames.
void StunActorProc(World& world, Integer slot, Integer frames);
