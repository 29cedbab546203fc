// Effects (being written).
#include "render/effects.h"

void DrawPetalsProc(World&) {}
