// The title's growing picture over its held-back clear: built a picture row
// at a time, it leaves what drawing it over a whole clear leaves.
#include "render/raster/scaled_over_clear.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/raster/cover.h"
#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

// A picture of opaque runs, runs through a grey mask and open holes, its
// pixels carrying alpha bits as decoded pictures do.
struct Picture {
  static constexpr int kW = 256, kH = 240;
  RgbaImage image{kW, kH, std::vector<uint32_t>(kW*kH)}, mask{kW, kH, std::vector<uint32_t>(kW*kH)};
  Picture() {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int kind = (x / 5 + y / 7 + (x * y) % 3) % 4;  // 0 open, 1 and 2 opaque, 3 masked
        const size_t i = static_cast<size_t>(y) * kW + x;
        mask.pixels[i] = kind == 0 ? 0xFFFFFFFFu : kind == 3 ? 0xFF000000u | (x * 0x010305u) : 0xFF000000u;
        image.pixels[i] = kind == 0 ? 0xFF000000u : 0xFF000000u | (x * 0x030201u + y * 0x000507u);
      }
    }
  }
};

void PaintGround(Surface& back) {
  for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = static_cast<uint32_t>(i * 0x9E3779u) & 0xFFFFFFu;
}

struct Sunset {
  const char* name;
  Single w, h;
  bool flipX, flipY;
  Single x, y;
  Single boxTop;  // the black box below from here, none when negative
};

// The clear, the picture and the box below, held back together or not, with
// or without the title's cover over a ragged picture and the menu's box.
void Draw(World& w, const Picture& p, const Sunset& c, bool held, bool covered) {
  PaintGround(w.screen.back);
  if (covered) {
    BuildMaskPairProc(w, 110, 40, p.image, p.mask, false, false, 0);
    BeginCoverProc(w, 0, 300, 150, 1600, 4700, 5900, 6200);
  }
  if (held) BeginBackdropProc(w);
  SetBackColourProc(w, Rgb(180, 0, 64));
  if (c.boxTop >= 0) CoverRowsFromProc(w, c.boxTop);
  MaskBlitScaledProc(w, c.w, c.h, p.image, p.mask, c.flipX, c.flipY, c.x, c.y);
  if (c.boxTop >= 0) FillBoxProc(w, 0, c.boxTop, 7770, 6645, Rgb(0, 0, 0));
  if (held) EndBackdropProc(w);
  if (covered) EndCoverProc(w);
}

}  // namespace

// Every pixel the cover leaves open is the one drawn over a whole clear, and
// every pixel it holds is left as it was.
TEST(ScaledOverClear, LeavesWhatThePictureOverAWholeClearLeaves) {
  const Picture p;
  auto grow = [](const char* name, double r) {
    return Sunset{name, static_cast<Single>(127 + 256 * r / 300), static_cast<Single>(120 + 240 * r / 300), true, false,
                  0,    static_cast<Single>(480 * r / 300),       static_cast<Single>(2658 + 18 * r)};
  };
  const Sunset cases[] = {
      grow("first frame", 1),
      grow("growing", 60),
      grow("box past the menu", 150),
      grow("last growing", 223),
      {"last, fixed", 127 + 256 * 223 / 300.0f, 120 + 240 * 223 / 300.0f, true, false, 0, 356.8f, -1},
      {"off the left and top", 200, 190, true, false, -2400, -900, 5000},
      {"off the right and bottom", 180, 150, false, false, 5600, 4500, -1},
      {"upside down off the right", 150, 260, true, true, 6500, 300, 7000},
      {"box above the picture", 140, 130, false, false, 900, 3000, 1500},
      {"shrunk", 90, 70, false, false, 1200, 1500, 6000},
  };
  for (const Sunset& c : cases) {
    for (const bool covered : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (covered ? ", covered" : ""));
      TestWorld whole, held;
      Draw(*whole, p, c, false, false);
      Draw(*held, p, c, true, covered);
      Surface ground = held->screen.back;
      PaintGround(ground);
      const Surface &want = whole->screen.back, &got = held->screen.back;
      int wrong = 0, leftAlone = 0;
      for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
          const bool onCover = covered && CoverHolds(held->screen.cover, x, y, x, y);
          wrong += got.At(x, y) != (onCover ? ground.At(x, y) : want.At(x, y));
          leftAlone += onCover;
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(leftAlone > 0, covered);
    }
  }
}
