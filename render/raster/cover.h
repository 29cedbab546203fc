// The cover: pixels a later opaque drawing of the frame paints over, which
// the drawing before it may leave as they are.
#pragma once

#include <algorithm>
#include <string_view>

#include "base/world.h"

// From here to EndCoverProc, drawing may leave alone the pixels that a
// masked copy of the whole of pair `pair` at (x, y) and a copy-mode box
// between two corners paint opaquely later in the frame; nothing may read
// those pixels before they are painted. The frame is the same.
void BeginCoverProc(World& world, Integer pair, Single x, Single y, Single boxX1, Single boxY1, Single boxX2,
                    Single boxY2);
void EndCoverProc(World& world);
// Gives back what the cover keeps between frames, once its screen is left.
void ReleaseCoverProc(World& world);

// While the cover is on: the rows from y down are painted over whole by a
// copy-mode box across the screen after the next scaled picture, which
// leaves them alone.
void CoverRowsFromProc(World& world, Single y);

// Paints the covering copies by paint(), or, when the cover has been kept
// since they were last painted, lays back their pixels on the tiles drawn
// on since, which gives the same frame. Drawing that paint() does over the
// copies and only on the cover goes with them, named by `key`: the cover is
// laid back only when paint() would draw what the same key names.
template <typename Paint>
void PaintCoverProc(World& world, Paint&& paint, std::string_view key = {});

// True when every pixel of [x0, x1] x [y0, y1] lies on the cover.
bool CoverHolds(const Cover& cover, int x0, int y0, int x1, int y1);

// Notes drawing over pixels [x0, x1] x [y0, y1]: on a kept cover, the tiles
// are marked; while the cover is on, drawing that does not leave the covered
// pixels alone (`leavesCover` false) stops it being kept.
void MarkCoverDrawn(Screen& screen, int x0, int y0, int x1, int y1, bool leavesCover);

// The cover is no longer kept: its pixels must be painted again.
inline void ForgetCover(Screen& screen) { screen.cover.kept = false; }

// Lays back the kept pixels of the cover on the tiles drawn on since, or
// returns false when it is not kept; the tiles are clean again.
bool LayBackCover(Screen& screen);
// Keeps the cover's pixels as the covering copies just painted them.
void KeepCover(Screen& screen);

template <typename Paint>
void PaintCoverProc(World& world, Paint&& paint, std::string_view key) {
  Cover& cover = world.screen.cover;
  if (cover.paintedKey == key && LayBackCover(world.screen)) return;
  paint();
  KeepCover(world.screen);
  cover.paintedKey = key;
}

// The cover while it is on, else null.
inline Cover* ActiveCover(Screen& screen) { return screen.cover.on ? &screen.cover : nullptr; }

// Calls outside(a, b) for each part [a, b) of the columns [x0, x1) of row y
// that the cover leaves open and inside(a, b) for each part it holds, from
// left to right.
template <typename Outside, typename Inside>
inline void SplitByCover(const Cover& cover, int y, int x0, int x1, Outside&& outside, Inside&& inside) {
  const Cover::Span* span = cover.spans.data() + cover.rowStart[static_cast<size_t>(y)];
  const Cover::Span* const end = cover.spans.data() + cover.rowStart[static_cast<size_t>(y) + 1];
  while (span != end && span->end <= x0) ++span;
  int x = x0;
  for (; span != end && span->begin < x1; ++span) {
    if (span->begin > x) outside(x, static_cast<int>(span->begin));
    x = std::max<int>(x, span->begin);
    const int to = std::min<int>(span->end, x1);
    if (to > x) inside(x, to);
    x = std::max(x, to);
  }
  if (x < x1) outside(x, x1);
}

// Calls fill(a, b) for each part [a, b) of the columns [x0, x1) of row y
// that the cover leaves open, from left to right.
template <typename Fill>
inline void AroundCover(const Cover& cover, int y, int x0, int x1, Fill&& fill) {
  SplitByCover(cover, y, x0, x1, fill, [](int, int) {});
}
