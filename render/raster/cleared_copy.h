// A masked copy of a buffer pair over a back buffer just cleared to one
// colour: each row painted once, filled where the copy leaves the clear and
// copied where the copy covers it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "base/screen.h"

// Copies of a few pixels go faster as plain loops than as library calls.
inline void CopyPixels(const uint32_t* from, int n, uint32_t* to) {
  if (n <= 8) {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::copy(from, from + n, to);
  }
}

static_assert(sizeof(wchar_t) == sizeof(uint32_t));

// Fills of a few pixels go faster as plain loops; longer ones go to the C
// library's fill of four-byte words, which takes the widest stores the
// processor has (the compiled loop is held to the oldest ones).
inline void FillPixels(uint32_t* to, int n, uint32_t colour) {
  if (n <= 8) {
    for (int i = 0; i < n; ++i) to[i] = colour;
  } else {
    std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(colour), static_cast<size_t>(n));
  }
}

// The pixels [x0, x1] of rows [y0, y1] set to colour; rows as wide as the
// surface lie end to end and are filled as one run.
inline void FillRows(Surface& surface, int x0, int y0, int x1, int y1, uint32_t colour) {
  const size_t width = static_cast<size_t>(surface.width);
  const int n = x1 - x0 + 1;
  uint32_t* const first = surface.pixels.data() + static_cast<size_t>(y0) * width + static_cast<size_t>(x0);
  if (n == surface.width) {
    FillPixels(first, n * (y1 - y0 + 1), colour);
    return;
  }
  for (int y = y0; y <= y1; ++y) FillPixels(first + static_cast<size_t>(y - y0) * width, n, colour);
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
