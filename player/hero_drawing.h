// Drawing the hero (and what it rides over it).
#pragma once

#include "core/world.h"

void DrawHeroProc(World& world);
