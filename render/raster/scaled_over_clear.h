// A picture scaled straight into the back buffer over a held-back clear of
// the whole buffer: each picture row built once with the clear, then copied.
#pragma once

#include <cstdint>

#include "base/png_codec.h"
#include "base/screen.h"

// Where a scaled picture lands: its corner, the picture row of each of its
// rows in [j0, j1) (negative where it shows none), the picture column of each
// of its visible columns, and for each picture column s (and the end) the
// first of its columns at or past s (before s when mirrored).
struct ScaledPlacing {
  int left, top, j0, j1;
  const int* rows;
  const int* columns;
  const int* firstAt;
  bool mirrored;
};

// Paints rows [0, rowsEnd) of the back buffer as the clear `clear` and the
// masked copy of the picture over it leave them, but for what `cover` (when
// not null) holds. Each picture row is built once a frame, from the clear,
// its opaque spans and its masked spans, into a row of final pixels copied to
// every screen row that shows it.
void PaintScaledOverClear(Surface& back, const Cover* cover, int rowsEnd, uint32_t clear, const RgbaImage& image,
                          const RgbaImage& mask, const PairRuns& runs, const ScaledPlacing& at);
