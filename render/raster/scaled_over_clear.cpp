// The scaled picture over a clear, built a picture row at a time.
#include "render/raster/scaled_over_clear.h"

#include <algorithm>
#include <vector>

#include "render/raster/cleared_copy.h"
#include "render/raster/cover.h"

void PaintScaledOverClear(Surface& back, const Cover* cover, int rowsEnd, uint32_t clear, const RgbaImage& image,
                          const RgbaImage& mask, const PairRuns& runs, const ScaledPlacing& at) {
  const int width = back.width;
  static thread_local std::vector<uint32_t> built;
  built.resize(static_cast<size_t>(width));
  uint32_t* const line = built.data();
  const int* const col = at.columns;
  // The row of final pixels a picture row shows on the screen.
  auto build = [&](int sy) {
    std::fill(line, line + width, clear);
    const uint32_t* const m = &mask.pixels[static_cast<size_t>(sy) * mask.width];
    const uint32_t* const p = &image.pixels[static_cast<size_t>(sy) * image.width];
    uint32_t* const to = line + at.left;
    const PairRuns::Span* const end = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy) + 1];
    for (const PairRuns::Span* span = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy)]; span != end;
         ++span) {
      const int a = at.firstAt[at.mirrored ? span->end : span->begin];
      const int b = at.firstAt[at.mirrored ? span->begin : span->end];
      if (span->kind == PairRuns::kCopy) {
        for (int i = a; i < b; ++i) to[i] = p[col[i]] & 0xFFFFFFu;
      } else {
        for (int i = a; i < b; ++i) to[i] = (clear & m[col[i]] & 0xFFFFFFu) ^ (p[col[i]] & 0xFFFFFFu);
      }
    }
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
