// Thick lines drawn together against the same lines drawn one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

// A small deterministic generator for the lines' places.
struct Lcg {
  uint32_t state;
  int Below(int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
  }
};

// The back buffer in a pattern no line colour matches.
void Pattern(World& w) {
  Surface& back = w.screen.back;
  for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = static_cast<uint32_t>(i * 0x9E3779u) & 0xFFFFFFu;
}

// A sky box held back under an opaque-free pair copy: a backdrop that is kept
// from its second frame on.
void Backdrop(World& w, const RgbaImage& image, const RgbaImage& mask) {
  BuildMaskPairProc(w, 40, 30, image, mask, false, false, 0);
  BeginBackdropProc(w);
  SetBackColourProc(w, Rgb(20, 0, 60));
  MaskBlitProc(w, 600, 450, 0, 0, 40, 30, 0, 0, 0);
  EndBackdropProc(w);
}

}  // namespace

// Lines drawn together leave the buffer as SetPenWidthProc and LineProc one
// by one do: runs of lines in several colours and widths (thin ones among
// them), long and short, dots, lines off every edge and far beyond, in every
// drawing mode.
TEST(ThickLines, LinesDrawnTogetherMatchTheLinesDrawnOneByOne) {
  const struct {
    const char* name;
    int count, minWidth, maxWidth, reach;  // reach: how far past the buffer ends go, in pixels
    DrawMode mode;
  } cases[] = {
      {"fire-like runs", 84, 4, 23, 40, DrawMode::Copy},
      {"wide pens", 30, 24, 90, 60, DrawMode::Copy},
      {"far off the edges", 40, 2, 30, 3000, DrawMode::Copy},
      {"with thin lines", 40, 1, 12, 40, DrawMode::Copy},
      {"in a raster mode", 40, 2, 20, 40, DrawMode::MaskPenNot},
      {"screen and pen", 40, 2, 20, 40, DrawMode::MaskPen},
  };
  const uint32_t colours[] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 0), Rgb(255, 120, 59)};
  for (const auto& c : cases) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      Lcg random{seed};
      TestWorld one, together;
      const int w = one->screen.back.width, h = one->screen.back.height;
      std::vector<ThickLine> lines;
      for (int i = 0; i < c.count; ++i) {
        // Short segments chained like a trail, with now and then a dot or a far jump.
        const int ax = random.Below(w + 2 * c.reach) - c.reach, ay = random.Below(h + 2 * c.reach) - c.reach;
        const int kind = random.Below(4);
        const int bx = kind == 0 ? ax : kind == 1 ? random.Below(w) : ax + random.Below(81) - 40;
        const int by = kind == 0 ? ay : kind == 1 ? random.Below(h) : ay + random.Below(81) - 40;
        lines.push_back({ax * 15.0f + random.Below(15), ay * 15.0f + random.Below(15), bx * 15.0f, by * 15.0f,
                         c.minWidth + random.Below(c.maxWidth - c.minWidth + 1), colours[random.Below(4)]});
      }
      for (World* world : {&*one, &*together}) {
        Pattern(*world);
        SetDrawModeProc(*world, c.mode);
      }
      for (const ThickLine& l : lines) {
        SetPenWidthProc(*one, l.width);
        LineProc(*one, l.x1, l.y1, l.x2, l.y2, l.colour);
      }
      ThickLinesProc(*together, lines.data(), static_cast<int>(lines.size()));
      EXPECT_EQ(together->screen.penWidth, one->screen.penWidth);
      int wrong = 0;
      for (size_t i = 0; i < one->screen.back.pixels.size(); ++i)
        wrong += one->screen.back.pixels[i] != together->screen.back.pixels[i];
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Over a kept backdrop, lines drawn together mark only the tiles their rows
// touch: frame after frame, with the lines moving, the backdrop laid back on
// those tiles gives the frame a backdrop painted whole gives.
TEST(ThickLines, AKeptBackdropUnderLinesDrawnTogetherIsLaidBackWhole) {
  RgbaImage image{40, 30, std::vector<uint32_t>(1200, 0xFF000000u)}, mask = image;
  for (int i = 0; i < 1200; ++i) {
    mask.pixels[i] = (i / 7 + i / 40) % 3 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    image.pixels[i] = mask.pixels[i] == 0xFFFFFFFFu ? 0xFF000000u : 0xFF000000u | (i * 0x010307u);
  }
  TestWorld kept, whole;
  for (int k = 0; k < 10; ++k) {
    // Diagonal trails, whose boxes hold far more tiles than their rows.
    std::vector<ThickLine> lines;
    for (int i = 0; i < 7; ++i) {
      const float x = 300.0f * i + 400.0f * k, y = 250.0f * i + 200.0f * (k % 4);
      lines.push_back({x, y, x + 600, y + 500, 23 - 2 * i, Rgb(255, 0, 0)});
      lines.push_back({x + 3000, y + 4000, x + 2400, y + 4600, 13 - i, Rgb(255, 255, 255)});
    }
    for (World* world : {&*kept, &*whole}) {
      if (world == &*whole) world->screen.backdrop = {};  // painted whole every time
      Backdrop(*world, image, mask);
      ThickLinesProc(*world, lines.data(), static_cast<int>(lines.size()));
      ResetPenProc(*world);
    }
    ASSERT_TRUE(kept->screen.back.pixels == whole->screen.back.pixels) << "frame " << k;
  }
  EXPECT_TRUE(kept->screen.backdrop.kept);
}
