// A darkening box (screen AND pen) over a kept backdrop, kept with it: the
// next frame darkens again only the tiles drawn on since.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/screen.h"
#include "render/raster/thin_line.h"

// The pixels [x0, x1] of rows [y0, y1] of the surface ANDed with pen: a
// darkening box's pass (rows as wide as the surface taken as one run).
void DarkenRows(Surface& surface, int x0, int y0, int x1, int y1, uint32_t pen);

// to[i] = from[i] AND pen for n pixels.
void DarkenCopy(const uint32_t* from, uint32_t* to, int n, uint32_t pen);

// Before drawing on the pixels [x0, x1] x [y0, y1] of the back buffer: the
// tiles there that wait for the darkening get the kept picture back.
void UndarkenTiles(Screen& screen, int x0, int y0, int x1, int y1);

// The kept backdrop is laid back on the tiles drawn on since it was kept:
// those leave the darkened tiles, and the rest wait for the darkening box.
// Called before the drawn tiles are taken.
void DarkTilesLaidBack(Screen& screen);

// The kept picture laid back on the whole back buffer, darkened on the tiles
// of the darkening box that came over it last time, which wait for it.
void LayBackDarkened(Screen& screen);

// The waiting tiles get the kept picture back: the darkening did not come.
void SettleDarkTiles(Screen& screen);

// The backdrop's pixels are painted anew, or it is forgotten: no tile holds
// it darkened any more.
void DropDarkTiles(Screen& screen);

// Notes a line of pen width 1 from (ax, ay) to (bx, by) about to be drawn
// after the darkening box: its pixels on tiles that hold the backdrop
// darkened one by one, the other tiles it crosses as drawn on. False when
// no tile holds it darkened now: the line is marked as any drawing.
bool StainThinLine(Screen& screen, int ax, int ay, int bx, int by);

// True when a thin line drawn now is noted pixel by pixel (StainThinLine
// would note it).
bool StainsThinLines(const Screen& screen);

// The line StainThinLine notes, noted and drawn in one walk: plot(pixel)
// for each of its pixels on the back buffer, in order. Only while
// StainsThinLines holds.
template <typename Plot>
void DrawStainedThinLine(Screen& screen, int ax, int ay, int bx, int by, Plot&& plot) {
  Screen::BackdropMemo& memo = screen.backdrop;
  Surface& back = screen.back;
  const int width = back.width, height = back.height;
  uint64_t* const dark = memo.dark.bands.data();
  uint64_t* const drawn = memo.drawn.bands.data();
  uint32_t* const pixels = back.pixels.data();
  // Room for every pixel the walk can visit on the buffer, cut back after.
  const size_t first = memo.stains.size();
  memo.stains.resize(first + static_cast<size_t>(std::min(std::max(std::abs(bx - ax), std::abs(by - ay)), 20000)) + 1);
  Screen::BackdropMemo::Stain* const stains = memo.stains.data() + first;
  size_t n = 0;
  WalkThinLine(ax, ay, bx, by, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t band = static_cast<size_t>(y) / DrawnTiles::kTileHeight;
    const uint64_t tile = 1ull << (static_cast<unsigned>(x) / DrawnTiles::kTileWidth);
    const uint32_t at = static_cast<uint32_t>(y) * static_cast<uint32_t>(width) + static_cast<uint32_t>(x);
    uint32_t& pixel = pixels[at];
    if ((dark[band] & tile) != 0) {
      stains[n++] = {at, pixel};
    } else {
      drawn[band] |= tile;
    }
    plot(pixel);
  });
  memo.stains.resize(first + n);
}
// A box of screen AND colour on the pixels [x0, x1] x [y0, y1]. True when
// it was drawn here over the kept backdrop, darkening only the tiles that
// do not hold it darkened already; false when it is to be drawn as any box.
bool DarkenOverKeptBackdrop(Screen& screen, int x0, int y0, int x1, int y1, uint32_t colour);
