// The masked copy of a pair over a fresh clear, in one pass per row.
#include "render/raster/cleared_copy.h"

#include <algorithm>
#include <cstddef>

namespace {

// Rows of more spans than this are copied pixel by pixel.
constexpr ptrdiff_t kDenseRow = 12;

void AndXorOverColour(uint32_t* __restrict out, const uint32_t* __restrict m, const uint32_t* __restrict p, int c0,
                      int c1, uint32_t colour) {
  for (int c = c0; c < c1; ++c) out[c] = (colour & m[c]) ^ p[c];
}

void AndXor(uint32_t* __restrict out, const uint32_t* __restrict m, const uint32_t* __restrict p, int c0, int c1) {
  for (int c = c0; c < c1; ++c) out[c] = (out[c] & m[c]) ^ p[c];
}

}  // namespace

void MaskedCopyOverClear(Surface& back, const Screen::PendingFill& clear, const PairRuns& runs, const Surface& mask,
                         const Surface& image, const ClearedCopy& at) {
  const uint32_t colour = clear.colour;
  for (int y = 0; y < back.height; ++y) {
    uint32_t* const row = &back.pixels[static_cast<size_t>(y) * back.width];
    const bool cleared = y >= clear.y0 && y <= clear.y1;
    const int sy = y - at.shiftY;
    if (sy < at.r0 || sy >= at.r1) {
      if (cleared) FillPixels(row, back.width, colour);
      continue;
    }
    const uint32_t* const m = &mask.pixels[static_cast<size_t>(sy) * mask.width];
    const uint32_t* const p = &image.pixels[static_cast<size_t>(sy) * image.width];
    const PairRuns::Span* span = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy)];
    const PairRuns::Span* const spansEnd = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy) + 1];
    if (spansEnd - span > kDenseRow) {
      // Many short spans (a dithered band): the AND and XOR over the whole
      // row give every kind of pixel at once, without a branch.
      uint32_t* __restrict const out = row + at.shiftX;
      const uint32_t under = cleared ? colour : 0;
      if (cleared) {
        FillPixels(row, at.c0 + at.shiftX, colour);
        FillPixels(row + at.c1 + at.shiftX, back.width - at.c1 - at.shiftX, colour);
        AndXorOverColour(out, m, p, at.c0, at.c1, under);
      } else {
        AndXor(out, m, p, at.c0, at.c1);
      }
      continue;
    }
    for (; span != spansEnd && span->end <= at.c0; ++span) {
    }
    int x = 0;  // the clear is painted up to here
    for (; span != spansEnd && span->begin < at.c1; ++span) {
      const int a = std::max<int>(span->begin, at.c0), b = std::min<int>(span->end, at.c1);
      const int sa = a + at.shiftX;
      if (cleared) FillPixels(row + x, sa - x, colour);
      if (span->kind == PairRuns::kCopy) {
        CopyPixels(p + a, b - a, row + sa);
      } else {
        // Over the clear the AND and XOR read the clear's colour.
        for (int c = a; c < b; ++c) row[c + at.shiftX] = ((cleared ? colour : row[c + at.shiftX]) & m[c]) ^ p[c];
      }
      x = b + at.shiftX;
    }
    if (cleared) FillPixels(row + x, back.width - x, colour);
  }
}
