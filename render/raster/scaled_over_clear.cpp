// The scaled picture over a clear, built a picture row at a time.
#include "render/raster/scaled_over_clear.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/raster/cleared_copy.h"
#include "render/raster/cover.h"

void PaintScaledOverClear(Surface& back, const Cover* cover, int rowsEnd, uint32_t clear, const RgbaImage& image,
                          const RgbaImage& mask, const PairRuns& runs, const ScaledPlacing& at) {
  const int width = back.width;
  const int* const col = at.columns;
  const int* const firstAt = at.firstAt;
  // A picture pixel shows on at most this many screen columns: an opaque one
  // is then laid as four, the ones after it laid over the rest.
  constexpr int kWide = 4;
  bool narrow = true;
  for (int s = 0; s < image.width; ++s) narrow = narrow && std::abs(firstAt[s + 1] - firstAt[s]) <= kWide;
  static thread_local std::vector<uint32_t> built;
  built.resize(static_cast<size_t>(width) + kWide);
  uint32_t* const line = built.data();
  // The row of final pixels a picture row shows on the screen: its spans
  // from left to right, the clear between them.
  auto build = [&](int sy) {
    const uint32_t* const m = &mask.pixels[static_cast<size_t>(sy) * mask.width];
    const uint32_t* const p = &image.pixels[static_cast<size_t>(sy) * image.width];
    const PairRuns::Span* const first = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy)];
    const ptrdiff_t n = static_cast<ptrdiff_t>(runs.rowStart[static_cast<size_t>(sy) + 1]) -
                        static_cast<ptrdiff_t>(runs.rowStart[static_cast<size_t>(sy)]);
    int done = 0;  // the line is final left of this column
    for (ptrdiff_t k = 0; k < n; ++k) {
      const PairRuns::Span& span = at.mirrored ? first[n - 1 - k] : first[k];
      const int a = firstAt[at.mirrored ? span.end : span.begin];
      const int b = firstAt[at.mirrored ? span.begin : span.end];
      if (a >= b) continue;
      std::fill(line + done, line + at.left + a, clear);
      uint32_t* const to = line + at.left;
      if (span.kind != PairRuns::kCopy) {
        for (int i = a; i < b; ++i) to[i] = (clear & m[col[i]] & 0xFFFFFFu) ^ (p[col[i]] & 0xFFFFFFu);
      } else if (!narrow) {
        for (int i = a; i < b; ++i) to[i] = p[col[i]] & 0xFFFFFFu;
      } else {
        // Laid in the screen's order, spilling past b onto what is laid next.
        auto lay = [&](int s, int from) {
          const uint32_t v = p[s] & 0xFFFFFFu;
          uint32_t* const d = to + from;
          for (int q = 0; q < kWide; ++q) d[q] = v;
        };
        if (at.mirrored) {
          for (int s = span.end; s-- > span.begin;) lay(s, firstAt[s + 1]);
        } else {
          for (int s = span.begin; s < span.end; ++s) lay(s, firstAt[s]);
        }
      }
      done = at.left + b;
    }
    std::fill(line + done, line + width, clear);
  };
  int builtRow = -1;
  for (int y = 0; y < rowsEnd; ++y) {
    uint32_t* const row = &back.pixels[static_cast<size_t>(y) * width];
    const int j = y - at.top;
    const int sy = j >= at.j0 && j < at.j1 ? at.rows[j] : -1;
    if (sy < 0) {
      if (cover == nullptr) {
        std::fill(row, row + width, clear);
      } else {
        AroundCover(*cover, y, 0, width, [&](int a, int b) { std::fill(row + a, row + b, clear); });
      }
      continue;
    }
    if (sy != builtRow) build(sy), builtRow = sy;
    if (cover == nullptr) {
      std::copy(line, line + width, row);
    } else {
      AroundCover(*cover, y, 0, width, [&](int a, int b) { CopyPixels(line + a, b - a, row + a); });
    }
  }
}
