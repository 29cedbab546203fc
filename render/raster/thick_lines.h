// Thick lines as rows of pixels: the capsule a round pen draws between two
// pixel centres, and runs of such lines painted at once in copy mode.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/screen.h"

// The capsule in floating point, for the lines whose band edge can pass
// exactly through pixel centres: its rounding there decides those pixels.
// Its rows as emit(y, x0, x1), inclusive and inside a buffer of w x h pixels.
template <typename Emit>
void CapsuleRealRows(int w, int h, double ax, double ay, double bx, double by, int width, Emit&& emit) {
  const double r = width / 2.0;
  ax += 0.5, ay += 0.5, bx += 0.5, by += 0.5;  // pixel centres
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const int yTop = std::max(static_cast<int>(std::floor(std::min(ay, by) - r)), 0);
  const int yBottom = std::min(static_cast<int>(std::ceil(std::max(ay, by) + r)), h - 1);
  for (int y = yTop; y <= yBottom; ++y) {
    const double py = y + 0.5;
    double lo = 1e30, hi = -1e30;
    auto disc = [&](double cx, double cy) {
      const double h = r * r - (py - cy) * (py - cy);
      if (h < 0) return;
      const double w = std::sqrt(h);
      lo = std::min(lo, cx - w);
      hi = std::max(hi, cx + w);
    };
    disc(ax, ay);
    disc(bx, by);
    if (len2 > 0) {
      // The band between the end caps: points whose projection falls on the
      // segment and whose distance to its line is at most r.
      const double len = std::sqrt(len2);
      const double ux = dx / len, uy = dy / len;
      // Constraints on x for this row: 0 <= (p - a).u <= len and |(p - a) x u| <= r.
      double bandLo = -1e30, bandHi = 1e30;
      auto clamp = [&](double coefX, double constant, double minV, double maxV) {
        // minV <= coefX * x + constant <= maxV
        if (std::abs(coefX) < 1e-12) {
          if (constant < minV || constant > maxV) bandHi = -1e30;
          return;
        }
        double a = (minV - constant) / coefX, b = (maxV - constant) / coefX;
        if (a > b) std::swap(a, b);
        bandLo = std::max(bandLo, a);
        bandHi = std::min(bandHi, b);
      };
      clamp(ux, (-ax) * ux + (py - ay) * uy, 0, len);
      clamp(-uy, ax * uy + (py - ay) * ux, -r, r);
      if (bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
      }
    }
    if (lo > hi) continue;
    // Pixel x is covered when its centre x + 0.5 lies inside [lo, hi].
    const int x0 = std::max(static_cast<int>(std::ceil(lo - 0.5)), 0);
    const int x1 = std::min(static_cast<int>(std::floor(hi - 0.5)), w - 1);
    if (x0 <= x1) emit(y, x0, x1);
  }
}

