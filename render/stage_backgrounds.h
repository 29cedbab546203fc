// Stage backgrounds: sky, distant scenery, stage pictures and their scroll.
#pragma once

#include "base/world.h"

// One play frame's background (layer switch 0).
void DrawBackgroundProc(World& world);
