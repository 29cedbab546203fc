// Darkening boxes as wide as the screen, darkened as one run: they leave what
// darkening pixel by pixel leaves, and nothing beside them changes.
#include "render/raster/dark_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

uint32_t Ground(size_t i) { return static_cast<uint32_t>(i * 0x9E3779B1u) | 0x01010101u; }

TEST(DarkenRun, MatchesPixelByPixelAtEveryStartAndLength) {
  constexpr uint32_t kColour = 0x4F79F0u;
  // Starts on every 4-byte offset of a 64-byte block; lengths short of a
  // step, on and around the 4- and 16-pixel steps, and long odd ones.
  for (const size_t n : {0, 1, 2, 3, 4, 5, 7, 15, 16, 17, 19, 31, 32, 33, 47, 63, 64, 65, 100, 1037}) {
    for (size_t start = 0; start < 16; ++start) {
      alignas(64) static uint32_t buffer[1200];
      for (size_t i = 0; i < std::size(buffer); ++i) buffer[i] = Ground(i);
      DarkenRun(buffer + start, n, kColour);
      for (size_t i = 0; i < std::size(buffer); ++i) {
        const bool inside = i >= start && i < start + n;
        ASSERT_EQ(buffer[i], inside ? (Ground(i) & kColour) : Ground(i))
            << "n " << n << " start " << start << " at " << i;
      }
    }
  }
}

TEST(DarkenRun, FullWidthBoxesMatchThePlainDarkening) {
  TestWorld t;
  World& w = *t;
  Surface& back = w.screen.back;
  const int width = back.width, height = back.height;
  struct Box {
    Single x1, y1, x2, y2;
  };
  // Boxes as wide as the screen and over it, cut at the top, the bottom or
  // both, given either way round, one row high; one a pixel short of the
  // right edge goes the row by row way and must agree too.
  const Box boxes[] = {{0, 0, 7770, 6645},    {-300, -300, 9000, 9000}, {0, 3000, 7770, 9000}, {7770, 2000, 0, 450},
                       {0, 1500, 7770, 1500}, {-15, 45, 7770, 6600},    {0, 0, 7755, 6645}};
  constexpr uint32_t kColour = 0x4F4F4Fu;
  for (const Box& box : boxes) {
    for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = Ground(i) & 0xFFFFFFu;
    SetDrawModeProc(w, DrawMode::MaskPen);
    FillBoxProc(w, box.x1, box.y1, box.x2, box.y2, kColour);
    ResetPenProc(w);
    EndBackdropProc(w);
    auto px = [](Single u) { return static_cast<int>(std::lround(u / 15.0f)); };
    const int x0 = std::max(0, std::min(px(box.x1), px(box.x2))),
              x1 = std::min(width - 1, std::max(px(box.x1), px(box.x2)));
    const int y0 = std::max(0, std::min(px(box.y1), px(box.y2))),
              y1 = std::min(height - 1, std::max(px(box.y1), px(box.y2)));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y) * width + x;
        const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        ASSERT_EQ(back.pixels[i], inside ? (Ground(i) & kColour) : (Ground(i) & 0xFFFFFFu))
            << "box " << box.x1 << "," << box.y1 << "," << box.x2 << "," << box.y2 << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
