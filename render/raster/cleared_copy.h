// A masked copy of a buffer pair over a back buffer just cleared to one
// colour: each row painted once, filled where the copy leaves the clear and
// copied where the copy covers it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/screen.h"
#include "render/raster/fill_run.h"

// Copies of a few pixels go faster as plain loops than as library calls.
inline void CopyPixels(const uint32_t* from, int n, uint32_t* to) {
  if (n <= 8) {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::copy(from, from + n, to);
  }
}

// Where the pair's source columns [c0, c1) and rows [r0, r1) land at
// shiftX, shiftY, the pixels of the back buffer after the clear `clear` (a
// box as wide as the buffer) and the masked copy, the rows outside the copy
// cleared as the box says.
struct ClearedCopy {
  int c0, c1, r0, r1, shiftX, shiftY;
};
void MaskedCopyOverClear(Surface& back, const Screen::PendingFill& clear, const PairRuns& runs, const Surface& mask,
                         const Surface& image, const ClearedCopy& at);
