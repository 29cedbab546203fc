// The hero's motion: steering, the charged and wall-kick jumps, falls and
// drops, stun and death, the sprite choice, the camera and the scroll.
#pragma once

#include "base/world.h"

// One frame of hero motion (layer switch 1).
void HeroStepProc(World& world);

// The camera toward its target and the scroll that follows it, by layout.
void MoveCameraProc(World& world);

// The keyboard's part of the step: walking, the jump input, the attack and
// the drop through a floor.
void HeroControlProc(World& world);

// Lifts the hero off: a full charge rises high, any other charge low, a wall
// kick twice as high; refused in the air, while falling and above the stage.
void StartJumpProc(World& world);

// The nearest of the nine floors strictly below y, else the ground line;
// left and right receive that floor's ends.
Single FindFloorProc(World& world, Single y, Single& left, Single& right);

// Stunned for the given frames.
void StunHeroProc(World& world, Integer frames);

// Starts the hero's death.
void KillHeroProc(World& world);

// The hero's state at the round start; also empties every shot slot.
void ResetHeroProc(World& world);

// The hero's lift above its feet line: 600 on a frog, 360 in the car, else 0.
Single HeroLiftProc(const World& world);
