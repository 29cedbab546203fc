// The drawing primitives on a small back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/primitives.h"
#include "test_world.h"

namespace {

RgbaImage Solid(int w, int h, uint32_t argb) { return RgbaImage{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb)}; }

// Columns of the back buffer's row y that are not black.
std::pair<int, int> PaintedSpan(const Surface& s, int y) {
  int first = -1, last = -1;
  for (int x = 0; x < s.width; ++x) {
    if (s.At(x, y) != 0) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return {first, last};
}

}  // namespace

TEST(Primitives, PlainAndMirroredSpritesSitFifteenUnitsApart) {
  TestWorld t;
  const RgbaImage red = Solid(16, 16, 0xFFFF0000u);
  ClearBackBufferProc(*t);
  DrawPicProc(*t, red, 3000, 3000, true);  // x - 225 .. x + 255
  EXPECT_EQ(PaintedSpan(t->screen.back, 210), std::make_pair(185, 216));
  ClearBackBufferProc(*t);
  DrawPicProc(*t, red, 3000, 3000, false);  // x - 240 .. x + 240
  EXPECT_EQ(PaintedSpan(t->screen.back, 210), std::make_pair(184, 215));
}

TEST(Primitives, SpritesAreCulledJustPastTheirBox) {
  TestWorld t;
  const struct {
    Single x, y;
    bool culled;
  } cases[] = {{-480, 100, false}, {-480.5f, 100, true}, {100, -480, false}, {100, -480.5f, true},
               {7770, 100, false}, {7770.5f, 100, true}, {100, 6645, false}, {100, 6645.5f, true}};
  for (const auto& c : cases) EXPECT_EQ(SpriteCulledProc(*t, c.x, c.y), c.culled) << c.x << "," << c.y;
  // At the right edge the culled sprite would still have shown.
  const RgbaImage red = Solid(16, 16, 0xFFFF0000u);
  ClearBackBufferProc(*t);
  DrawPicProc(*t, red, 7770, 100, true);
  EXPECT_EQ(t->screen.back.At(510, 10), Rgb(255, 0, 0));
  ClearBackBufferProc(*t);
  DrawPicProc(*t, red, 7770.5f, 100, true);
  EXPECT_EQ(t->screen.back.At(510, 10), 0u);
}

TEST(Primitives, MirroredBoxOfTheSecondSpritePrimitiveEndsOneUnitLeftOfX) {
  TestWorld t;
  const RgbaImage red = Solid(16, 16, 0xFFFF0000u);
  ClearBackBufferProc(*t);
  DrawPicProc2(*t, red, 3000, 3000, false, 0, 0, 960, 960);  // 2039 .. 2999 units
  EXPECT_EQ(PaintedSpan(t->screen.back, 210), std::make_pair(136, 199));
}

TEST(Primitives, MaskedCopyThroughAWhiteMaskLeavesTheBufferUnchanged) {
  TestWorld t;
  SetBackColourProc(*t, Rgb(10, 20, 30));
  const std::vector<uint32_t> before = t->screen.back.pixels;
  BuildMaskPairProc(*t, 100, 100, Solid(100, 100, 0xFF000000u), Solid(100, 100, 0xFFFFFFFFu), false, false, 0);
  MaskBlitProc(*t, 0, 0, 0, 0, 100, 100, 0, 0, 0);
  EXPECT_EQ(t->screen.back.pixels, before);
  // A black mask shows the image.
  BuildMaskPairProc(*t, 100, 100, Solid(100, 100, 0xFF00FF00u), Solid(100, 100, 0xFF000000u), false, false, 2);
  MaskBlitProc(*t, 150, 150, 0, 0, 10, 10, 0, 0, 2);
  EXPECT_EQ(t->screen.back.At(10, 10), Rgb(0, 255, 0));
  EXPECT_EQ(t->screen.back.At(30, 30), Rgb(10, 20, 30));
}

TEST(Primitives, FlippedFillIsTheMirrorImageOnePixelWider) {
  TestWorld t;
  RgbaImage image = Solid(4, 1, 0xFF000000u);
  image.pixels = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  const RgbaImage mask = Solid(4, 1, 0xFF000000u);
  BuildMaskPairProc(*t, 4, 1, image, mask, false, false, 0);
  const std::vector<uint32_t> plain(t->screen.picture1[1].pixels.begin(), t->screen.picture1[1].pixels.begin() + 8);
  EXPECT_EQ(plain, (std::vector<uint32_t>{0xFF, 0xFF, 0xFF00, 0xFF00, 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF}));
  BuildMaskPairProc(*t, 4, 1, image, mask, true, false, 0);
  const std::vector<uint32_t> flipped(t->screen.picture1[1].pixels.begin(), t->screen.picture1[1].pixels.begin() + 8);
  // The mirrored fill spans nine pixels from -1: its first pixel is cut off.
  EXPECT_EQ(flipped.front(), 0xFFFFFFu);
  EXPECT_EQ(flipped.back(), 0xFFu);
  int whites = 0;
  for (uint32_t p : flipped) whites += p == 0xFFFFFFu;
  EXPECT_EQ(whites, 2);
}

