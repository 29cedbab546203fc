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

namespace {

// A row of a segment's walk, the same for all its pens: the band's bounds on
// x along the segment, the quotient and remainder of M / dy across it, and
// the row's distances to the ends' rows as indices into the pens' cap rows.
struct WalkRow {
  int32_t alo, ahi, aq, ar, dA, dB;
};

// What one pen's walk reads: the rows' table and the pen's kept rows, both
// taken from row `base` on, and the pen's numbers.
struct PenWalk {
  const WalkRow* rows;
  std::array<int32_t, 2>* kept;
  int base;
  const int32_t* cap;
  int32_t cmQ, cmR, cmEdge;  // the band's half width across, cm = cmQ dy + cmR, and dy - cmR
  int32_t ax, bx, clipLo, clipHi;
};

// A row's span clipped to [clipLo, clipHi] and written at out, mirrored back
// when the walk runs on -x; out moved past it when it holds a pixel.
template <bool kMirror>
inline CapsuleSpan* Put(CapsuleSpan* out, int y, int32_t lo, int32_t hi, int32_t clipLo, int32_t clipHi) {
  lo = std::max(lo, clipLo);
  hi = std::min(hi, clipHi);
  if constexpr (kMirror) {
    *out = {y, -hi, -lo};
  } else {
    *out = {y, lo, hi};
  }
  return out + (lo <= hi ? 1 : 0);
}

// Rows y0 .. y1 of one pen, with its caps looked up when kCaps is set, kept
// when kKeep is. Every number is copied in, so that the compiler keeps them
// in registers over the stores.
template <bool kMirror, bool kCaps, bool kKeep>
CapsuleSpan* PenRows(const PenWalk& p, int y0, int y1, CapsuleSpan* out) {
  const WalkRow* const rows = p.rows;
  std::array<int32_t, 2>* const kept = p.kept;
  const int base = p.base;
  const int32_t* const cap = p.cap;
  const int32_t cmQ = p.cmQ, cmR = p.cmR, cmEdge = p.cmEdge, ax = p.ax, bx = p.bx;
  const int32_t clipLo = p.clipLo, clipHi = p.clipHi;
  for (int y = y0; y <= y1; ++y) {
    const WalkRow& r = rows[y - base];
    // Across: M - cm <= x dy <= M + cm.
    int32_t lo = std::max(r.alo, r.aq - cmQ + (r.ar > cmR ? 1 : 0));
    int32_t hi = std::min(r.ahi, r.aq + cmQ + (r.ar >= cmEdge ? 1 : 0));
    if constexpr (kCaps) {
      // A row of the band and a cap's row overlap where both hold pixels (a
      // capsule is convex); a cap's missing row is an empty one far out.
      const int32_t hA = cap[r.dA], hB = cap[r.dB];
      const bool band = lo <= hi;
      lo = std::min(band ? lo : INT32_MAX, std::min(ax - hA, bx - hB));
      hi = std::max(band ? hi : INT32_MIN, std::max(ax + hA, bx + hB));
    }
    if constexpr (kKeep) kept[y - base] = {lo, hi};
    out = Put<kMirror>(out, y, lo, hi, clipLo, clipHi);
  }
  return out;
}

// Rows y0 .. y1 of one pen, the cap lookups left out on the rows no cap
// reaches (those after ay + capReach and before by - capReach).
template <bool kMirror, bool kKeep>
CapsuleSpan* PenRowsSplit(const PenWalk& p, int y0, int y1, int bareFrom, int bareTo, CapsuleSpan* out) {
  if (y0 > y1) return out;
  const int capsTo = std::min(y1, bareFrom - 1);
  if (y0 <= capsTo) out = PenRows<kMirror, true, kKeep>(p, y0, capsTo, out);
  const int bare0 = std::max(y0, bareFrom), bare1 = std::min(y1, bareTo);
  if (bare0 <= bare1) out = PenRows<kMirror, false, kKeep>(p, bare0, bare1, out);
  const int caps0 = std::max({y0, bareTo + 1, capsTo + 1});
  if (caps0 <= y1) out = PenRows<kMirror, true, kKeep>(p, caps0, y1, out);
  return out;
}

// The rows below a pen's middle mirrored from its kept ones: row y is row
// ySum - y with its columns x taken to xSum - x.
template <bool kMirror>
CapsuleSpan* MirroredRows(const PenWalk& p, int y0, int y1, int ySum, int32_t xSum, CapsuleSpan* out) {
  const std::array<int32_t, 2>* const kept = p.kept;
  const int base = p.base;
  const int32_t clipLo = p.clipLo, clipHi = p.clipHi;
  for (int y = y0; y <= y1; ++y) {
    const std::array<int32_t, 2>& k = kept[ySum - y - base];
    out = Put<kMirror>(out, y, xSum - k[1], xSum - k[0], clipLo, clipHi);
  }
  return out;
}

}  // namespace

