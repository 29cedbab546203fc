// Actor drawing (being written).
#include "render/actor_drawing.h"

void DrawActorsProc(World&, Boolean) {}