TEST(Primitives, TextRectanglesCountDoubleByteCharactersTwice) {
  TestWorld t;
  DrawTextProc(*t, "ABCD", Rgb(255, 255, 255), 0, 100, 50);
  EXPECT_EQ(t->textRect[0], 100);
  EXPECT_EQ(t->textRect[1], 50);
  EXPECT_EQ(t->textRect[2], 156);  // 4 bytes x 14.0625
  EXPECT_EQ(t->textRect[3], 78);   // 28 pixels high
  DrawTextProc(*t, "宝玉取得", Rgb(255, 255, 255), 0, 100, 50);
  EXPECT_EQ(t->textRect[2], 212);  // 8 bytes: 212.5 rounds to even
  EXPECT_EQ(AnsiLength("ｱｲ"), 2);   // half-width kana are single bytes
  EXPECT_EQ(t->screen.textColour, Rgb(255, 255, 255));
}

TEST(Primitives, TextAtTheEdgesIsClippedLikeTheSameTextDrawnFurtherIn) {
  // Each text drawn across an edge (the shadow and the cyan pass reach one and
  // two pixels further) must show exactly what the same text drawn whole
  // further in shows, where both lie in the buffer.
  TestWorld t;
  Surface& back = t->screen.back;
  const int w = back.width, h = back.height;
  const struct {
    int x, y, dx, dy;
  } cases[] = {{0, 0, 10, 10}, {-7, -3, 20, 20}, {w - 20, h - 10, -40, -30}, {0, h - 5, 10, -30}, {w - 3, 0, -40, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ClearBackBufferProc(*t);
    DrawTextProc(*t, "WM宝", Rgb(255, 255, 255), Rgb(255, 0, 0), static_cast<Single>(c.x), static_cast<Single>(c.y));
    const std::vector<uint32_t> edge = back.pixels;
    ClearBackBufferProc(*t);
    DrawTextProc(*t, "WM宝", Rgb(255, 255, 255), Rgb(255, 0, 0), static_cast<Single>(c.x + c.dx),
                 static_cast<Single>(c.y + c.dy));
    int differences = 0, painted = 0;
    for (int y = std::max(0, -c.dy); y < std::min(h, h - c.dy); ++y) {
      for (int x = std::max(0, -c.dx); x < std::min(w, w - c.dx); ++x) {
        const uint32_t p = edge[static_cast<size_t>(y) * w + x];
        differences += p != back.At(x + c.dx, y + c.dy);
        painted += p != 0;
      }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(painted, 0);
  }
}

// The spare lives are drawn at (40, 380) as "x " and the count; the weapon
// mark's picture, drawn mirrored at 1300 units, begins at 1060 units (70.7
// pixels) and the arrow's ink reaches its left edge, so every pass of the
// outlined text, the shadow included, has to end before it.
TEST(Primitives, TheSpareLivesFigureEndsBeforeTheWeaponMark) {
  TestWorld t;
  for (int lives = 0; lives <= 9; ++lives) {
    SCOPED_TRACE(lives);
    std::fill(t->screen.back.pixels.begin(), t->screen.back.pixels.end(), 0u);
    DrawTextProc(*t, "x " + std::to_string(lives), Rgb(255, 255, 255), Rgb(0, 0, 255), 40, 380);
    int last = -1;
    for (int y = 370; y < 420; ++y) last = std::max(last, PaintedSpan(t->screen.back, y).second);
    EXPECT_GT(last, 50) << "the count is drawn";
    EXPECT_LT(last, 71);
  }
}

TEST(Primitives, TheFourDrawingModes) {
  TestWorld t;
  const struct {
    DrawMode mode;
    uint32_t expected;
  } cases[] = {{DrawMode::Copy, 0x0F0F0Fu},
               {DrawMode::MaskPen, 0xF0F0F0u & 0x0F0F0Fu},
               {DrawMode::MergeNotPen, 0xF0F0F0u},
               {DrawMode::MaskPenNot, 0x0F0F0Fu & ~0x3C3C3Cu}};
  for (const auto& c : cases) {
    SetBackColourProc(*t, c.mode == DrawMode::MaskPenNot ? 0x3C3C3Cu : c.mode == DrawMode::MergeNotPen ? 0x000000u : 0xF0F0F0u);
    SetDrawModeProc(*t, c.mode);
    FillBoxProc(*t, 0, 0, 150, 150, 0x0F0F0Fu);
    EXPECT_EQ(t->screen.back.At(5, 5), c.expected) << static_cast<int>(c.mode);
    ResetPenProc(*t);
  }
}

TEST(Primitives, ThickLineFromAPointToItselfIsARoundDot) {
  TestWorld t;
  SetBackColourProc(*t, 0);
  SetPenWidthProc(*t, 10);
  LineProc(*t, 1500, 1500, 1500, 1500, Rgb(255, 0, 0));
  EXPECT_EQ(t->screen.back.At(100, 100), Rgb(255, 0, 0));
  EXPECT_EQ(t->screen.back.At(104, 100), Rgb(255, 0, 0));
  EXPECT_EQ(t->screen.back.At(106, 100), 0u);
  EXPECT_EQ(t->screen.back.At(104, 104), 0u);  // the corner of the box is outside the disc
}