void CapsuleSpansShared(int w, int h, int ax, int ay, int bx, int by, const int* widths, int n, bool* real,
                        CapsuleSpan** out) {
  int maxWidth = 0;
  for (int i = 0; i < n; ++i) maxWidth = std::max(maxWidth, widths[i]);
  constexpr int kNear = 4096;  // every number below then fits 31 bits
  const bool slanted = ax != bx && ay != by;
  const bool near = std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by)}) <= kNear;
  if (!slanted || !near || n > kMaxSharedPens || CapHalfRows(maxWidth) == nullptr) {
    for (int i = 0; i < n; ++i) {
      CapsuleSpan*& o = out[i];
      real[i] = !CapsuleRowsWide(w, h, ax, ay, bx, by, widths[i], [&](int y, int x0, int x1) { *o++ = {y, x0, x1}; });
    }
    return;
  }
  // Rows and columns beyond width / 2 of both ends hold nothing.
  const int left = std::min(ax, bx), right = std::max(ax, bx), top = std::min(ay, by), bottom = std::max(ay, by);
  auto off = [&](int width) {
    const int r = width / 2 + 1;
    return bottom + r < 0 || top - r >= h || right + r < 0 || left - r >= w;
  };
  if (off(maxWidth)) {
    for (int i = 0; i < n; ++i) real[i] = false;
    return;
  }
  if (by < ay) std::swap(ax, bx), std::swap(ay, by);
  const bool mirror = bx < ax;  // x is walked as -x
  if (mirror) ax = -ax, bx = -bx;
  const int64_t dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  const int reach = maxWidth / 2 + 1;
  const int yTop = std::max(ay - reach, 0), yBottom = std::min(by + reach, h - 1);
  // The capsule is the same turned half a turn about its middle: row y is row
  // ay + by - y with its columns x taken to ax + bx - x. Each pen's rows down
  // to the middle are walked and kept, unclipped, and the ones below it
  // mirrored from them; the rows whose mirror lies above the buffer are
  // walked too (only when the widest pen's top is cut off, and then from the
  // same row for every pen that has such rows).
  const int ySum = ay + by, xSum = ax + bx, yMid = std::min(ySum >> 1, yBottom);
  const int yWalked = std::max({yMid + 1, yTop, ySum - yTop + 1});
  // With q = (x, y) - a: the band holds 0 <= q.d <= len2, that is
  // P <= x dx <= P + len2 with P = ax dx - (y - ay) dy, and |q x d| <= cm,
  // that is M - cm <= x dy <= M + cm with M = ax dy + (y - ay) dx. P / dx and
  // M / dy are kept as quotients and remainders from row to row, and the
  // rows' shared part is laid in a table once for all the pens.
  struct Step {
    int32_t q, r, d, stepQ, stepR;
    Step(int64_t n0, int64_t den, int64_t step)
        : q(static_cast<int32_t>(FloorDiv(n0, den))),
          r(static_cast<int32_t>(n0 - FloorDiv(n0, den) * den)),
          d(static_cast<int32_t>(den)),
          stepQ(static_cast<int32_t>(FloorDiv(step, den))),
          stepR(static_cast<int32_t>(step - FloorDiv(step, den) * den)) {}
    void Next() {
      // Without a branch: the carry is taken on about every other row.
      r += stepR;
      const int32_t carry = r >= d ? 1 : 0;
      q += stepQ + carry;
      r -= d & -carry;
    }
  };
  static thread_local std::vector<WalkRow> table;
  static thread_local std::vector<std::array<int32_t, 2>> kept;
  // Only grown: a shrunk vector would clear what it grows back into.
  const size_t tableSize = static_cast<size_t>(yBottom - yTop + 1);
  if (table.size() < tableSize) table.resize(tableSize);
  if (kept.size() < tableSize) kept.resize(tableSize);
  const int32_t l2Q = static_cast<int32_t>(len2 / dx), l2R = static_cast<int32_t>(len2 % dx);
  const int32_t l2Edge = static_cast<int32_t>(dx) - l2R;
  auto lay = [&](int y0, int y1) {
    const int64_t qy = y0 - ay;
    Step along(ax * dx - qy * dy, dx, -dy), across(ax * dy + qy * dx, dy, dx);
    WalkRow* row = table.data() + (y0 - yTop);
    for (int y = y0; y <= y1; ++y, ++row) {
      // x dx >= P: x >= ceil(P / dx); x dx <= P + len2: x <= floor((P + len2) / dx).
      *row = {along.q + (along.r > 0 ? 1 : 0),          along.q + l2Q + (along.r >= l2Edge ? 1 : 0), across.q, across.r,
              std::min(std::abs(y - ay), kCapRows - 1), std::min(std::abs(y - by), kCapRows - 1)};
      along.Next();
      across.Next();
    }
  };
  if (yTop <= yMid) lay(yTop, yMid);
  if (yWalked <= yBottom) lay(yWalked, yBottom);
  // Mirrored, a row's [lo, hi] is [-hi, -lo] on the buffer: clipped to [1 - w, 0] first.
  PenWalk walk{table.data(), kept.data(), yTop, nullptr, 0, 0, 0, ax, bx, mirror ? 1 - w : 0, mirror ? 0 : w - 1};
  for (int i = 0; i < n; ++i) {
    const int64_t w2 = static_cast<int64_t>(widths[i]) * widths[i];
    const int64_t cm = ISqrt(w2 * len2 / 4);
    // As CapsuleRowsWide: a pen off the buffer draws nothing, whatever its band.
    const bool gone = off(widths[i]);
    real[i] = !gone && 4 * cm * cm == w2 * len2;
    if (gone || real[i]) continue;
    walk.cap = CapHalfRows(widths[i]);
    walk.cmQ = static_cast<int32_t>(cm / dy), walk.cmR = static_cast<int32_t>(cm % dy);
    walk.cmEdge = static_cast<int32_t>(dy) - walk.cmR;
    // The pen's own rows, within those of the widest pen; only rows within
    // capReach of an end's row can hold a cap's pixels.
    const int penReach = widths[i] / 2 + 1, capReach = widths[i] / 2;
    const int penTop = std::max(ay - penReach, 0), penBottom = std::min(by + penReach, h - 1);
    const int penMid = std::min(ySum >> 1, penBottom);
    const int bareFrom = ay + capReach + 1, bareTo = by - capReach - 1;
    const int from = std::max(penMid + 1, penTop), mirrored = std::min(penBottom, ySum - penTop);
    const int walked = std::max(from, mirrored + 1);
    CapsuleSpan* o = out[i];
    if (mirror) {
      o = PenRowsSplit<true, true>(walk, penTop, penMid, bareFrom, bareTo, o);
      o = MirroredRows<true>(walk, from, mirrored, ySum, xSum, o);
      o = PenRowsSplit<true, false>(walk, walked, penBottom, bareFrom, bareTo, o);
    } else {
      o = PenRowsSplit<false, true>(walk, penTop, penMid, bareFrom, bareTo, o);
      o = MirroredRows<false>(walk, from, mirrored, ySum, xSum, o);
      o = PenRowsSplit<false, false>(walk, walked, penBottom, bareFrom, bareTo, o);
    }
    out[i] = o;
  }
}

const CapsuleSpan* CapsuleSpansAlone(int w, int h, int ax, int ay, int bx, int by, int width, bool& real,
                                     const CapsuleSpan** begin) {
  static thread_local std::vector<CapsuleSpan> spans;
  const size_t rows = static_cast<size_t>(CapsuleRowCount(h, ay, by, width));
  if (spans.size() < rows) spans.resize(rows);
  CapsuleSpan* end = spans.data();
  CapsuleSpansShared(w, h, ax, ay, bx, by, &width, 1, &real, &end);
  *begin = spans.data();
  return end;
}

void PaintThickSegments(Surface& s, const ThickSegment* segments, size_t count, DrawnTiles* drawn) {
  // The segments on the same two ends (a trail drawn in several passes) have
  // their rows worked out together when the first of them comes, and kept
  // here for their turns.
  using Span = CapsuleSpan;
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
    first[i] = static_cast<uint32_t>(total);
    total += static_cast<size_t>(CapsuleRowCount(s.height, segments[i].ay, segments[i].by, segments[i].width));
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
      CapsuleSpansShared(s.width, s.height, g.ax, g.ay, g.bx, g.by, widths.data(), n, isReal.data(), out.data());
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
