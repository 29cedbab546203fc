// Enemy behaviours: one frame of every actor of the table, the actor jump and
// the sprite table of the actor kinds.
#pragma once

#include "base/world.h"

// One frame of every actor (layer switch 2); sets sceneOver when the table is empty.
void EnemyActProc(World& world);

// Starts the actor's own jump, high or by a fair coin; refused while it is
// already jumping or falling.
void EnemyJumpProc(World& world, Integer slot, Boolean high);

// The looks of the sprite table, one column each.
enum class ActorLook : uint8_t { Walking, Attack, Jump, Fall, KnockedOut, Stunned };

// The sprite an actor shows in a look, from its kind, walkFrame, attackFrame
// and timer; a look without a picture of its own keeps the current sprite.
Integer ActorSpriteFor(const ActorRecord& actor, ActorLook look);
