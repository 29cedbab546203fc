// Drawing the special actors: chaser, companions, frog, car and the radar. (being written).
#include "render/special_actors.h"

void DrawChaserProc(World&) {}
void DrawCompanion1Proc(World&) {}
void DrawCompanion2Proc(World&) {}
void DrawFrogProc(World&) {}
void DrawCarProc(World&) {}
void DrawRadarProc(World&) {}
