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

// The most pens CapsuleSpansShared takes on one segment in one go.
constexpr int kMaxSharedPens = 8;

// A row of a capsule: pixels x0 .. x1 of row y.
struct CapsuleSpan {
  int y, x0, x1;
};

// The rows a pen of the given width can touch on a segment between rows ay
// and by of a buffer h pixels high: a capsule has at most one span on each.
inline int CapsuleRowCount(int h, int ay, int by, int width) {
  const int reach = width / 2 + 1;
  return std::max(std::min(std::max(ay, by) + reach, h - 1) - std::max(std::min(ay, by) - reach, 0) + 1, 0);
}

// The rows CapsuleRowsWide gives for pens widths[0 .. n) on one segment,
// written from the top row down at out[i] for pen i, which is moved past
// them; out[i] needs room for CapsuleRowCount spans of that pen (each may be
// written over even where no span is kept). real[i] is set, and nothing
// written, for the pens whose lines CapsuleRealRows draws. The band's bounds
// along the segment and the rows' steps are worked out once for all the
// pens, then each pen walks its own rows. Slanted lines near the buffer are
// walked in 32 bits, turned so that they run down and to the right (a
// capsule is the same from either end, and mirrored with its ends).
void CapsuleSpansShared(int w, int h, int ax, int ay, int bx, int by, const int* widths, int n, bool* real,
                        CapsuleSpan** out);

// CapsuleSpansShared for one pen, into a buffer kept until the next call;
// the end of its spans, and real set as there.
const CapsuleSpan* CapsuleSpansAlone(int w, int h, int ax, int ay, int bx, int by, int width, bool& real,
                                     const CapsuleSpan** begin);

// CapsuleRowsWide's rows, in 32 bits where the line allows.
template <typename Emit>
bool CapsuleRows(int w, int h, int ax, int ay, int bx, int by, int width, Emit&& emit) {
  bool real = false;
  const CapsuleSpan* span = nullptr;
  const CapsuleSpan* const end = CapsuleSpansAlone(w, h, ax, ay, bx, by, width, real, &span);
  for (; span != end; ++span) emit(span->y, span->x0, span->x1);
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
