// The cover of the copies to come: read from a pair's opaque spans and a box.
#include "render/raster/cover.h"

#include <cmath>

namespace {

int ToPx(double units) { return RoundHalfEven(units / kUnitsPerPixel); }

// Joins interval [a, b) into the sorted, disjoint intervals of `row`.
void JoinInterval(std::vector<Cover::Span>& row, int a, int b) {
  // Clipping a box that lies wholly beside the buffer gives such an empty interval.
  if (a >= b) return;
  std::vector<Cover::Span> out;
  out.reserve(row.size() + 1);
  bool placed = false;
  for (const Cover::Span& s : row) {
    // The tests are strict so that intervals which only touch are merged: [5, 8) joined into [2,
    // 5) and [8, 10) grows to [2, 8), then to [2, 10).
    if (s.end < a) {
      out.push_back(s);
    } else if (s.begin > b) {
      // The row is sorted, so nothing further on can widen the joined interval; placing it here
      // keeps the order.
      if (!placed) out.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b)}), placed = true;
      out.push_back(s);
    } else {
      a = std::min<int>(a, s.begin);
      b = std::max<int>(b, s.end);
    }
  }
  // No interval lay to the right of the joined one, so it goes last.
  if (!placed) out.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b)});
  row.swap(out);
}

}  // namespace

// Works out, for each row of the back buffer, the sorted, disjoint spans that the pair's opaque
// runs and the box will paint. Pair 0 or 2 names the mask, with its image in the next picture; any
// other value leaves the box alone as the cover.
void BeginCoverProc(World& world, Integer pair, Single x, Single y, Single boxX1, Single boxY1, Single boxX2,
                    Single boxY2) {
  Screen& screen = world.screen;
  Cover& cover = screen.cover;
  const Surface& back = screen.back;
  cover.on = true;
  // The copy's corner and the box in pixels, as MaskBlitProc and FillBoxProc take them.
  const int left = RoundHalfEven(x / 15.0), top = RoundHalfEven(y / 15.0);
  int bx0 = ToPx(boxX1), bx1 = ToPx(boxX2), by0 = ToPx(boxY1), by1 = ToPx(boxY2);
  if (bx0 > bx1) std::swap(bx0, bx1);
  if (by0 > by1) std::swap(by0, by1);
  const bool pairOk = pair == 0 || pair == 2;
  const PairSource source = pairOk ? screen.pairSource[pair / 2] : PairSource{};
  const std::array<int, 8> geometry{left, top, bx0, by0, bx1, by1, back.width, back.height};
  // With the same source, the same geometry and a row table of the right height, the spans still
  // hold, and so does a picture kept by KeepCover().
  if (cover.source == source && cover.geometry == geometry &&
      cover.rowStart.size() == static_cast<size_t>(back.height) + 1) {
    return;
  }
  cover.source = source;
  cover.geometry = geometry;
  cover.lines.clear();
  // A picture kept earlier belongs to the old spans.
  cover.kept = false;
  cover.spans.clear();
  // Row y owns the spans from rowStart[y] up to rowStart[y + 1], so the table starts with a 0 and
  // ends with one entry more than there are rows.
  cover.rowStart.assign(1, 0);
  // The pair's runs count only when they are those of its buffers.
  const PairRuns* runs = nullptr;
  if (pairOk) {
    const Surface& mask = screen.picture1[pair];
    const Surface& image = screen.picture1[pair + 1];
    const PairRuns& r = screen.pairRuns[pair / 2];
    if (r.mask == mask.pixels.data() && r.image == image.pixels.data() &&
        r.width == std::min(mask.width, image.width) && r.height == std::min(mask.height, image.height) &&
        r.rowStart.size() == static_cast<size_t>(r.height) + 1) {
      runs = &r;
    }
  }
  // Laid back, the cover must be all that the copy and the box paint.
  cover.layable = runs != nullptr || !pairOk;
  std::vector<Cover::Span> row;
  for (int sy = 0; sy < back.height; ++sy) {
    row.clear();
    const int j = sy - top;
    if (runs != nullptr && j >= 0 && j < runs->height) {
      const PairRuns::Span* span = runs->spans.data() + runs->rowStart[static_cast<size_t>(j)];
      const PairRuns::Span* const end = runs->spans.data() + runs->rowStart[static_cast<size_t>(j) + 1];
      for (; span != end; ++span) {
        if (span->kind != PairRuns::kCopy) {
          cover.layable = false;  // the copy reads the pixels under it
          continue;
        }
        // Clipping to the buffer also keeps both ends from going negative before they are stored
        // as uint16_t.
        const int a = std::max(left + span->begin, 0), b = std::min(left + span->end, back.width);
        if (a >= b) continue;
        // Runs that meet become one span, so the row stays as short as it can be.
        if (!row.empty() && row.back().end == a) {
          row.back().end = static_cast<uint16_t>(b);
        } else {
          row.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b)});
        }
      }
    }
    // The box includes its last column and row, while spans end one past theirs: columns 3 to 7
    // become [3, 8).
    if (sy >= by0 && sy <= by1) JoinInterval(row, std::max(bx0, 0), std::min(bx1 + 1, back.width));
    cover.spans.insert(cover.spans.end(), row.begin(), row.end());
    cover.rowStart.push_back(static_cast<uint32_t>(cover.spans.size()));
  }
}

