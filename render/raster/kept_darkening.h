// A darkening box (screen AND pen) over a kept backdrop, kept with it: the
// next frame darkens again only the tiles drawn on since.
#pragma once

#include <cstdint>

#include "base/screen.h"

// Before drawing on the pixels [x0, x1] x [y0, y1] of the back buffer: the
// tiles there that wait for the darkening get the kept picture back.
void UndarkenTiles(Screen& screen, int x0, int y0, int x1, int y1);

// The kept backdrop is laid back on the tiles drawn on since it was kept:
// those leave the darkened tiles, and the rest wait for the darkening box.
// Called before the drawn tiles are taken.
void DarkTilesLaidBack(Screen& screen);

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

// A box of screen AND colour on the pixels [x0, x1] x [y0, y1]. True when
// it was drawn here over the kept backdrop, darkening only the tiles that
// do not hold it darkened already; false when it is to be drawn as any box.
bool DarkenOverKeptBackdrop(Screen& screen, int x0, int y0, int x1, int y1, uint32_t colour);
