// The title screen (and later the ending) with its own frame loop.
#pragma once

#include "base/world.h"

// Runs title frames until a game or the demo runs. endingMode is cleared
// by the procedure when the ending is over.
void TitleScreenProc(World& world, Boolean& endingMode);

// One frame of the title's backgrounds (rays or sunset); style 0 or 1.
void DrawTitleBackgroundProc(World& world, int style, Boolean endingMode);

// The closing picture after scene 10, held for eight seconds.
void InterludeProc(World& world);