// The spans and the kept picture stay, so that the next BeginCoverProc() with the same input can
// reuse them.
void EndCoverProc(World& world) {
  world.screen.cover.on = false;
  world.screen.cover.rowsFrom = INT32_MAX;
}

void ReleaseCoverProc(World& world) { world.screen.cover = Cover{}; }

// Has an effect only between BeginCoverProc() and EndCoverProc(); a row above the buffer counts as
// row 0.
void CoverRowsFromProc(World& world, Single y) {
  if (world.screen.cover.on) world.screen.cover.rowsFrom = std::max(ToPx(y), 0);
}

// Keeps track of what has been painted over the kept picture. While the cover is on, drawing that
// does not leave it intact drops the picture; once it is off, the touched tiles are marked for
// LayBackCover() to restore.
void MarkCoverDrawn(Screen& screen, int x0, int y0, int x1, int y1, bool leavesCover) {
  Cover& cover = screen.cover;
  if (!cover.kept) return;
  if (cover.on) {
    if (!leavesCover) cover.kept = false;
    return;
  }
  cover.drawn.Mark(x0, y0, x1, y1, screen.back.width, screen.back.height);
}

// Returns false with the buffer untouched when no picture is kept or its size differs from the
// back buffer's.
bool LayBackCover(Screen& screen) {
  Cover& cover = screen.cover;
  Surface& back = screen.back;
  if (!cover.kept || cover.picture.width != back.width || cover.picture.height != back.height) return false;
  // Each run of drawn tiles laid back row by row where the cover holds it.
  cover.drawn.Take(back.width, back.height, [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint32_t* from = &cover.picture.pixels[static_cast<size_t>(y) * back.width];
      uint32_t* to = &back.pixels[static_cast<size_t>(y) * back.width];
      // Pieces outside the cover go to the empty callback and keep what the buffer holds.
      SplitByCover(
          cover, y, x0, x1, [](int, int) {}, [&](int a, int b) { std::copy(from + a, from + b, to + a); });
    }
  });
  return true;
}

// Copies the whole back buffer, so the copy and the box must already be painted there, with
// nothing drawn over them yet.
void KeepCover(Screen& screen) {
  Cover& cover = screen.cover;
  const Surface& back = screen.back;
  // Tiles are kept in one word a band.
  if (!cover.layable || back.width > DrawnTiles::kMaxWidth ||
      cover.rowStart.size() != static_cast<size_t>(back.height) + 1) {
    cover.kept = false;
    return;
  }
  cover.picture = back;
  // Marks count from this moment, when buffer and picture are equal.
  cover.drawn.Reset(back.height);
  cover.kept = true;
}

// Tells whether the cover fills the whole rectangle, whose last column and row are included. One
// uncovered piece in a row is enough to end the search; an empty rectangle is held.
bool CoverHolds(const Cover& cover, int x0, int y0, int x1, int y1) {
  if (x1 < x0 || y1 < y0) return true;
  // A table for 240 rows has 241 entries, so y1 may be 239 at most. The right edge needs no test,
  // since spans are clipped to the buffer and anything past it counts as uncovered.
  if (y0 < 0 || static_cast<size_t>(y1) + 2 > cover.rowStart.size() || x0 < 0) return false;
  bool holds = true;
  for (int y = y0; y <= y1 && holds; ++y) {
    AroundCover(cover, y, x0, x1 + 1, [&](int, int) { holds = false; });
  }
  return holds;
}
