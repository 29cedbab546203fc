// A sky painted from kept runs is the one drawn as a clear and line by line.
#include "render/raster/kept_sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

// The sky drawn as it is described: the clear, each line, then the dot.
void DrawSkyByLines(World& w, const SkyDrawing& sky) {
  SetBackColourProc(w, sky.clear);
  for (size_t i = 0; i + 5 <= sky.lines.size(); i += 5) {
    const int* g = &sky.lines[i];
    SetPenWidthProc(w, g[4]);
    LineProc(w, g[0] * 15.0f, g[1] * 15.0f, g[2] * 15.0f, g[3] * 15.0f, sky.lineColour);
  }
  SetPenWidthProc(w, sky.dotWidth);
  LineProc(w, sky.dotX * 15.0f, sky.dotY * 15.0f, sky.dotX * 15.0f, sky.dotY * 15.0f, sky.dotColour);
  SetPenWidthProc(w, 1);
}

// Rays from a centre, as fans of segments thickening outwards, with dots.
SkyDrawing Fan(int cx, int cy, int rays, double turn, int dotWidth) {
  SkyDrawing sky{Rgb(0, 0, 223), Rgb(223, 223, 223), Rgb(223, 223, 0), {}, cx, cy, dotWidth};
  for (int r = 0; r < rays; ++r) {
    const double theta = turn + r * 6.283185307179586 / rays;
    sky.lines.insert(sky.lines.end(), {cx, cy, cx, cy, 1});
    for (int k = 0; k < 8; ++k) {
      const int d0 = 70 * k, d1 = 70 * (k + 1);
      sky.lines.insert(sky.lines.end(), {cx + static_cast<int>(std::lround(std::cos(theta) * d0)),
                                         cy + static_cast<int>(std::lround(std::sin(theta) * d0)),
                                         cx + static_cast<int>(std::lround(std::cos(theta) * d1)),
                                         cy + static_cast<int>(std::lround(std::sin(theta) * d1)), 2 + k + k / 2});
    }
  }
  return sky;
}

struct SkyCase {
  const char* name;
  SkyDrawing sky;
};

TEST(KeptSky, PaintsWhatTheLinesDraw) {
  const SkyCase cases[] = {
      {"the ending's fan", Fan(414, 74, 18, 0.3, 40)},
      {"ten turns of it", Fan(414, 74, 180, 0.3, 40)},
      {"a fan off the left edge", Fan(-20, 300, 12, 1.1, 25)},
      {"a fan below the screen", Fan(250, 470, 9, 2.0, 60)},
      {"thin lines and a dot across them",
       {Rgb(9, 9, 9),
        Rgb(200, 0, 0),
        Rgb(0, 200, 0),
        {0, 0, 517, 442, 1, 517, 0, 0, 442, 1, 100, 200, 400, 200, 1},
        250,
        200,
        30}},
      // Their band edges pass through pixel centres: drawn in floating point.
      {"lines along right-angled triangles",
       {Rgb(3, 3, 3),
        Rgb(90, 90, 0),
        Rgb(0, 90, 90),
        {100, 100, 103, 104, 2, 200, 50, 230, 90, 10, 40, 300, 10, 260, 10},
        0,
        0,
        1}},
      {"lines of one pixel and a wide dot past the edge",
       {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), {5, 5, 5, 5, 1, 10, 10, 300, 10, 2}, 510, 5, 90}},
  };
  for (const SkyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld drawn, painted;
    DrawSkyByLines(*drawn, c.sky);
    // Painted twice: once making its runs, once from them over another picture.
    for (int round = 0; round < 2; ++round) {
      SetBackColourProc(*painted, Rgb(round * 99, 7, 7));
      PaintKeptSkyProc(*painted, c.sky);
      ASSERT_EQ(drawn->screen.back.pixels, painted->screen.back.pixels) << "round " << round;
    }
  }
}

// As a clear, the sky hides the boxes held back before it: they are not
// painted over it later.
TEST(KeptSky, HidesTheBoxesHeldBackBeforeIt) {
  const SkyDrawing sky = Fan(300, 100, 18, 0.7, 40);
  TestWorld drawn, painted;
  for (TestWorld* t : {&drawn, &painted}) {
    World& w = **t;
    BeginBackdropProc(w);
    SetBackColourProc(w, Rgb(5, 6, 7));
    FillBoxProc(w, 0, 0, 3000, 3000, Rgb(200, 100, 0));
    if (t == &drawn) {
      DrawSkyByLines(w, sky);
    } else {
      PaintKeptSkyProc(w, sky);
    }
    FillBoxProc(w, 1500, 1500, 4500, 4500, Rgb(0, 100, 200));
    EndBackdropProc(w);
  }
  EXPECT_EQ(drawn->screen.back.pixels, painted->screen.back.pixels);
}

}  // namespace
