// A clear with lines of one colour and a dot over them, painted from the runs
// of its rows kept by the lines it is drawn from.
#pragma once

#include <vector>

#include "base/world.h"

// What a sky is drawn from: the back buffer cleared to `clear`, then in copy
// mode the lines (ax, ay, bx, by, pen width each, in pixels) in
// `lineColour`, then the dot (a line from a point to itself: x, y, pen
// width) in `dotColour`.
struct SkyDrawing {
  uint32_t clear = 0, lineColour = 0, dotColour = 0;
  std::vector<int> lines;
  int dotX = 0, dotY = 0, dotWidth = 1;
};

// Paints the back buffer as ClearBackBufferProc and LineProc of each line and
// of the dot leave it, each pixel once, from the runs kept for the same
// drawing (made now when there are none).
void PaintKeptSkyProc(World& world, const SkyDrawing& sky);
