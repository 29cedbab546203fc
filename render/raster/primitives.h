// Drawing primitives into the back buffer: sprites, masked copies of large
// pictures through a buffer pair, outlined text, filled boxes and thick lines.
// Positions are in units (15 to a pixel) unless a name says Px.
#pragma once

#include <array>
#include <string_view>

#include "base/world.h"
#include "render/raster/catalogue.h"

// True when a 480-unit sprite at (x, y) lies wholly outside the screen test.
bool SpriteCulledProc(const World& world, Single x, Single y);

// A sprite in a 480 x 480 box; piclr true draws it as stored (facing left),
// false mirrored.
void DrawPicProc(World& world, const RgbaImage& img, Single x, Single y, Boolean piclr);

// A sprite in an xsize2 x ysize2 box, shifted by xsize (ysize has no effect).
void DrawPicProc2(World& world, const RgbaImage& img, Single x, Single y, Boolean piclr, Single xsize, Single ysize,
                  Single xsize2, Single ysize2);

// Fills buffers pair (mask) and pair + 1 (image) with the pictures doubled.
void BuildMaskPairProc(World& world, Single widthPx, Single heightPx, const RgbaImage& image, const RgbaImage& mask,
                       Boolean flipX, Boolean flipY, Integer pair);

// The same into a screen's pairs alone: a screen of its own may be filled on
// any thread.
void BuildMaskPair(Screen& screen, Single widthPx, Single heightPx, const RgbaImage& image, const RgbaImage& mask,
                   Boolean flipX, Boolean flipY, Integer pair);

// Lays the pair a BuildMaskPair made in `made` from copies of image and mask
// into the screen, as building it there from image and mask would leave it;
// `made` gives its buffers up.
void LayMaskPair(Screen& screen, Screen& made, Integer pair, const RgbaImage& image, const RgbaImage& mask);
// Lets the buffers of pair 2 and the pairs' kept earlier fills go, while a
// scene's own are made elsewhere; pair 0 as it is now stays.
void ReleaseSparePairs(Screen& screen);

// Copies a rectangle of a buffer pair into the back buffer through its mask.
void MaskBlitProc(World& world, Single x, Single y, Single offsetXPx, Single offsetYPx, Single widthPx, Single heightPx,
                  Single sourceXPx, Single sourceYPx, Integer pair);

// What BuildMaskPairProc into a pair and then MaskBlitProc of the whole pair
// at (x, y) would draw, scaled straight from the pictures into the visible
// part of the back buffer; the pairs are left as they are.
void MaskBlitScaledProc(World& world, Single widthPx, Single heightPx, const RgbaImage& image, const RgbaImage& mask,
                        Boolean flipX, Boolean flipY, Single x, Single y);

// The runs MaskBlitScaledProc reads from a picture and its mask of the same
// size, read from copies of them (on any thread); laid in later as the runs
// of the pictures themselves, they spare the copy reading them.
PairRuns ReadPictureRuns(const RgbaImage& image, const RgbaImage& mask);
void LayPictureRuns(Screen& screen, PairRuns&& runs, const RgbaImage& image, const RgbaImage& mask);

// One line of outlined text: shadow, cyan outline, then the text itself.
void DrawTextProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                  Single topPx);

// Composes the text as DrawTextProc would draw it, without drawing it, and
// keeps its picture for good: a frame that first shows it only lays it.
void KeepTextProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                  Single topPx);
// Composes the words of the text ahead and keeps them for good: a text made of
// them in the same colours and rows composes from them (numbers changing
// between fixed words compose only themselves).
void KeepTextWordsProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                       Single topPx);
// Drops a kept text's picture.
void LetGoTextProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                   Single topPx);

// The pixels [x0, x1] x [y0, y1] that DrawTextProc would touch drawing the
// text (none when x1 < x0), composing it as DrawTextProc would.
std::array<int, 4> TextInkBoxProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour,
                                  Single leftPx, Single topPx);

// Bytes of the text in the Japanese ANSI code page (double-byte characters count 2).
int AnsiLength(std::string_view utf8);

// A box between two corners, filled in the current drawing mode.
void FillBoxProc(World& world, Single x1, Single y1, Single x2, Single y2, uint32_t colour);

// A line of the current pen width in the current drawing mode; a line from a
// point to itself is a round dot.
void LineProc(World& world, Single x1, Single y1, Single x2, Single y2, uint32_t colour);
// Lines from each of `points` points to the next, line i of pen width
// widths[i], as LineProc draws them one after the other; the pen is left at
// the last width.
void PolylineProc(World& world, const Single* x, const Single* y, const int* widths, int points, uint32_t colour);
// Lines drawn as SetPenWidthProc and LineProc draw them one after the other,
// each pixel painted once where the lines are all thick and in copy mode;
// the pen is left at the last width.
struct ThickLine {
  Single x1, y1, x2, y2;
  int width;
  uint32_t colour;
};
void ThickLinesProc(World& world, const ThickLine* lines, int count);

void SetDrawModeProc(World& world, DrawMode mode);
void SetPenWidthProc(World& world, int widthPx);
// Back to pen width 1 and copy mode, as every drawing step leaves it.
void ResetPenProc(World& world);

// Between these two calls, clears and copy-mode boxes are held back and
// painted by the next masked copy only where its opaque spans leave them
// visible (or by any other drawing, in order, first). The frame is the same.
void BeginBackdropProc(World& world);
void EndBackdropProc(World& world);
// Before the frame is shown: a darkening kept over the backdrop that did not
// come again this frame is taken off.
void SettleBackdropProc(World& world);
// For code that writes the back buffer's pixels itself: the next backdrop is
// painted whole rather than laid back from the one kept.
void ForgetBackdropProc(World& world);

// Sets the background colour, which also clears the back buffer to it.
void SetBackColourProc(World& world, uint32_t colour);
// Clears the back buffer to the current background colour.
void ClearBackBufferProc(World& world);
