// Stage backgrounds (being written).
#include "render/stage_backgrounds.h"

void DrawBackgroundProc(World&) {}
