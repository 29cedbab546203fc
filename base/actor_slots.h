// The actor table's shape and the two questions about it that the drawing,
// the hero's weapons and the actors' own steps all ask.
#pragma once

#include "base/world.h"

constexpr int kActorSlots = 36;
constexpr int kLeaderSlot = 35;

// Slot 35 is the wild frog while a frog is in the scene and the hero rides none.
inline bool IsWildFrog(const World& world, int slot) {
  return slot == kLeaderSlot && world.frogPose != 0 && world.riddenFrog == -1;
}

// kelmodoLevel in scene 20 and in a bonus stage, 0 in every other scene.
inline Integer EffectiveBossLevel(const World& world) {
  return (world.sceneNo == 20 || world.bonusStage) ? world.kelmodoLevel : Integer{0};
}
