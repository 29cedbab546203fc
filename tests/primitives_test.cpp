// The drawing primitives on a small back buffer.
#include "render/raster/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/png_codec.h"
#include "test_world.h"

namespace {

RgbaImage Solid(int w, int h, uint32_t argb) {
  return RgbaImage{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb)};
}

// A picture and its mask in stripes of every kind (opaque, see-through,
// blended), laid out by seed.
void StripedPicture(int w, int h, int seed, RgbaImage& image, RgbaImage& mask) {
  image = Solid(w, h, 0xFF000000u);
  mask = Solid(w, h, 0xFF000000u);
  for (int i = 0; i < w * h; ++i) {
    const uint32_t kinds[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF606060u, 0xFFFFFFFFu};
    mask.pixels[i] = kinds[(i / (3 + seed) + i / w) % 4];
    image.pixels[i] = mask.pixels[i] == 0xFFFFFFFFu ? 0xFF000000u : 0xFF000000u | (i * (0x030507u + seed));
  }
}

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

// Rows of the back buffer's column x that are not black.
std::pair<int, int> PaintedRows(const Surface& s, int x) {
  int first = -1, last = -1;
  for (int y = 0; y < s.height; ++y) {
    if (s.At(x, y) != 0) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

// A 10 x 7 picture with its mask: transparent, opaque and half-masked
// pixels side by side.
void SmallMaskedPicture(RgbaImage& image, RgbaImage& mask) {
  image = Solid(10, 7, 0xFF000000u);
  mask = Solid(10, 7, 0xFF000000u);
  for (int i = 0; i < 70; ++i) {
    mask.pixels[i] = (i % 3 == 0) ? 0xFFFFFFFFu : (i % 5 == 0 ? 0xFF7F7F7Fu : 0xFF000000u);
    image.pixels[i] = mask.pixels[i] == 0xFFFFFFFFu ? 0xFF000000u : 0xFF000000u | (i * 0x0A0B0Cu);
  }
}

// Fills the buffer with a pattern of colours (pixel i gets i * step) and
// returns what it holds.
std::vector<uint32_t> FillWithPattern(Surface& back, uint32_t step) {
  for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = static_cast<uint32_t>(i * step) & 0xFFFFFFu;
  return back.pixels;
}

}  // namespace

// A sprite spans x - 225 .. x + 255 units, mirrored x - 240 .. x + 240, 15
// units to a pixel; an edge on a half pixel rounds to the even pixel.
TEST(Primitives, PlainAndMirroredSpritesSitFifteenUnitsApart) {
  TestWorld t;
  const RgbaImage red = Solid(16, 16, 0xFFFF0000u);
  const struct {
    Single x, y;
    bool piclr;
    std::pair<int, int> columns, rows;
  } cases[] = {
      {3000, 3000, true, {185, 216}, {200, 231}},     {3000, 3000, false, {184, 215}, {200, 231}},
      {3007.5f, 3000, false, {184, 215}, {200, 231}},  // 184.5 .. 216.5 pixels
      {3022.5f, 3000, false, {186, 217}, {200, 231}},  // 185.5 .. 217.5
      {2992.5f, 3000, true, {184, 215}, {200, 231}},   // plain, 184.5 .. 216.5
      {3000, 3007.5f, false, {184, 215}, {200, 231}},  // rows 200.5 .. 232.5
      {3000, 3022.5f, false, {184, 215}, {202, 233}},  // rows 201.5 .. 233.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.piclr ? " plain" : " mirrored"));
    ClearBackBufferProc(*t);
    DrawPicProc(*t, red, c.x, c.y, c.piclr);
    EXPECT_EQ(PaintedSpan(t->screen.back, c.rows.first + 5), c.columns);
    EXPECT_EQ(PaintedRows(t->screen.back, c.columns.first + 5), c.rows);
  }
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

// Sprites are kept scaled per picture, size and facing: a picture drawn at
// two sizes and both facings, partly off screen, and then changed in place,
// shows each time what a world drawing it for the first time shows.
TEST(Primitives, KeptScaledSpritesShowWhatAFirstDrawShows) {
  RgbaImage picture = Solid(12, 10, 0x00000000u);
  for (int i = 0; i < 120; ++i) {
    if ((i % 12) * 2 + i / 12 < 18 && i % 5 != 3) picture.pixels[i] = 0xFF000000u | (i * 0x020305u);
  }
  const struct {
    Single x, y, size;  // size 0: the 480-unit sprite
    bool piclr;
  } draws[] = {{3000, 3000, 0, true},    {3000, 3000, 0, false},  {-200, 6400, 0, true},
               {2000, 1000, 900, false}, {7600, -300, 900, true}, {2000, 1000, 900, true}};
  auto draw = [&](World& w, const auto& d) {
    if (d.size == 0) {
      DrawPicProc(w, picture, d.x, d.y, d.piclr);
    } else {
      DrawPicProc2(w, picture, d.x, d.y, d.piclr, 0, 0, d.size, d.size);
    }
  };
  TestWorld kept;
  for (int change = 0; change < 2; ++change) {
    if (change == 1) {
      // In place: the same pixels, the same size, another picture.
      for (uint32_t& p : picture.pixels) p = p >= 0x80000000u ? 0x00000000u : 0xFF00FF00u;
    }
    for (const auto& d : draws) {
      SCOPED_TRACE(testing::Message() << change << " " << d.x << "," << d.y << " " << d.size << " " << d.piclr);
      TestWorld first;
      for (World* w : {&*kept, &*first}) {
        SetBackColourProc(*w, Rgb(7, 8, 9));
        draw(*w, d);
      }
      EXPECT_TRUE(kept->screen.back.pixels == first->screen.back.pixels);
    }
  }
}

// A sprite drawn at its own size copies exactly its opaque pixels, runs of
// every length from one pixel to more than the block moves cover, whole
// across and clipped at either edge.
TEST(Primitives, SpriteRunsOfEveryLengthCopyTheirPixels) {
  constexpr int kWidth = 48, kHeight = 42;
  RgbaImage picture = Solid(kWidth, kHeight, 0x00000000u);
  for (int r = 0; r < kHeight; ++r) {
    const int start = r % 5, length = r + 1;
    const int second = start + length + 1, secondLength = std::min(r * 3 % 9 + 1, kWidth - second);
    for (int c = start; c < start + length; ++c) picture.At(c, r) = 0xFF000000u | (r * 0x010203u + c * 0x030101u);
    for (int c = second; c < second + secondLength; ++c) picture.At(c, r) = 0xFF800000u | (c * 0x000507u);
  }
  for (const int left : {100, -10, kBackBufferWidth - 30}) {
    SCOPED_TRACE(left);
    TestWorld t;
    SetBackColourProc(*t, Rgb(7, 8, 9));
    std::vector<uint32_t> expected = t->screen.back.pixels;
    const int top = 50;
    for (int r = 0; r < kHeight; ++r) {
      for (int c = 0; c < kWidth; ++c) {
        const int x = left + c;
        if (picture.At(c, r) >= 0x80000000u && x >= 0 && x < kBackBufferWidth) {
          expected[static_cast<size_t>(top + r) * kBackBufferWidth + x] = picture.At(c, r) & 0xFFFFFFu;
        }
      }
    }
    DrawPicProc2(*t, picture, left * 15.0f, top * 15.0f, true, 0, 0, kWidth * 15.0f, kHeight * 15.0f);
    EXPECT_TRUE(t->screen.back.pixels == expected);
  }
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

// A masked copy read as runs, with the backdrop held back under it, leaves
// exactly what boxes painted first and the AND and XOR copy leave: opaque,
// transparent and partial mask values, copies of two pairs overlapping, a
// dot in a raster mode between them, a sprite between, a copy off the
// edges, a copy under a later clear, a copy over a clear or a band held
// back alone.
TEST(Primitives, HeldBackBackdropAndRunCopiesGiveTheDirectPixels) {
  RgbaImage image = Solid(12, 6, 0xFF000000u), mask = Solid(12, 6, 0xFF000000u);
  RgbaImage farImage = Solid(20, 9, 0xFF000000u), farMask = Solid(20, 9, 0xFF000000u);
  for (int i = 0; i < 72; ++i) {
    const uint32_t kinds[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF808080u, 0xFFFFFFFFu};
    mask.pixels[i] = kinds[(i / 3 + i / 12) % 4];
    image.pixels[i] = mask.pixels[i] == 0xFFFFFFFFu && i % 2 ? 0xFF000000u : 0xFF000000u | (i * 0x030507u);
  }
  for (int i = 0; i < 180; ++i) {
    const uint32_t kinds[3] = {0xFF000000u, 0xFFFFFFFFu, 0xFF3C3C3Cu};
    farMask.pixels[i] = kinds[(i / 4 + i / 20) % 3];
    farImage.pixels[i] = farMask.pixels[i] == 0xFFFFFFFFu ? 0xFF000000u : 0xFF000000u | (i * 0x070301u);
  }
  RgbaImage dither = Solid(40, 6, 0xFF000000u), ditherMask = Solid(40, 6, 0xFF000000u);
  for (int i = 0; i < 240; ++i) {
    const uint32_t kinds[3] = {0xFF000000u, 0xFFFFFFFFu, 0xFF5A5A5Au};
    ditherMask.pixels[i] = kinds[(i + i / 40) % 3];
    dither.pixels[i] = ditherMask.pixels[i] == 0xFFFFFFFFu ? 0xFF000000u : 0xFF000000u | (i * 0x010705u);
  }
  auto draw = [&](World& w, bool backdrop, Single x, Single y) {
    BuildMaskPairProc(w, 12, 6, image, mask, false, false, 0);
    BuildMaskPairProc(w, 20, 9, farImage, farMask, true, false, 2);
    SetBackColourProc(w, Rgb(9, 9, 9));
    if (backdrop) BeginBackdropProc(w);
    MaskBlitProc(w, x, y, 0, 0, 20, 9, 0, 0, 2);
    ClearBackBufferProc(w);
    for (int band = 0; band < 8; ++band)
      FillBoxProc(w, 0, band * 900.0f, 7770, band * 900.0f + 450, Rgb(band * 30, 0, 99));
    MaskBlitProc(w, x - 150, y + 45, 0, 0, 20, 9, 0, 0, 2);
    SetPenWidthProc(w, 9);
    SetDrawModeProc(w, DrawMode::MergeNotPen);
    LineProc(w, x + 60, y + 30, x + 60, y + 30, Rgb(255, 0, 0));
    ResetPenProc(w);
    MaskBlitProc(w, x, y, 0, 0, 12, 6, 0, 0, 0);
    MaskBlitProc(w, x + 90, y + 30, 0, 0, 20, 9, 0, 0, 2);
    FillBoxProc(w, 300, 300, 900, 900, Rgb(1, 2, 3));
    DrawPicProc(w, Solid(16, 16, 0xFFFF0000u), 600, 600, true);
    MaskBlitProc(w, x + 200, y + 100, 0, 0, 12, 6, 0, 0, 0);
    FillBoxProc(w, 0, 1500, 7770, 2100, Rgb(7, 70, 7));  // a band as wide as the screen alone under a copy
    MaskBlitProc(w, x - 60, y + 1500, 0, 0, 20, 9, 0, 0, 2);
    BuildMaskPairProc(w, 40, 6, dither, ditherMask, false, false, 0);  // many short spans a row
    MaskBlitProc(w, x, y + 600, 0, 0, 40, 6, 0, 0, 0);
    FillBoxProc(w, 0, 1500, 7770, 2100, Rgb(7, 70, 7));
    MaskBlitProc(w, x, 1950, 0, 0, 40, 6, 0, 0, 0);  // over the band's last rows and past it
    if (backdrop) EndBackdropProc(w);
  };
  for (const auto& [x, y] : {std::pair<Single, Single>{450, 300}, {-120, -60}, {7600, 6500}, {20000, 0}}) {
    TestWorld direct, held;
    draw(*direct, false, x, y);
    draw(*held, true, x, y);
    EXPECT_TRUE(direct->screen.back.pixels == held->screen.back.pixels) << x << "," << y;
  }
}

// A backdrop that comes back unchanged is laid back from the picture kept of
// it, on the tiles drawn over since: frame after frame the buffer holds what
// painting every backdrop whole gives, whatever was drawn over it, when the
// backdrop changes and comes back, and when its pair is filled anew; the
// other pair filled anew every frame leaves it kept.
TEST(Primitives, AKeptBackdropLaidBackGivesTheWholePaintedFrame) {
  RgbaImage image = Solid(40, 30, 0xFF000000u), mask = Solid(40, 30, 0xFF000000u);
  for (int i = 0; i < 1200; ++i) {
    mask.pixels[i] = (i / 7 + i / 40) % 3 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    image.pixels[i] = mask.pixels[i] == 0xFFFFFFFFu ? 0xFF000000u : 0xFF000000u | (i * 0x010307u);
  }
  RgbaImage other = image;
  for (uint32_t& p : other.pixels) p ^= p == 0xFF000000u ? 0 : 0x00FF00u;
  const RgbaImage sprite = Solid(16, 16, 0xFFFF0000u), opaqueMask = Solid(40, 30, 0xFF000000u);
  // A clear under the boxes: kept. Boxes alone leave rows uncovered, where
  // a frame keeps what the one before drew: never kept. An opaque copy with
  // no boxes: kept on its own box only; outside it the frames keep what the
  // ones before drew.
  enum Backdrop { kCleared, kBoxes, kOpaque };
  for (const Backdrop kind : {kCleared, kBoxes, kOpaque}) {
    auto frame = [&](World& w, int k) {
      // Frame 9 fills the pair from another picture; frames 5 and 6 change
      // the sky, or move the opaque copy.
      BuildMaskPairProc(w, 40, 30, k >= 9 ? other : image, kind == kOpaque ? opaqueMask : mask, false, false, 0);
      BeginBackdropProc(w);
      if (kind == kCleared) SetBackColourProc(w, Rgb(9, 9, k == 5 || k == 6 ? 50 : 9));
      for (int band = 0; kind != kOpaque && band < 4; ++band)
        FillBoxProc(w, 0, band * 1500.0f, 7770, band * 1500.0f + 700, Rgb(band * 40, 0, 99));
      MaskBlitProc(w, kind == kOpaque && (k == 5 || k == 6) ? 750 : 600, 450, 0, 0, 40, 30, 0, 0, 0);
      EndBackdropProc(w);
      // Over it, in places that move from frame to frame and reach the edges.
      DrawPicProc(w, sprite, static_cast<Single>(-200 + 900 * k), static_cast<Single>(6400 - 700 * k), true);
      FillBoxProc(w, static_cast<Single>(100 * k), 3000, static_cast<Single>(100 * k + 400), 3300, Rgb(0, 200, 0));
      SetDrawModeProc(w, DrawMode::MaskPen);
      FillBoxProc(w, 0, static_cast<Single>(600 * k), 7770, static_cast<Single>(600 * k + 300), Rgb(240, 120, 120));
      SetDrawModeProc(w, DrawMode::Copy);
      SetPenWidthProc(w, 1 + k % 4);
      LineProc(w, static_cast<Single>(7000 - 500 * k), 200, 7770, static_cast<Single>(900 * k), Rgb(255, 255, 0));
      ResetPenProc(w);
      if (k % 3 == 0) DrawTextProc(w, "SCENE " + std::to_string(k), Rgb(255, 255, 255), Rgb(0, 0, 0), 30 * k, 380);
      if (k == 2) MaskBlitProc(w, 6000, 5000, 0, 0, 40, 30, 0, 0, 0);  // a copy with no boxes under it
      BuildMaskPairProc(w, 20, 15, k % 2 == 0 ? other : image, mask, false, false, 2);
      MaskBlitProc(w, 3000, 4000, 0, 0, 20, 15, 0, 0, 2);
      if (k == 3) {  // a held-back box painted with no copy to hide it
        BeginBackdropProc(w);
        FillBoxProc(w, 4000, 1000, 4600, 1300, Rgb(0, 0, 255));
        EndBackdropProc(w);
      }
      FillBoxProc(w, 7670, 0, 7770, 6645, Rgb(0, 0, 0));
    };
    TestWorld kept, whole;
    for (int k = 0; k < 12; ++k) {
      frame(*kept, k);
      whole->screen.backdrop = {};  // painted whole every time
      frame(*whole, k);
      ASSERT_TRUE(kept->screen.back.pixels == whole->screen.back.pixels) << "frame " << k << " backdrop " << kind;
    }
    EXPECT_EQ(kept->screen.backdrop.kept, kind != kBoxes);
  }
}

// A backdrop of several steps (a clear, a far copy, a dot drawn in a raster
// mode, a near copy) is kept whole while it comes as last time and laid
// back in place of them all. Frame after frame the buffer holds what
// painting every step gives, when a later step changes, when the steps are
// cut short, when something else comes between them, when one more comes,
// when the camera moves and when a pair is filled anew between two steps.
TEST(Primitives, AKeptChainOfBackdropStepsLaidBackGivesTheWholePaintedFrame) {
  RgbaImage farImage, farMask, nearImage, nearMask, otherImage, otherMask;
  StripedPicture(60, 40, 0, farImage, farMask);
  StripedPicture(50, 30, 2, nearImage, nearMask);
  StripedPicture(50, 30, 5, otherImage, otherMask);
  const RgbaImage sprite = Solid(16, 16, 0xFF00FFFFu);
  enum Change { kSame, kDotColour, kNearMoved, kCut, kSpriteBetween, kExtraLine, kRefill };
  const struct {
    int camera;
    Change change;
    bool kept;  // the picture is kept after the frame
  } frames[] = {
      {0, kSame, false},          {0, kSame, true},  {0, kSame, true},       {0, kDotColour, false},
      {0, kSame, false},          {0, kSame, true},  {0, kNearMoved, false}, {0, kSame, false},
      {0, kSame, true},           {0, kCut, false},  {0, kSame, false},      {0, kSame, true},
      {0, kSpriteBetween, false}, {0, kSame, false}, {0, kSame, true},       {0, kExtraLine, false},
      {0, kSame, false},          {0, kSame, true},  {1, kSame, false},      {2, kSame, false},
      {2, kSame, true},           {2, kSame, true},  {2, kRefill, false},    {2, kSame, false},
      {2, kSame, true},           {2, kSame, true},
  };
  auto frame = [&](World& w, int k, bool held) {
    const auto& f = frames[k];
    BuildMaskPairProc(w, 60, 40, farImage, farMask, false, false, 2);
    BuildMaskPairProc(w, 50, 30, nearImage, nearMask, false, false, 0);
    if (held) BeginBackdropProc(w);
    SetBackColourProc(w, Rgb(240, 60, 60));
    const Single cx = static_cast<Single>(-400 * f.camera), cy = static_cast<Single>(150 * f.camera);
    MaskBlitProc(w, 300 + cx * 3 / 4, 200 + cy / 2, 0, 0, 60, 40, 0, 0, 2);
    if (f.change == kRefill) BuildMaskPairProc(w, 50, 30, otherImage, otherMask, false, false, 0);
    SetPenWidthProc(w, 30);
    SetDrawModeProc(w, DrawMode::MergeNotPen);
    LineProc(w, 1500 + cx / 4, 1200, 1500 + cx / 4, 1200, f.change == kDotColour ? Rgb(0, 255, 0) : Rgb(255, 0, 0));
    ResetPenProc(w);
    if (f.change == kSpriteBetween) DrawPicProc(w, sprite, 1400, 1100, true);
    if (f.change != kCut)
      MaskBlitProc(w, 900 + cx + (f.change == kNearMoved ? 150 : 0), 800 + cy, 0, 0, 50, 30, 0, 0, 0);
    if (f.change == kExtraLine) LineProc(w, 0, 0, 7770, 6645, Rgb(255, 255, 0));
    if (held) EndBackdropProc(w);
    // Over it, in places that move from frame to frame.
    DrawPicProc(w, sprite, static_cast<Single>(-200 + 300 * k), static_cast<Single>(6400 - 250 * k), true);
    SetDrawModeProc(w, DrawMode::MaskPen);
    FillBoxProc(w, 0, static_cast<Single>(250 * k), 7700, static_cast<Single>(250 * k + 300), Rgb(240, 120, 120));
    ResetPenProc(w);
    if (k % 4 == 1) DrawTextProc(w, "SCENE " + std::to_string(k), Rgb(255, 255, 255), Rgb(0, 0, 0), 20 * k, 300);
  };
  TestWorld kept, whole;
  for (int k = 0; k < static_cast<int>(std::size(frames)); ++k) {
    frame(*kept, k, true);
    whole->screen.backdrop = {};  // painted whole every time, step by step
    frame(*whole, k, false);
    ASSERT_TRUE(kept->screen.back.pixels == whole->screen.back.pixels) << "frame " << k;
    EXPECT_EQ(kept->screen.backdrop.kept, frames[k].kept) << "frame " << k;
  }
}

// A darkening box (screen AND pen) after the sprites over a kept backdrop is
// kept with it: the next frame darkens only the tiles drawn on since, lays
// the picture back where a drawing comes over a darkened tile, and puts the
// darkened picture back under thin lines drawn after the box. Frame after
// frame the buffer holds what painting and darkening every frame whole
// gives: when the box comes again, stops coming, changes its colour or its
// place, comes twice, when the sky changes, when the camera moves by small
// and large steps both ways, when the backdrop's steps change and when another
// backdrop is painted over it; and when the sky flashes and back again, kept
// in turns with the other sky (with and without the box before the flash, a
// pen changed with it, while the camera moves, after the near picture was
// filled anew with others, and when a third sky comes).
TEST(Primitives, AKeptDarkeningOverAKeptBackdropGivesTheWholeDarkenedFrame) {
  RgbaImage farImage, farMask, nearImage, nearMask, otherImage, otherMask, thirdImage, thirdMask;
  StripedPicture(300, 240, 0, farImage, farMask);
  StripedPicture(280, 230, 2, nearImage, nearMask);
  StripedPicture(280, 230, 5, otherImage, otherMask);
  StripedPicture(280, 230, 7, thirdImage, thirdMask);
  const RgbaImage sprite = Solid(16, 16, 0xFF00FFFFu), glow = Solid(16, 16, 0xFFFFFF00u);
  enum Change {
    kSame,
    kNoBox,
    kOtherPen,
    kOtherBox,
    kTwoBoxes,
    kSky,
    kDotColour,
    kSpriteOverStain,
    kSecondBackdrop,
    kSkyNoBox,
    kSkyOtherPen,
    kSkyOtherNear,
    kThirdNear,
    kThirdSky,
  };
  const struct {
    int camera;
    Change change;
  } frames[] = {
      {0, kSame},
      {0, kSame},
      {0, kSame},
      {0, kSame},
      {0, kNoBox},
      {0, kSame},
      {0, kSame},
      {0, kSame},
      {0, kOtherPen},
      {0, kSame},
      {0, kSame},
      {0, kOtherBox},
      {0, kSame},
      {0, kSame},
      {0, kSame},
      {0, kTwoBoxes},
      {0, kSame},
      {0, kSame},
      {0, kSky},
      {0, kSame},
      {0, kSame},
      {0, kSame},
      {0, kDotColour},
      {0, kSame},
      {0, kSame},
      {0, kSame},
      {0, kSpriteOverStain},
      {0, kSame},
      {0, kSecondBackdrop},
      {0, kSame},
      {0, kSame},
      {0, kSame},
      {1, kSame},
      {2, kSame},
      {-6, kSame},
      {-6, kSame},
      {-6, kSame},
      {-5, kSame},
      {-5, kSame},
      {-5, kSame},
      {9, kSame},
      {9, kSame},
      {9, kSame},
      {9, kNoBox},
      {9, kSame},
      {9, kSky},
      {9, kSky},
      {9, kSky},
      {9, kSame},
      {9, kSky},
      {9, kSame},
      {9, kSame},
      {9, kSkyNoBox},
      {9, kSame},
      {9, kNoBox},
      {9, kSky},
      {9, kSame},
      {9, kSkyOtherPen},
      {9, kSame},
      {9, kSky},
      {8, kSame},
      {7, kSky},
      {7, kSame},
      {7, kSame},
      {7, kSky},
      {7, kSky},
      {7, kSame},
      {7, kSkyOtherNear},
      {7, kThirdNear},
      {7, kSame},
      {7, kSky},
      {7, kSame},
      {7, kSame},
      {7, kSame},
      {7, kSky},
      {7, kSame},
      {7, kSame},
      {7, kSky},
      {7, kSky},
      {7, kSkyOtherNear},
      {7, kThirdNear},
      {7, kSame},
      {7, kSame},
      {7, kSky},
      {7, kSky},
      {7, kThirdSky},
      {7, kSame},
      {7, kSame},
  };
  auto frame = [&](World& w, int k) {
    const auto& f = frames[k];
    const bool sky = f.change == kSky || f.change == kSkyNoBox || f.change == kSkyOtherPen || f.change == kSkyOtherNear;
    BuildMaskPairProc(w, 300, 240, farImage, farMask, false, false, 2);
    if (f.change == kSkyOtherNear) {
      BuildMaskPairProc(w, 280, 230, otherImage, otherMask, false, false, 0);
    } else if (f.change == kThirdNear) {
      BuildMaskPairProc(w, 280, 230, thirdImage, thirdMask, false, false, 0);
    } else {
      BuildMaskPairProc(w, 280, 230, nearImage, nearMask, false, false, 0);
    }
    BeginBackdropProc(w);
    SetBackColourProc(w, f.change == kThirdSky ? Rgb(0, 0, 96) : sky ? Rgb(127, 159, 255) : Rgb(240, 60, 60));
    const Single cx = static_cast<Single>(-400 * f.camera), cy = static_cast<Single>(150 * f.camera);
    MaskBlitProc(w, -300 + cx * 3 / 4, -200 + cy / 2, 0, 0, 300, 240, 0, 0, 2);
    SetPenWidthProc(w, 30);
    SetDrawModeProc(w, DrawMode::MergeNotPen);
    LineProc(w, 1500 + cx / 4, 1200, 1500 + cx / 4, 1200, f.change == kDotColour ? Rgb(0, 255, 0) : Rgb(255, 0, 0));
    ResetPenProc(w);
    MaskBlitProc(w, -600 + cx, 800 + cy, 0, 0, 280, 230, 0, 0, 0);
    EndBackdropProc(w);
    if (f.change == kSecondBackdrop) {  // painted over the first one
      BeginBackdropProc(w);
      SetBackColourProc(w, Rgb(0, 0, 96));
      MaskBlitProc(w, 300, 100, 0, 0, 280, 230, 0, 0, 0);
      EndBackdropProc(w);
    }
    // Sprites and a text (which blends with what lies under it) before the
    // box, in places that move from frame to frame and reach the edges.
    DrawPicProc(w, sprite, static_cast<Single>(-200 + 300 * k), static_cast<Single>(6400 - 250 * k), true);
    DrawPicProc(w, sprite, static_cast<Single>(3000 + 100 * (k % 5)), 2000, true);
    if (k % 3 == 1) DrawTextProc(w, "SCENE " + std::to_string(k), Rgb(255, 255, 255), Rgb(0, 0, 0), 10 * k, 200);
    SetDrawModeProc(w, DrawMode::MaskPen);
    if (f.change != kNoBox && f.change != kSkyNoBox) {
      const Single right = f.change == kOtherBox ? 6000 : 7700;
      const bool otherPen = f.change == kOtherPen || f.change == kSkyOtherPen;
      FillBoxProc(w, 0, 0, right, 6300, otherPen ? Rgb(120, 240, 120) : Rgb(240, 120, 120));
    }
    if (f.change == kTwoBoxes) FillBoxProc(w, 1000, 1000, 3000, 3000, Rgb(200, 200, 200));
    // Thin streaks after it, some crossing the screen, and a thick one.
    for (int i = 0; i < 4; ++i) {
      const Single x = static_cast<Single>(700 * i + 450 * (k % 7));
      LineProc(w, x, 200, x - 300 + 40 * k, 6000, Rgb(159, 0, 159));
    }
    LineProc(w, -500, 3000, 8000, 3100 + 20 * k, Rgb(159, 0, 159));
    SetPenWidthProc(w, 9);
    LineProc(w, 4000, 500, 4300 + 30 * k, 3500, Rgb(159, 0, 159));
    ResetPenProc(w);
    // Drawn over the darkened frame, one of them across the box's edges.
    DrawPicProc(w, glow, static_cast<Single>(6000 - 200 * k), 4000, true);
    DrawPicProc(w, glow, 7500, 6150, true);
    if (f.change == kSpriteOverStain) DrawPicProc(w, glow, 700, 3000, true);
    if (k % 4 == 2) DrawTextProc(w, "HIT " + std::to_string(k), Rgb(255, 255, 0), Rgb(0, 0, 0), 300, 20 * k % 400);
    SettleBackdropProc(w);  // as the frame is shown
  };
  TestWorld kept, whole;
  int spareKept = 0;  // frames that set a kept sky aside
  for (int k = 0; k < static_cast<int>(std::size(frames)); ++k) {
    frame(*kept, k);
    whole->screen.backdrop = {};  // painted and darkened whole every time
    whole->screen.spareBackdrop = {};
    frame(*whole, k);
    ASSERT_TRUE(kept->screen.back.pixels == whole->screen.back.pixels) << "frame " << k;
    spareKept += kept->screen.spareBackdrop.kept ? 1 : 0;
  }
  EXPECT_GT(spareKept, 10);
  // The frames were darkened over a kept backdrop, not all painted whole.
  EXPECT_TRUE(kept->screen.backdrop.kept);
  EXPECT_FALSE(kept->screen.backdrop.dark.bands.empty());
}

// A filled pair copied through its mask shows, on every pixel, the screen
// ANDed with the mask buffer and XORed with the image buffer, whether the
// pair enlarges, shrinks or mirrors its pictures.
TEST(Primitives, MaskedCopyOfAFilledPairIsTheAndAndXorOfItsBuffers) {
  RgbaImage image = Solid(23, 11, 0xFF000000u), mask = Solid(23, 11, 0xFF000000u);
  for (int i = 0; i < 253; ++i) {
    const uint32_t kinds[5] = {0xFF000000u, 0xFFFFFFFFu, 0xFF808080u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    mask.pixels[i] = kinds[(i * 7 / 5 + i / 23) % 5];
    image.pixels[i] = mask.pixels[i] == 0xFFFFFFFFu && i % 3 ? 0xFF000000u : 0xFF000000u | (i * 0x050301u);
  }
  const struct {
    Single w, h;
    bool flipX, flipY;
  } cases[] = {{23, 11, false, false}, {40.5f, 17.3f, true, false}, {9, 30, false, true}, {5.5f, 4, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.flipX << c.flipY);
    TestWorld t;
    for (size_t i = 0; i < t->screen.back.pixels.size(); ++i)
      t->screen.back.pixels[i] = static_cast<uint32_t>(i * 0x010203u) & 0xFFFFFFu;
    const std::vector<uint32_t> before = t->screen.back.pixels;
    BuildMaskPairProc(*t, c.w, c.h, image, mask, c.flipX, c.flipY, 0);
    MaskBlitProc(*t, 300, 150, 0, 0, c.w, c.h, 0, 0, 0);
    const Surface &m = t->screen.picture1[0], &p = t->screen.picture1[1], &back = t->screen.back;
    int wrong = 0;
    for (int y = 0; y < back.height; ++y) {
      for (int x = 0; x < back.width; ++x) {
        const int sx = x - 20, sy = y - 10;
        uint32_t expected = before[static_cast<size_t>(y) * back.width + x];
        if (sx >= 0 && sy >= 0 && sx < std::min(m.width, RoundHalfEven(2.0 * c.w)) &&
            sy < std::min(m.height, RoundHalfEven(2.0 * c.h))) {
          expected = (expected & m.At(sx, sy)) ^ p.At(sx, sy);
        }
        wrong += back.At(x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The growing title picture scaled straight into the screen shows what
// filling a pair with it and copying the whole pair shows.
TEST(Primitives, ScaledMaskedCopyMatchesAFilledPairCopied) {
  RgbaImage image, mask;
  SmallMaskedPicture(image, mask);
  const struct {
    Single w, h, x, y;
    bool flipX, flipY;
  } cases[] = {{40.5f, 29.3f, 0, 356.8f, true, false},
               {317, 298, 0, 320, true, false},
               {13, 9, -200, -95, false, true},
               {60, 33, 7000, 6000, true, true},
               {7, 5, 150, 150, false, false},
               // Exactly twice the picture's size across: whole, cut on an
               // odd column at the left, cut at the right.
               {10, 7, 30, 45, false, false},
               {10, 7, -15, 30, false, true},
               {10, 7, 7545, 15, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " at " << c.x);
    TestWorld viaPair, direct, held;
    for (World* w : {&*viaPair, &*direct}) SetBackColourProc(*w, Rgb(50, 100, 150));
    BuildMaskPairProc(*viaPair, c.w, c.h, image, mask, c.flipX, c.flipY, 0);
    MaskBlitProc(*viaPair, c.x, c.y, 0, 0, c.w, c.h, 0, 0, 0);
    MaskBlitScaledProc(*direct, c.w, c.h, image, mask, c.flipX, c.flipY, c.x, c.y);
    EXPECT_TRUE(viaPair->screen.back.pixels == direct->screen.back.pixels);
    // With the clear and a box held back, painted around the picture.
    for (World* w : {&*direct, &*held}) {
      if (w == &*held) BeginBackdropProc(*w);
      SetBackColourProc(*w, Rgb(5, 10, 15));
      FillBoxProc(*w, 0, 1000, 7770, 1900, Rgb(200, 0, 100));
      MaskBlitScaledProc(*w, c.w, c.h, image, mask, c.flipX, c.flipY, c.x, c.y);
      if (w == &*held) EndBackdropProc(*w);
    }
    EXPECT_TRUE(held->screen.back.pixels == direct->screen.back.pixels);
  }
}

// A picture enlarged exactly twice over a screen already drawn (nothing held
// back): the two rows of each picture row laid together show what the pair
// copied shows, wherever the pairs start and wherever the screen cuts them.
TEST(Primitives, DoubledPictureOverADrawnScreenMatchesAFilledPairCopied) {
  RgbaImage image, mask;
  SmallMaskedPicture(image, mask);
  const struct {
    Single h, x, y;
    bool flipY;
  } cases[] = {
      {7, 30, 45, false},      // whole, pairs from an odd screen row
      {7, 45, 60, false},      // an odd column at the left, pairs from an even row
      {7, -15, -15, false},    // cut on an odd column and row: the top row is a pair's second
      {7, -30, -30, false},    // cut on an even column and row
      {7, 7545, 6465, false},  // cut at the right and at the bottom, inside a pair
      {7, 7530, 6450, false},  // cut at the right and bottom between pairs
      {7, 30, 45, true},       // upside down
      {9, 30, 45, false},      // taller: picture rows shown twice and three times
      {9, -15, 6435, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " at " << c.x << ", " << c.y << (c.flipY ? " flipped" : ""));
    TestWorld viaPair, direct;
    for (World* w : {&*viaPair, &*direct}) {
      std::vector<uint32_t>& pixels = w->screen.back.pixels;
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (static_cast<uint32_t>(i) * 0x9E3779B1u) & 0xFFFFFFu;
    }
    BuildMaskPairProc(*viaPair, 10, c.h, image, mask, false, c.flipY, 0);
    MaskBlitProc(*viaPair, c.x, c.y, 0, 0, 10, c.h, 0, 0, 0);
    MaskBlitScaledProc(*direct, 10, c.h, image, mask, false, c.flipY, c.x, c.y);
    EXPECT_TRUE(viaPair->screen.back.pixels == direct->screen.back.pixels);
  }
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

// The glyph blend works its channels side by side in one word: every
// coverage and every pair of channel values gives the per-channel quotient,
// in each of the three channels, with the other two channels busy.
TEST(Primitives, GlyphBlendIsTheRoundedDownMixOfEachChannel) {
  int wrong = 0;
  for (uint32_t a = 1; a <= 255; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      for (uint32_t d = 0; d < 256; ++d) {
        const uint32_t mix = (c * a + d * (255 - a)) / 255;
        const uint32_t e = 255 - c, f = 255 - d, other = (e * a + f * (255 - a)) / 255;
        wrong += BlendGlyphPixel((d << 16) | (f << 8) | f, (c << 16) | (e << 8) | e, a) !=
                 ((mix << 16) | (other << 8) | other);
        wrong += BlendGlyphPixel((f << 16) | (d << 8) | f, (e << 16) | (c << 8) | e, a) !=
                 ((other << 16) | (mix << 8) | other);
        wrong += BlendGlyphPixel(0xFF000000u | (f << 16) | (f << 8) | d, (e << 16) | (e << 8) | c, a) !=
                 ((other << 16) | (other << 8) | mix);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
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
  EXPECT_EQ(AnsiLength("ｱｲ"), 2);  // half-width kana are single bytes
  EXPECT_EQ(t->screen.textColour, Rgb(255, 255, 255));
}

// A text composed ahead is still held after more texts than the cache holds
// went through it, and draws what the same text composed when drawn draws.
TEST(Primitives, AKeptTextOutlivesTheCacheAndDrawsAsAFreshOne) {
  TestWorld kept, fresh;
  KeepTextProc(*kept, "HELD 12 ", Rgb(255, 0, 255), Rgb(0, 0, 0), 150, 170);
  for (int i = 0; i < 100; ++i) DrawTextProc(*kept, "SCORE " + std::to_string(i), Rgb(255, 255, 255), 0, 10, 20);
  auto held = [&] {
    for (const TextPicture& p : kept->screen.textPictures) {
      if (p.text == "HELD 12 ") return p.kept;
    }
    return false;
  };
  EXPECT_TRUE(held());
  for (TestWorld* t : {&kept, &fresh}) {
    Surface& back = (*t)->screen.back;
    for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = static_cast<uint32_t>(i * 0x9E3779B1u) & 0xFFFFFFu;
    DrawTextProc(**t, "HELD 12 ", Rgb(255, 0, 255), Rgb(0, 0, 0), 150, 170);
  }
  EXPECT_TRUE(kept->screen.back.pixels == fresh->screen.back.pixels);
  EXPECT_TRUE(held());
}

// An outlined text is composed once and then drawn from its cached picture:
// both give exactly what its three passes drawn one over another give, over
// any background, also where the text is clipped at the buffer's edges.
TEST(Primitives, OutlinedTextFromItsCachedPictureMatchesThreeDirectPasses) {
  TestWorld t;
  Surface& back = t->screen.back;
  auto paint = [&](int seed) {
    for (size_t i = 0; i < back.pixels.size(); ++i)
      back.pixels[i] = static_cast<uint32_t>((i * 2654435761u + seed) & 0xFFFFFFu);
  };
  const struct {
    const char* text;
    Single left, top;
  } cases[] = {{"SCENE CLEAR BONUS ", 130, 100},
               {"宝玉取得", -3, -2},
               {"x 3 / 12 ", 480, 430},
               {"AVAWAV", 0, 0},
               {"GAME OVER ", 180, 180},
               {"1UP ", 20, 0},
               {"HI SCORE ", 190, 0},
               {"      1200", 10, 20},
               {"x 3", 40, 380},
               {"1000 x 3 = 3000 ", 175, 170},
               {"x 3 / 12", 235, 140}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const uint32_t colour = Rgb(255, 255, 0), shadow = Rgb(0, 0, 255);
    paint(1);
    Surface direct = back;
    const int n = AnsiLength(c.text);
    const std::pair<uint32_t, double> passes[3] = {{shadow, 2.0}, {Rgb(0, 255, 255), -1.0}, {colour, 0.0}};
    auto drawDirect = [&](Surface& target) {
      for (const auto& [passColour, d] : passes) {
        const int l = RoundHalfEven(c.left + d), top = RoundHalfEven(c.top + d);
        t.platform->DrawGlyphs(target, c.text, l, top, RoundHalfEven(l + n * 25.0 * 18.0 / 32.0),
                               RoundHalfEven(top + 18.0 / 32.0 * 50.0), passColour, TextFace::kPlay);
      }
    };
    drawDirect(direct);
    DrawTextProc(*t, c.text, colour, shadow, c.left, c.top);  // composed
    EXPECT_TRUE(back.pixels == direct.pixels);
    // Cached, over another screen, over that screen again, then over it
    // with every third pixel changed.
    for (const int seed : {7, 7, -7}) {
      paint(seed < 0 ? -seed : seed);
      if (seed < 0) {
        for (size_t i = 0; i < back.pixels.size(); i += 3) back.pixels[i] ^= 0x010101u;
      }
      direct = back;
      drawDirect(direct);
      DrawTextProc(*t, c.text, colour, shadow, c.left, c.top);
      EXPECT_TRUE(back.pixels == direct.pixels) << seed;
    }
  }
}

// A text laid again where one screen pixel under it changed, for each pixel
// of its box in turn: the blended pixel over it is blended again wherever it
// lies among the blends worked together (and among the few left over), and
// the text shows what drawing it directly shows.
TEST(Primitives, ATextLaidOverOneChangedPixelShowsWhatDrawingItDirectlyShows) {
  TestWorld t;
  Surface& back = t->screen.back;
  for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFFu);
  const std::vector<uint32_t> screen = back.pixels;
  Surface direct = back;
  const uint32_t colour = Rgb(255, 255, 0), shadow = Rgb(0, 0, 255);
  for (const char* text : {"1UP ", "x 3", "HI SCORE "}) {
    SCOPED_TRACE(text);
    const Single left = 40, top = 200;
    const std::array<int, 4> box = TextInkBoxProc(*t, text, colour, shadow, left, top);
    const int n = AnsiLength(text);
    const std::pair<uint32_t, double> passes[3] = {{shadow, 2.0}, {Rgb(0, 255, 255), -1.0}, {colour, 0.0}};
    DrawTextProc(*t, text, colour, shadow, left, top);
    // Only the text's rows change: they alone are set back and compared.
    const auto from = static_cast<std::ptrdiff_t>(box[1]) * back.width;
    const auto to = static_cast<std::ptrdiff_t>(box[3] + 1) * back.width;
    int wrong = 0;
    for (int y = box[1]; y <= box[3]; ++y) {
      for (int x = box[0]; x <= box[2] && wrong < 3; ++x) {
        std::copy(screen.begin() + from, screen.begin() + to, back.pixels.begin() + from);
        back.At(x, y) ^= 0x5A3C96u;
        std::copy(back.pixels.begin() + from, back.pixels.begin() + to, direct.pixels.begin() + from);
        for (const auto& [passColour, d] : passes) {
          const int l = RoundHalfEven(left + d), u = RoundHalfEven(top + d);
          t.platform->DrawGlyphs(direct, text, l, u, RoundHalfEven(l + n * 25.0 * 18.0 / 32.0),
                                 RoundHalfEven(u + 18.0 / 32.0 * 50.0), passColour, TextFace::kPlay);
        }
        DrawTextProc(*t, text, colour, shadow, left, top);
        if (!std::equal(back.pixels.begin() + from, back.pixels.begin() + to, direct.pixels.begin() + from)) {
          ++wrong;
          ADD_FAILURE() << "changed pixel " << x << ", " << y;
        }
      }
    }
  }
}

// A text of several words is laid from its words' own pictures where the
// words lie apart, moved along the row from where each was first composed,
// and composed whole where they would not: cut off by an edge, or a single
// word. Either way it shows what the three passes drawn directly show.
TEST(Primitives, ATextOfWordsApartIsLaidFromItsWordsAndShowsTheSamePixels) {
  TestWorld t;
  Surface& back = t->screen.back;
  KeepTextWordsProc(*t, "1000 x 0 = 0 ", Rgb(255, 255, 0), 0, 175, 170);
  const struct {
    const char* text;
    Single left, top;
    bool whole;  // composed whole, not laid from its words
  } cases[] = {
      {"1000 x 3 = 3000 ", 175, 170, false},
      {"1000 x 12 = 12000 ", 175, 170, false},
      {"1000 x 12 = 12000 ", 20, 170, false},   // the same words further left
      {"1000 x 12 = 12000 ", 240, 170, false},  // and further right
      {"  12  x  3 ", 60, 300, false},
      {"SCORE", 60, 300, true},
      {"AB  CD", 0, 40, true},    // the outline reaches past the left edge
      {"AB  CD", 470, 40, true},  // the last word reaches the right edge
      {"AB  CD", 400, 40, false},
      {"AB CD", 200, 40, false},
      {"W W", 200, 40, true},  // the last W reaches past the text's own right edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.left));
    for (size_t i = 0; i < back.pixels.size(); ++i)
      back.pixels[i] = static_cast<uint32_t>((i * 2654435761u + 5) & 0xFFFFFFu);
    Surface direct = back;
    const int n = AnsiLength(c.text);
    const std::pair<uint32_t, double> passes[3] = {{0, 2.0}, {Rgb(0, 255, 255), -1.0}, {Rgb(255, 255, 0), 0.0}};
    for (const auto& [passColour, d] : passes) {
      const int l = RoundHalfEven(c.left + d), top = RoundHalfEven(c.top + d);
      t.platform->DrawGlyphs(direct, c.text, l, top, RoundHalfEven(l + n * 25.0 * 18.0 / 32.0),
                             RoundHalfEven(top + 18.0 / 32.0 * 50.0), passColour, TextFace::kPlay);
    }
    DrawTextProc(*t, c.text, Rgb(255, 255, 0), 0, c.left, c.top);
    EXPECT_TRUE(back.pixels == direct.pixels);
    const bool whole = std::any_of(t->screen.textPictures.begin(), t->screen.textPictures.end(),
                                   [&](const TextPicture& p) { return p.text == c.text && p.leftPx == c.left; });
    EXPECT_EQ(whole, c.whole);
  }
  // The kept words stay however many other words come and go.
  for (int i = 0; i < 200; ++i) {
    const std::string number = std::to_string(i);
    std::string other = "W";
    other.append(number).append(" ").append(number);
    DrawTextProc(*t, other, 0, 0, 40, 60);
  }
  for (const char* word : {"1000", "x", "="}) {
    EXPECT_TRUE(std::any_of(t->screen.textPieces.begin(), t->screen.textPieces.end(), [&](const TextPiece& p) {
      return p.word == word && p.kept;
    })) << word;
  }
}

// One outlined text as the game draws it ("READY! " after a lost life), cut
// out of the back buffer and compared pixel for pixel with its picture: the
// shadow two pixels down and right, the cyan outline one up and left. On a
// difference the picture drawn is written beside the expected one.
TEST(Primitives, AnOutlinedTextMatchesItsPicture) {
  const std::string expectedPath = ZK_SOURCE_DIR "/tests/golden/outlined-text.png";
  const std::string actualPath = ZK_SOURCE_DIR "/tests/golden/outlined-text.actual.png";
  TestWorld t;
  SetBackColourProc(*t, Rgb(79, 79, 79));
  ClearBackBufferProc(*t);
  DrawTextProc(*t, "READY! ", Rgb(255, 0, 255), Rgb(0, 0, 0), 220, 180);
  constexpr int kLeft = 210, kTop = 172, kWidth = 120, kHeight = 44;
  RgbaImage actual{kWidth, kHeight, std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) actual.At(x, y) = 0xFF000000u | t->screen.back.At(kLeft + x, kTop + y);
  }
  const std::string bytes = ReadAll(expectedPath);
  const auto expected = DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const bool same = expected.has_value() && expected->width == kWidth && expected->height == kHeight &&
                    expected->pixels == actual.pixels;
  if (!same) {
    const std::vector<uint8_t> png = EncodePng(actual, false);
    WriteAll(actualPath, std::string(png.begin(), png.end()));
  }
  EXPECT_TRUE(same) << "the text drawn differs from " << expectedPath << "; it is written to " << actualPath;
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

// The font library is held by every glyph cache: text still draws after the
// platform made first is gone.
TEST(Primitives, TextStillDrawsWhenTheFirstPlatformIsGone) {
  auto first = std::make_unique<TestWorld>();
  TestWorld second;
  first.reset();
  ClearBackBufferProc(*second);
  DrawTextProc(*second, "ABC", Rgb(255, 255, 255), 0, 10, 10);
  EXPECT_NE(PaintedSpan(second->screen.back, 20).first, -1);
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
    SetBackColourProc(*t, c.mode == DrawMode::MaskPenNot    ? 0x3C3C3Cu
                          : c.mode == DrawMode::MergeNotPen ? 0x000000u
                                                            : 0xF0F0F0u);
    SetDrawModeProc(*t, c.mode);
    FillBoxProc(*t, 0, 0, 150, 150, 0x0F0F0Fu);
    EXPECT_EQ(t->screen.back.At(5, 5), c.expected) << static_cast<int>(c.mode);
    ResetPenProc(*t);
  }
}

// A darkening box ANDs its pen into exactly the pixels of its box, clipped
// to the buffer, whatever its width (its rows are darkened many pixels a
// step, with what is left over done one by one) and its place.
TEST(Primitives, ADarkeningBoxAndsExactlyThePixelsOfItsBox) {
  const struct {
    int x0, y0, x1, y1;  // pixels, inclusive
  } boxes[] = {{0, 0, 517, 442}, {0, 0, 513, 420}, {3, 5, 3, 5},         {1, 2, 7, 9},
               {9, 40, 26, 41},  {-20, -9, 30, 4}, {500, 430, 600, 500}, {17, 100, 450, 101}};
  for (const auto& b : boxes) {
    TestWorld t;
    Surface& back = t->screen.back;
    const std::vector<uint32_t> before = FillWithPattern(back, 0x9E3779B1u);
    const uint32_t pen = Rgb(240, 120, 96);
    SetDrawModeProc(*t, DrawMode::MaskPen);
    FillBoxProc(*t, static_cast<Single>(15 * b.x0), static_cast<Single>(15 * b.y0), static_cast<Single>(15 * b.x1),
                static_cast<Single>(15 * b.y1), pen);
    for (int y = 0; y < back.height; ++y) {
      for (int x = 0; x < back.width; ++x) {
        const size_t at = static_cast<size_t>(y) * back.width + x;
        const bool in = x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
        ASSERT_EQ(back.pixels[at], in ? before[at] & pen : before[at])
            << x << "," << y << " box " << b.x0 << "," << b.y0;
      }
    }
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

// A thick line covers every pixel whose centre lies within half the pen
// width of the segment between its end pixels' centres: checked pixel by
// pixel in integers for pens 2 to 5 and wider ones, steep, shallow, straight
// and diagonal lines, lines running off every edge and far beyond, in a mode
// that reads the screen.
TEST(Primitives, ThickLinesCoverThePixelsWithinHalfThePenOfTheSegment) {
  const struct {
    int ax, ay, bx, by;
  } lines[] = {{40, 30, 200, 90},    {100, 20, 130, 400},  {10, 200, 500, 200},     {250, -40, 250, 480},
               {-30, 100, 80, -20},  {490, 420, 560, 470}, {-3000, 50, 3000, 300},  {260, 220, 261, 219},
               {300, 300, 300, 300}, {0, 0, 517, 442},     {-200, -900, 900, 1500}, {517, 5, -6, 60}};
  for (int width : {2, 3, 4, 5, 9, 23}) {
    for (const auto& l : lines) {
      const int64_t dx = l.bx - l.ax, dy = l.by - l.ay, len2 = dx * dx + dy * dy, w2 = int64_t{width} * width;
      // Lines whose band edge passes exactly through pixel centres are drawn in floating point.
      const int64_t v = w2 * len2 / 4;
      const int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
      if (dx != 0 && dy != 0 && root * root == v) continue;
      SCOPED_TRACE(testing::Message() << "width " << width << " from " << l.ax << "," << l.ay << " to " << l.bx << ","
                                      << l.by);
      TestWorld t;
      Surface& back = t->screen.back;
      const std::vector<uint32_t> before = FillWithPattern(back, 0x9E3779u);
      const uint32_t pen = Rgb(200, 100, 50);
      SetDrawModeProc(*t, DrawMode::MaskPenNot);
      SetPenWidthProc(*t, width);
      LineProc(*t, l.ax * 15.0f, l.ay * 15.0f, l.bx * 15.0f, l.by * 15.0f, pen);
      ResetPenProc(*t);
      int wrong = 0;
      for (int y = 0; y < back.height; ++y) {
        for (int x = 0; x < back.width; ++x) {
          const int64_t qx = x - l.ax, qy = y - l.ay, rx = x - l.bx, ry = y - l.by;
          const int64_t along = qx * dx + qy * dy, across = qx * dy - qy * dx;
          const bool inside = 4 * (qx * qx + qy * qy) <= w2 || 4 * (rx * rx + ry * ry) <= w2 ||
                              (len2 > 0 && along >= 0 && along <= len2 && 4 * across * across <= w2 * len2);
          const uint32_t old = before[static_cast<size_t>(y) * back.width + x];
          wrong += back.At(x, y) != (inside ? pen & ~old & 0xFFFFFFu : old);
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}
