// Drawing the special actors: chaser, companions, frog, car and the radar.
#pragma once

#include "base/world.h"

void DrawChaserProc(World& world);
void DrawCompanion1Proc(World& world);
void DrawCompanion2Proc(World& world);
void DrawFrogProc(World& world);
void DrawCarProc(World& world);
// The radar of scene 20.
void DrawRadarProc(World& world);
