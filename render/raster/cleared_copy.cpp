// The masked copy of a pair over a fresh clear, in one pass per row.
#include "render/raster/cleared_copy.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

inline void FillPixels(uint32_t* to, int n, uint32_t colour) {
  if (n <= 8) {
    for (int i = 0; i < n; ++i) to[i] = colour;
  } else {
    std::fill(to, to + n, colour);
  }
}

// Rows of more spans than this are copied pixel by pixel.
constexpr ptrdiff_t kDenseRow = 12;

void AndXorOverColour(uint32_t* __restrict out, const uint32_t* __restrict m, const uint32_t* __restrict p, int c0,
                      int c1, uint32_t colour) {
  for (int c = c0; c < c1; ++c) out[c] = (colour & m[c]) ^ p[c];
}

void AndXor(uint32_t* __restrict out, const uint32_t* __restrict m, const uint32_t* __restrict p, int c0, int c1) {
  for (int c = c0; c < c1; ++c) out[c] = (out[c] & m[c]) ^ p[c];
}

// The screen columns [begin, end) that the opaque spans of the hiding copy
// cover on row y, in order.
void HiddenOnRow(const PairRuns& runs, const ClearedCopy& at, int y, std::vector<std::pair<int, int>>& hidden) {
  hidden.clear();
  const int sy = y - at.shiftY;
  if (sy < at.r0 || sy >= at.r1) return;
  const PairRuns::Span* span = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy)];
  const PairRuns::Span* const end = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy) + 1];
  for (; span != end && span->begin < at.c1; ++span) {
    if (span->kind != PairRuns::kCopy || span->end <= at.c0) continue;
    hidden.emplace_back(std::max<int>(span->begin, at.c0) + at.shiftX, std::min<int>(span->end, at.c1) + at.shiftX);
  }
}

// Calls paint(a, b) for the pieces of [a, b) outside the hidden columns;
// successive calls come left to right.
struct Visible {
  const std::vector<std::pair<int, int>>& hidden;
  size_t next = 0;
  template <typename Paint>
  void operator()(int a, int b, Paint&& paint) {
    while (next < hidden.size() && hidden[next].second <= a) ++next;
    for (size_t d = next; a < b && d < hidden.size() && hidden[d].first < b; ++d) {
      if (hidden[d].first > a) paint(a, hidden[d].first);
      a = std::max(a, hidden[d].second);
    }
    if (a < b) paint(a, b);
  }
};

}  // namespace

void MaskedCopyOverClear(Surface& back, const Screen::PendingFill& clear, const PairRuns& runs, const Surface& mask,
                         const Surface& image, const ClearedCopy& at, const PairRuns* hiding,
                         const ClearedCopy* hidden) {
  const uint32_t colour = clear.colour;
  static thread_local std::vector<std::pair<int, int>> covered;
  covered.clear();
  for (int y = 0; y < back.height; ++y) {
    uint32_t* const row = &back.pixels[static_cast<size_t>(y) * back.width];
    const bool cleared = y >= clear.y0 && y <= clear.y1;
    const int sy = y - at.shiftY;
    if (hiding != nullptr) HiddenOnRow(*hiding, *hidden, y, covered);
    Visible visible{covered};
    auto fill = [&](int a, int b) { FillPixels(row + a, b - a, colour); };
    if (sy < at.r0 || sy >= at.r1) {
      if (cleared) visible(0, back.width, fill);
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
      if (cleared) visible(x, sa, fill);
      if (span->kind == PairRuns::kCopy) {
        visible(sa, b + at.shiftX, [&](int s, int e) { CopyPixels(p + s - at.shiftX, e - s, row + s); });
      } else {
        // Over the clear the AND and XOR read the clear's colour.
        visible(sa, b + at.shiftX, [&](int s, int e) {
          for (int c = s; c < e; ++c) row[c] = ((cleared ? colour : row[c]) & m[c - at.shiftX]) ^ p[c - at.shiftX];
        });
      }
      x = b + at.shiftX;
    }
    if (cleared) visible(x, back.width, fill);
  }
}
