// Runs of one colour: short ones filled four pixels a store, long ones by
// the C library's word fill; and the runs of a box of rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "base/screen.h"

// Fills n >= 1 pixels from p with c, four at a time, the last four laid over
// the ones before when n is not a multiple of four.
inline void FillRun(uint32_t* p, uint32_t n, uint32_t c) {
  if (n < 4) {
    p[0] = c;
    if (n > 1) p[1] = c;
    if (n > 2) p[2] = c;
    return;
  }
  const uint32_t four[4] = {c, c, c, c};
  uint32_t* const last = p + n - 4;
  for (; p < last; p += 4) std::memcpy(p, four, sizeof four);
  std::memcpy(last, four, sizeof four);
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

// Calls run(p, n) for the pixels [x0, x1] of each row [y0, y1] of the
// surface; rows as wide as the surface lie end to end and make one run.
template <typename Run>
void ForEachBoxRun(Surface& surface, int x0, int y0, int x1, int y1, Run&& run) {
  const size_t width = static_cast<size_t>(surface.width), n = static_cast<size_t>(x1 - x0 + 1);
  uint32_t* const first = surface.pixels.data() + static_cast<size_t>(y0) * width + static_cast<size_t>(x0);
  if (n == width) {
    run(first, n * static_cast<size_t>(y1 - y0 + 1));
    return;
  }
  for (int y = y0; y <= y1; ++y) run(first + static_cast<size_t>(y - y0) * width, n);
}

// The pixels [x0, x1] of rows [y0, y1] set to colour.
inline void FillRows(Surface& surface, int x0, int y0, int x1, int y1, uint32_t colour) {
  ForEachBoxRun(surface, x0, y0, x1, y1,
                [colour](uint32_t* p, size_t n) { FillPixels(p, static_cast<int>(n), colour); });
}
