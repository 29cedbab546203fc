// Runs of thick lines painted at once, and the round pens' rows kept for
// every width drawn.
#include "render/raster/thick_lines.h"

#include "render/raster/fill_run.h"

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

const int32_t* CapHalfRows(int width) {
  if (width < 1 || width > kKeptPens) return nullptr;
  static_assert(kCapRows >= kKeptPens / 2 + 2, "every kept pen's rows fit");
  static const std::vector<int32_t> table = [] {
    std::vector<int32_t> t(static_cast<size_t>(kKeptPens + 1) * kCapRows, kNoCapRow);
    for (int w = 1; w <= kKeptPens; ++w) {
      const int64_t* half = CapHalfWidths(w);
      for (int d = 0; d <= w / 2 + 1; ++d) {
        if (half[d] >= 0) t[static_cast<size_t>(w) * kCapRows + d] = static_cast<int32_t>(half[d]);
      }
    }
    return t;
  }();
  return table.data() + static_cast<size_t>(width) * kCapRows;
}

void PaintThickSegments(Surface& s, const ThickSegment* segments, size_t count, DrawnTiles* drawn) {
  // The segments on the same two ends (a trail drawn in several passes) have
  // their rows worked out together, kept here, then painted in order.
  struct Span {
    int y, x0, x1;
  };
  static thread_local std::vector<Span> spans;
  static thread_local std::vector<uint32_t> first, filled, order;
  static thread_local std::vector<uint8_t> real;
  first.assign(count, 0);
  filled.assign(count, 0);
  real.assign(count, 0);
  order.resize(count);
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    const ThickSegment& g = segments[i];
    const int reach = g.width / 2 + 1;
    const int rows =
        std::min(std::max(g.ay, g.by) + reach, s.height - 1) - std::max(std::min(g.ay, g.by) - reach, 0) + 1;
    first[i] = static_cast<uint32_t>(total);
    total += static_cast<size_t>(std::max(rows, 0));
    order[i] = static_cast<uint32_t>(i);
  }
  spans.resize(total);
  auto ends = [&](uint32_t i) {
    const ThickSegment& g = segments[i];
    return std::array<int, 4>{g.ax, g.ay, g.bx, g.by};
  };
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return ends(a) < ends(b); });
  for (size_t k = 0; k < count;) {
    // A group of at most kMaxSharedPens segments on the same ends.
    size_t end = k + 1;
    while (end < count && end - k < kMaxSharedPens && ends(order[end]) == ends(order[k])) ++end;
    const ThickSegment& g = segments[order[k]];
    const int n = static_cast<int>(end - k);
    std::array<int, kMaxSharedPens> widths;
    std::array<bool, kMaxSharedPens> isReal;
    std::array<Span*, kMaxSharedPens> out;
    for (int j = 0; j < n; ++j) {
      widths[j] = segments[order[k + j]].width;
      out[j] = spans.data() + first[order[k + j]];
    }
    CapsuleRowsShared(s.width, s.height, g.ax, g.ay, g.bx, g.by, widths.data(), n, isReal.data(),
                      [&](int pen, int y, int x0, int x1) {
                        *out[pen]++ = {y, x0, x1};
                      });
    for (int j = 0; j < n; ++j) {
      real[order[k + j]] = isReal[j];
      filled[order[k + j]] = static_cast<uint32_t>(out[j] - spans.data());
    }
    k = end;
  }
  for (size_t i = 0; i < count; ++i) {
    const ThickSegment& g = segments[i];
    uint32_t* const pixels = s.pixels.data();
    const Span* span = spans.data() + first[i];
    const Span* const spansEnd = spans.data() + filled[i];
    if (drawn == nullptr && !real[i]) {
      for (; span != spansEnd; ++span)
        FillRun(pixels + span->y * s.width + span->x0, static_cast<uint32_t>(span->x1 - span->x0 + 1), g.colour);
      continue;
    }
    // The columns painted in the current band of tile rows, marked when the band is left.
    int band = -1, left = 0, right = -1;
    auto mark = [&] {
      if (band >= 0)
        drawn->Mark(left, band * DrawnTiles::kTileHeight, right, band * DrawnTiles::kTileHeight, s.width, s.height);
    };
    auto paint = [&](int y, int x0, int x1) {
      FillRun(pixels + y * s.width + x0, static_cast<uint32_t>(x1 - x0 + 1), g.colour);
      if (drawn == nullptr) return;
      if (y / DrawnTiles::kTileHeight != band) {
        mark();
        band = y / DrawnTiles::kTileHeight, left = x0, right = x1;
      } else {
        left = std::min(left, x0), right = std::max(right, x1);
      }
    };
    if (real[i]) {
      CapsuleRealRows(s.width, s.height, g.ax, g.ay, g.bx, g.by, g.width, paint);
    } else {
      for (; span != spansEnd; ++span) paint(span->y, span->x0, span->x1);
    }
    if (drawn != nullptr) mark();
  }
}