inline int64_t FloorDiv(int64_t a, int64_t b) {
  // Most lines' numbers fit 32 bits, whose division is the quicker.
  if (a == static_cast<int32_t>(a) && b == static_cast<int32_t>(b) && b > 0) {
    const int32_t a32 = static_cast<int32_t>(a), b32 = static_cast<int32_t>(b);
    const int32_t q = a32 / b32;
    return (a32 % b32 != 0 && a32 < 0) ? q - 1 : q;
  }
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The largest m with m * m <= v (v >= 0).
inline int64_t ISqrt(int64_t v) {
  int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (m * m > v) --m;
  while ((m + 1) * (m + 1) <= v) ++m;
  return m;
}

// The half width of a round pen's row at each distance 0 .. width / 2 + 1
// from its centre's row, -1 beyond it; null for pens wider than are kept.
const int64_t* CapHalfWidths(int width);

// A thick line as a capsule: every pixel whose centre lies within width / 2
// of the segment between the centres of pixels a and b, drawn once, row by
// row. All in integers: with d = b - a and q = the pixel - a, a pixel is in
// an end cap when 4 |q|^2 <= width^2, in the band when 0 <= q.d <= |d|^2 and
// 4 (q x d)^2 <= width^2 |d|^2.
// Its rows as emit(y, x0, x1), inclusive and inside a buffer of w x h pixels;
// false, and nothing emitted, for the lines CapsuleRealRows draws. For any
// line, in 64 bits; CapsuleRows takes the quicker way where it can.
template <typename Emit>
bool CapsuleRowsWide(int w, int h, int ax, int ay, int bx, int by, int width, Emit&& emit) {
  // Rows and columns beyond width / 2 of both ends hold nothing.
  const int reach = width / 2 + 1;
  if (std::max(ay, by) + reach < 0 || std::min(ay, by) - reach >= h || std::max(ax, bx) + reach < 0 ||
      std::min(ax, bx) - reach >= w) {
    return true;
  }
  const int64_t w2 = static_cast<int64_t>(width) * width;
  const int64_t dx = bx - ax, dy = by - ay;
  const int64_t len2 = dx * dx + dy * dy;
  const int64_t crossMax = ISqrt(w2 * len2 / 4);
  if (dx != 0 && dy != 0 && 4 * crossMax * crossMax == w2 * len2) return false;
  const int yTop = std::max(std::min(ay, by) - reach, 0);
  const int yBottom = std::min(std::max(ay, by) + reach, h - 1);
  if (yTop > yBottom) return true;
  // The half width of a cap's row at each distance from its centre's row, -1 beyond it.
  std::vector<int64_t> capLarge;
  const int64_t* capHalf = CapHalfWidths(width);
  if (capHalf == nullptr) {
    capLarge.resize(static_cast<size_t>(reach) + 1);
    for (int d = 0; d <= reach; ++d) {
      const int64_t k = w2 - 4 * static_cast<int64_t>(d) * d;
      capLarge[static_cast<size_t>(d)] = k < 0 ? -1 : ISqrt(k / 4);
    }
    capHalf = capLarge.data();
  }
  // The band's bounds on x: lo <= coef x + c(y) <= hi with c linear in y
  // gives x in [ceil(.. / |coef|), floor(.. / |coef|)], whose numerators move
  // by a fixed step a row; each is kept as a quotient and a remainder.
  struct FloorStep {
    int64_t q = 0, r = 0, d = 1, stepQ = 0, stepR = 0;
    void Start(int64_t n, int64_t den, int64_t step) {
      d = den;
      q = FloorDiv(n, den);
      r = n - q * den;
      stepQ = FloorDiv(step, den);
      stepR = step - stepQ * den;
    }
    void Next() {
      // Without a branch: the carry is taken on about every other row.
      r += stepR;
      const int64_t carry = r >= d ? 1 : 0;
      q += stepQ + carry;
      r -= d & -carry;
    }
  };
  struct Bound {
    bool fixed = false;  // coef 0: c(y) alone is checked
    int64_t c = 0, cStep = 0, lo = 0, hi = 0;
    FloorStep low, high;  // the least and the greatest x
    void Start(int64_t coef, int64_t c0, int64_t step, int64_t minV, int64_t maxV) {
      fixed = coef == 0;
      c = c0, cStep = step, lo = minV, hi = maxV;
      if (fixed) return;
      if (coef > 0) {
        // x >= ceil((lo - c) / coef), x <= floor((hi - c) / coef)
        low.Start(lo - c0 + coef - 1, coef, -step);
        high.Start(hi - c0, coef, -step);
      } else {
        // x >= ceil((c - hi) / -coef), x <= floor((c - lo) / -coef)
        low.Start(c0 - hi - coef - 1, -coef, step);
        high.Start(c0 - lo, -coef, step);
      }
    }
    void Narrow(int64_t& x0, int64_t& x1) const {
      if (fixed) {
        if (c < lo || c > hi) x1 = x0 - 1;
        return;
      }
      x0 = std::max(x0, low.q);
      x1 = std::min(x1, high.q);
    }
    void Next() {
      if (fixed) {
        c += cStep;
        return;
      }
      low.Next();
      high.Next();
    }
  };
  Bound along, across;
  if (len2 > 0) {
    // q.d = (x - ax) dx + qy dy, q x d = (x - ax) dy - qy dx, as functions of x.
    const int64_t qy = yTop - ay;
    along.Start(dx, -ax * dx + qy * dy, dy, 0, len2);
    across.Start(dy, -ax * dy - qy * dx, -dx, -crossMax, crossMax);
  }
  for (int y = yTop; y <= yBottom; ++y) {
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    auto cap = [&](int cx, int cy) {
      const int d = std::abs(y - cy);
      if (d > reach || capHalf[d] < 0) return;
      lo = std::min(lo, cx - capHalf[d]);
      hi = std::max(hi, cx + capHalf[d]);
    };
    cap(ax, ay);
    cap(bx, by);
    if (len2 > 0) {
      int64_t x0 = INT64_MIN / 4, x1 = INT64_MAX / 4;
      along.Narrow(x0, x1);
      across.Narrow(x0, x1);
      along.Next();
      across.Next();
      if (x0 <= x1) {
        lo = std::min(lo, x0);
        hi = std::max(hi, x1);
      }
    }
    if (lo > hi) continue;
    const int x0 = static_cast<int>(std::max<int64_t>(lo, 0));
    const int x1 = static_cast<int>(std::min<int64_t>(hi, w - 1));
    if (x0 <= x1) emit(y, x0, x1);
  }
  return true;
}

// The half widths of CapHalfWidths in 32 bits, kNoCapRow beyond the pen,
// each pen's kCapRows entries long; null for pens wider than are kept.
constexpr int32_t kNoCapRow = -(1 << 29);
constexpr int kCapRows = 34;
const int32_t* CapHalfRows(int width);

// The most pens CapsuleRowsShared takes on one segment in one go.
constexpr int kMaxSharedPens = 8;

// The rows CapsuleRowsWide gives for pens widths[0 .. n) on one segment, as
// emit(i, y, x0, x1) for pen i, from the top row down; real[i] is set, and
// nothing emitted, for the pens whose lines CapsuleRealRows draws. The
// band's bound along the segment and the rows' steps are worked out once for
// all the pens. Slanted lines near the buffer are walked in 32 bits, turned
// so that they run down and to the right (a capsule is the same from either
// end, and mirrored with its ends).
template <typename Emit>
void CapsuleRowsShared(int w, int h, int ax, int ay, int bx, int by, const int* widths, int n, bool* real,
                       Emit&& emit) {
  int maxWidth = 0;
  for (int i = 0; i < n; ++i) maxWidth = std::max(maxWidth, widths[i]);
  constexpr int kNear = 4096;  // every number below then fits 31 bits
  const bool slanted = ax != bx && ay != by;
  const bool near = std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by)}) <= kNear;
  if (!slanted || !near || n > kMaxSharedPens || CapHalfRows(maxWidth) == nullptr) {
    for (int i = 0; i < n; ++i) {
      real[i] = !CapsuleRowsWide(w, h, ax, ay, bx, by, widths[i], [&](int y, int x0, int x1) { emit(i, y, x0, x1); });
    }
    return;
  }
  // Rows and columns beyond width / 2 of both ends hold nothing.
  const int left = std::min(ax, bx), right = std::max(ax, bx), top = std::min(ay, by), bottom = std::max(ay, by);
  auto off = [&](int width) {
    const int r = width / 2 + 1;
    return bottom + r < 0 || top - r >= h || right + r < 0 || left - r >= w;
  };
  const int reach = maxWidth / 2 + 1;
  if (off(maxWidth)) {
    for (int i = 0; i < n; ++i) real[i] = false;
    return;
  }
  if (by < ay) std::swap(ax, bx), std::swap(ay, by);
  const bool mirror = bx < ax;  // x is walked as -x
  if (mirror) ax = -ax, bx = -bx;
  const int64_t dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  const int yTop = std::max(ay - reach, 0), yBottom = std::min(by + reach, h - 1);
  // Per pen: its cap's rows and the band's half width across, |q x d| <= cm,
  // as cm = cmQ dy + cmR.
  struct Pen {
    const int32_t* cap;
    int32_t cmQ, cmR;
    int index;
  };
  std::array<Pen, kMaxSharedPens> pens;
  int used = 0;
  for (int i = 0; i < n; ++i) {
    const int64_t w2 = static_cast<int64_t>(widths[i]) * widths[i];
    const int64_t cm = ISqrt(w2 * len2 / 4);
    // As CapsuleRowsWide: a pen off the buffer draws nothing, whatever its band.
    const bool gone = off(widths[i]);
    real[i] = !gone && 4 * cm * cm == w2 * len2;
    if (!gone && !real[i]) {
      pens[static_cast<size_t>(used++)] = {CapHalfRows(widths[i]), static_cast<int32_t>(cm / dy),
                                           static_cast<int32_t>(cm % dy), i};
    }
  }
  // With q = (x, y) - a: the band holds 0 <= q.d <= len2, that is
  // P <= x dx <= P + len2 with P = ax dx - (y - ay) dy, and |q x d| <= cm,
  // that is M - cm <= x dy <= M + cm with M = ax dy + (y - ay) dx. P / dx and
  // M / dy are kept as quotients and remainders from row to row.
  struct Step {
    int32_t q, r, d, stepQ, stepR;
    Step(int64_t n0, int64_t den, int64_t step)
        : q(static_cast<int32_t>(FloorDiv(n0, den))),
          r(static_cast<int32_t>(n0 - FloorDiv(n0, den) * den)),
          d(static_cast<int32_t>(den)),
          stepQ(static_cast<int32_t>(FloorDiv(step, den))),
          stepR(static_cast<int32_t>(step - FloorDiv(step, den) * den)) {}
    void Next() {
      r += stepR;
      const int32_t carry = r >= d ? 1 : 0;
      q += stepQ + carry;
      r -= d & -carry;
    }
  };
  // The walk's state at row y.
  auto stepsAt = [&](int y) {
    const int64_t qy = y - ay;
    return std::array<Step, 2>{Step(ax * dx - qy * dy, dx, -dy), Step(ax * dy + qy * dx, dy, dx)};
  };
  const int32_t l2Q = static_cast<int32_t>(len2 / dx), l2R = static_cast<int32_t>(len2 % dx);
  const int32_t ax32 = ax, bx32 = bx, l2Edge = static_cast<int32_t>(dx) - l2R, dy32 = static_cast<int32_t>(dy);
  // Mirrored, a row's [lo, hi] is [-hi, -lo] on the buffer: clipped to [1 - w, 0] first.
  const int32_t clipLo = mirror ? 1 - w : 0, clipHi = mirror ? 0 : w - 1;
  // The capsule is the same turned half a turn about its middle: row y is row
  // ay + by - y with its columns x taken to ax + bx - x. The rows down to the
  // middle are walked and kept, unclipped, and the ones below it mirrored
  // from them; the rows whose mirror lies above the buffer are walked too.
  const int ySum = ay + by, xSum = ax + bx, yMid = std::min(ySum >> 1, yBottom);
  // Only rows within capReach of an end's row can hold a cap's pixels.
  const int capReach = maxWidth / 2;
  static thread_local std::vector<std::array<int32_t, 2>> kept;
  // Only grown: a shrunk vector would clear what it grows back into.
  const size_t keptSize = static_cast<size_t>(std::max(yMid - yTop + 1, 0)) * static_cast<size_t>(used);
  if (kept.size() < keptSize) kept.resize(keptSize);
  auto walk = [=, &pens, &emit]<bool kMirror>() {
    auto out = [&](const Pen& pen, int y, int32_t lo, int32_t hi) {
      lo = std::max(lo, clipLo);
      hi = std::min(hi, clipHi);
      if (lo > hi) return;
      if constexpr (kMirror) {
        emit(pen.index, y, -hi, -lo);
      } else {
        emit(pen.index, y, lo, hi);
      }
    };
    // Rows y0 .. y1 walked from the steps at y0; kept from row yTop on when keep is set.
    auto rows = [&]<bool kCaps>(int y0, int y1, std::array<Step, 2>& steps, bool keep) {
      Step& along = steps[0];
      Step& across = steps[1];
      std::array<int32_t, 2>* slot =
          keep ? kept.data() + static_cast<size_t>(y0 - yTop) * static_cast<size_t>(used) : nullptr;
      for (int y = y0; y <= y1; ++y) {
        // x dx >= P: x >= ceil(P / dx); x dx <= P + len2: x <= floor((P + len2) / dx).
        const int32_t alo = along.q + (along.r > 0 ? 1 : 0);
        const int32_t ahi = along.q + l2Q + (along.r >= l2Edge ? 1 : 0);
        const int dA = std::min(std::abs(y - ay), kCapRows - 1), dB = std::min(std::abs(y - by), kCapRows - 1);
        for (int k = 0; k < used; ++k) {
          const Pen& pen = pens[static_cast<size_t>(k)];
          const int32_t clo = across.q - pen.cmQ + (across.r > pen.cmR ? 1 : 0);
          const int32_t chi = across.q + pen.cmQ + (across.r >= dy32 - pen.cmR ? 1 : 0);
          int32_t lo = std::max(alo, clo), hi = std::min(ahi, chi);
          if constexpr (kCaps) {
            const int32_t hA = pen.cap[dA], hB = pen.cap[dB];
            const int32_t capLo = std::min(ax32 - hA, bx32 - hB), capHi = std::max(ax32 + hA, bx32 + hB);
            if (lo <= hi) {
              lo = std::min(lo, capLo), hi = std::max(hi, capHi);
            } else {
              lo = capLo, hi = capHi;
            }
          }
          if (keep) *slot++ = {lo, hi};
          out(pen, y, lo, hi);
        }
        along.Next();
        across.Next();
      }
    };
    // Rows y0 .. y1 walked, with the cap lookups left out on the rows no cap reaches.
    auto walkRows = [&](int y0, int y1, bool keep) {
      if (y0 > y1) return;
      std::array<Step, 2> steps = stepsAt(y0);
      const int bareFrom = ay + capReach + 1, bareTo = by - capReach - 1;
      for (int y = y0; y <= y1;) {
        if (y >= bareFrom && y <= bareTo) {
          const int e = std::min(y1, bareTo);
          rows.template operator()<false>(y, e, steps, keep);
          y = e + 1;
        } else {
          const int e = y < bareFrom ? std::min(y1, bareFrom - 1) : y1;
          rows.template operator()<true>(y, e, steps, keep);
          y = e + 1;
        }
      }
    };
    walkRows(yTop, yMid, true);
    // Below the middle: the rows mirrored from kept ones, then any walked.
    const int yFrom = std::max(yMid + 1, yTop), yMirrored = std::min(yBottom, ySum - yTop);
    for (int y = yFrom; y <= yMirrored; ++y) {
      const std::array<int32_t, 2>* slot =
          kept.data() + static_cast<size_t>(ySum - y - yTop) * static_cast<size_t>(used);
      for (int k = 0; k < used; ++k, ++slot) out(pens[static_cast<size_t>(k)], y, xSum - (*slot)[1], xSum - (*slot)[0]);
    }
    walkRows(std::max(yFrom, yMirrored + 1), yBottom, false);
  };
  if (mirror) {
    walk.template operator()<true>();
  } else {
    walk.template operator()<false>();
  }
}

// CapsuleRowsWide's rows, in 32 bits where the line allows.
template <typename Emit>
bool CapsuleRows(int w, int h, int ax, int ay, int bx, int by, int width, Emit&& emit) {
  bool real = false;
  CapsuleRowsShared(w, h, ax, ay, bx, by, &width, 1, &real, [&](int, int y, int x0, int x1) { emit(y, x0, x1); });
  return !real;
}

// The rows of the pixels LineProc paints for a pen wider than 1.
template <typename Emit>
void ThickLineRows(int w, int h, int ax, int ay, int bx, int by, int width, Emit&& emit) {
  if (!CapsuleRows(w, h, ax, ay, bx, by, width, emit)) CapsuleRealRows(w, h, ax, ay, bx, by, width, emit);
}

// A thick line between two pixel centres in one colour.
struct ThickSegment {
  int ax, ay, bx, by, width;
  uint32_t colour;
};

// Paints the segments (pens wider than 1) into the buffer in order in copy
// mode, as LineProc draws them, and marks the tiles their rows touch when
// `drawn` is given.
void PaintThickSegments(Surface& s, const ThickSegment* segments, size_t count, DrawnTiles* drawn);
