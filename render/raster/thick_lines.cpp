// Runs of thick lines painted at once, and the round pens' rows kept for
// every width drawn.
#include "render/raster/thick_lines.h"

namespace {

constexpr int kKeptPens = 64;

}  // namespace

const int64_t* CapHalfWidths(int width) {
  if (width < 1 || width > kKeptPens) return nullptr;
  static const std::vector<int64_t> table = [] {
    constexpr int kRow = kKeptPens / 2 + 2;
    std::vector<int64_t> t(static_cast<size_t>(kKeptPens + 1) * kRow, -1);
    for (int w = 1; w <= kKeptPens; ++w) {
      const int64_t w2 = static_cast<int64_t>(w) * w;
      for (int d = 0; d <= w / 2 + 1; ++d) {
        const int64_t k = w2 - 4 * static_cast<int64_t>(d) * d;
        t[static_cast<size_t>(w) * kRow + d] = k < 0 ? -1 : ISqrt(k / 4);
      }
    }
    return t;
  }();
  return table.data() + static_cast<size_t>(width) * (kKeptPens / 2 + 2);
}

void PaintThickSegments(Surface& s, const ThickSegment* segments, size_t count, DrawnTiles* drawn) {
  for (size_t i = 0; i < count; ++i) {
    const ThickSegment& g = segments[i];
    // The columns painted in the current band of tile rows, marked when the band is left.
    int band = -1, left = 0, right = -1;
    auto mark = [&] {
      if (band >= 0) drawn->Mark(left, band * DrawnTiles::kTileHeight, right, band * DrawnTiles::kTileHeight, s.width, s.height);
    };
    ThickLineRows(s.width, s.height, g.ax, g.ay, g.bx, g.by, g.width, [&](int y, int x0, int x1) {
      uint32_t* const row = &s.pixels[static_cast<size_t>(y) * s.width];
      std::fill(row + x0, row + x1 + 1, g.colour);
      if (drawn == nullptr) return;
      if (y / DrawnTiles::kTileHeight != band) {
        mark();
        band = y / DrawnTiles::kTileHeight, left = x0, right = x1;
      } else {
        left = std::min(left, x0), right = std::max(right, x1);
      }
    });
    if (drawn != nullptr) mark();
  }
}
