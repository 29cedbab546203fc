// Adding points: the one way every room of the game scores.
#pragma once

#include "base/world.h"

constexpr Long kScoreCap = 9999999;

// Adds n score units (100 points each) outside auto mode, with extends.
void AddScoreProc(World& world, Long n);
