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
  // their rows worked out together when the first of them comes, and kept
  // here for their turns.
  struct Span {
    int y, x0, x1;
  };
  static thread_local std::vector<Span> spans;
  static thread_local std::vector<uint32_t> first, filled, next, table;
  static thread_local std::vector<uint8_t> state;  // kNew, or the kept rows' kind
  constexpr uint8_t kNew = 0, kKept = 1, kKeptReal = 2;
  constexpr uint32_t kNone = UINT32_MAX;
  first.resize(count);
  filled.resize(count);
  next.resize(count);
  state.assign(count, kNew);
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    const ThickSegment& g = segments[i];
    const int reach = g.width / 2 + 1;
    const int rows =
        std::min(std::max(g.ay, g.by) + reach, s.height - 1) - std::max(std::min(g.ay, g.by) - reach, 0) + 1;
    first[i] = static_cast<uint32_t>(total);
    total += static_cast<size_t>(std::max(rows, 0));
  }
  if (spans.size() < total) spans.resize(total);  // grown only: what is kept is written first
  // next[i]: the next segment on the same ends as segment i, found through a
  // table of the latest segment seen on each ends, walked from the last.
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  table.assign(slots, kNone);
  auto same = [&](uint32_t a, uint32_t b) {
    const ThickSegment &p = segments[a], &q = segments[b];
    return p.ax == q.ax && p.ay == q.ay && p.bx == q.bx && p.by == q.by;
  };
  for (size_t i = count; i-- > 0;) {
    const ThickSegment& g = segments[i];
    uint32_t h = static_cast<uint32_t>(g.ax) * 0x9E3779B1u ^ static_cast<uint32_t>(g.ay) * 0x85EBCA77u ^
                 static_cast<uint32_t>(g.bx) * 0xC2B2AE3Du ^ static_cast<uint32_t>(g.by) * 0x27D4EB2Fu;
    h ^= h >> 15;
    size_t slot = h & (slots - 1);
    while (table[slot] != kNone && !same(table[slot], static_cast<uint32_t>(i))) slot = (slot + 1) & (slots - 1);
    next[i] = table[slot];
    table[slot] = static_cast<uint32_t>(i);
  }
  uint32_t* const pixels = s.pixels.data();
  for (size_t i = 0; i < count; ++i) {
    const ThickSegment& g = segments[i];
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
    if (state[i] == kNew) {
      // This segment and up to kMaxSharedPens - 1 later ones on its ends.
      std::array<uint32_t, kMaxSharedPens> members;
      std::array<int, kMaxSharedPens> widths;
      std::array<bool, kMaxSharedPens> isReal;
      std::array<Span*, kMaxSharedPens> out;
      int n = 0;
      for (uint32_t m = static_cast<uint32_t>(i); m != kNone && n < kMaxSharedPens; m = next[m], ++n) {
        members[static_cast<size_t>(n)] = m;
        widths[static_cast<size_t>(n)] = segments[m].width;
        out[static_cast<size_t>(n)] = spans.data() + first[m];
      }
      CapsuleRowsShared(s.width, s.height, g.ax, g.ay, g.bx, g.by, widths.data(), n, isReal.data(),
                        [&](int pen, int y, int x0, int x1) {
                          *out[static_cast<size_t>(pen)]++ = {y, x0, x1};
                        });
      for (int j = 0; j < n; ++j) {
        const uint32_t m = members[static_cast<size_t>(j)];
        state[m] = isReal[static_cast<size_t>(j)] ? kKeptReal : kKept;
        filled[m] = static_cast<uint32_t>(out[static_cast<size_t>(j)] - spans.data());
      }
    }
    const Span* const spansEnd = spans.data() + filled[i];
    if (drawn == nullptr && state[i] == kKept) {
      for (const Span* span = spans.data() + first[i]; span != spansEnd; ++span)
        FillRun(pixels + span->y * s.width + span->x0, static_cast<uint32_t>(span->x1 - span->x0 + 1), g.colour);
      continue;
    }
    if (state[i] == kKeptReal) {
      CapsuleRealRows(s.width, s.height, g.ax, g.ay, g.bx, g.by, g.width, paint);
    } else {
      for (const Span* span = spans.data() + first[i]; span != spansEnd; ++span) paint(span->y, span->x0, span->x1);
    }
    if (drawn != nullptr) mark();
  }
}
