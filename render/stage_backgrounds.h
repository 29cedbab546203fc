// Stage backgrounds: sky, distant scenery, stage pictures and their scroll.
#pragma once

#include "base/world.h"

// One play frame's background (layer switch 0).
void DrawBackgroundProc(World& world);

// Fills buffer pair 0 with the stage picture of layouts 0..3 (the bonus
// picture in a bonus stage); the background borrows the pair and refills it.
void FillTowerPictureProc(World& world);
