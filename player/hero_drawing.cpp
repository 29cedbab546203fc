// Hero drawing (being written).
#include "player/hero_drawing.h"

void DrawHeroProc(World&) {}
