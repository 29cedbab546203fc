// Thick lines drawn together against the same lines drawn one by one.
#include "render/raster/thick_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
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

// A segment's rows, one span a row as (y, x0, x1), top row first.
using Rows = std::vector<std::array<int, 3>>;

// The pixels of the w x h buffer within width / 2 of the segment between the
// centres of a and b, found pixel by pixel; false for the lines whose band
// edge passes through pixel centres, which the floating-point capsule draws
// (unless the line lies wholly off the buffer).
bool CapsuleByPixels(int w, int h, int ax, int ay, int bx, int by, int width, Rows& rows) {
  rows.clear();
  const int r = width / 2 + 1;
  if (std::max(ax, bx) + r < 0 || std::min(ax, bx) - r >= w || std::max(ay, by) + r < 0 || std::min(ay, by) - r >= h)
    return true;
  const int64_t dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy, w2 = int64_t{width} * width;
  int64_t cm = 0;
  while ((cm + 1) * (cm + 1) * 4 <= w2 * len2) ++cm;
  if (dx != 0 && dy != 0 && 4 * cm * cm == w2 * len2) return false;
  for (int y = 0; y < h; ++y) {
    int x0 = w, x1 = -1;
    for (int x = 0; x < w; ++x) {
      const int64_t qx = x - ax, qy = y - ay, px = x - bx, py = y - by;
      const int64_t along = qx * dx + qy * dy, across = qx * dy - qy * dx;
      if (4 * (qx * qx + qy * qy) <= w2 || 4 * (px * px + py * py) <= w2 ||
          (len2 > 0 && along >= 0 && along <= len2 && 4 * across * across <= w2 * len2)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
      }
    }
    if (x0 <= x1) rows.push_back({y, x0, x1});
  }
  return true;
}

}  // namespace

// A capsule's rows, for one pen or for several pens on the same ends, are
// the pixels within half the pen's width of the segment: short and long
// segments in every direction, steep and flat, level and upright, dots, ends
// off every edge, far off (past the 32-bit walk), pens narrow to wide (past
// the kept pens).
TEST(ThickLines, CapsuleRowsHoldThePixelsNearTheSegment) {
  constexpr int kW = 120, kH = 90;
  const struct {
    const char* name;
    int reach, length, maxWidth;  // ends up to reach pixels past the buffer, segments up to length long
  } cases[] = {
      {"short, near the buffer", 30, 30, 24},
      {"long, across the buffer", 60, 250, 30},
      {"ends far off", 5000, 9000, 40},
      {"wide pens", 40, 60, 90},
  };
  int sharedPens = 0, realPens = 0;
  for (const auto& c : cases) {
    Lcg random{7};
    for (int line = 0; line < 300; ++line) {
      SCOPED_TRACE(testing::Message() << c.name << ", line " << line);
      const int ax = random.Below(kW + 2 * c.reach) - c.reach, ay = random.Below(kH + 2 * c.reach) - c.reach;
      const int kind = random.Below(8);
      // Now and then a dot, a level or upright line, or a nearly level one.
      int ddx = random.Below(2 * c.length + 1) - c.length, ddy = random.Below(2 * c.length + 1) - c.length;
      if (kind == 0) ddx = ddy = 0;
      if (kind == 1) ddy = 0;
      if (kind == 2) ddx = 0;
      if (kind == 3) ddy = random.Below(3) - 1;
      const int bx = ax + ddx, by = ay + ddy;
      // Two to four pens on these ends, as a trail's passes, some the same.
      const int n = 2 + random.Below(3);
      std::array<int, 4> widths{};
      for (int i = 0; i < n; ++i) widths[i] = 2 + random.Below(c.maxWidth - 1);
      if (kind == 4) widths[1] = widths[0];
      // Each pen's spans in room for its rows alone, guarded on both sides.
      constexpr CapsuleSpan kGuard{-7, -7, -7};
      std::array<std::vector<CapsuleSpan>, 4> room;
      std::array<CapsuleSpan*, 4> out{};
      for (int i = 0; i < n; ++i) {
        room[i].assign(static_cast<size_t>(CapsuleRowCount(kH, ay, by, widths[i])) + 2, kGuard);
        out[i] = room[i].data() + 1;
      }
      std::array<bool, 4> real{};
      CapsuleSpansShared(kW, kH, ax, ay, bx, by, widths.data(), n, real.data(), out.data());
      std::array<Rows, 4> shared;
      for (int i = 0; i < n; ++i) {
        for (const CapsuleSpan* s = room[i].data() + 1; s != out[i]; ++s) shared[i].push_back({s->y, s->x0, s->x1});
        EXPECT_TRUE(room[i].front().y == kGuard.y && room[i].back().y == kGuard.y)
            << "pen " << i << " wrote past its room";
      }
      for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "pen " << widths[i] << " of " << n);
        Rows expected, alone;
        const bool exact = CapsuleByPixels(kW, kH, ax, ay, bx, by, widths[i], expected);
        EXPECT_EQ(real[i], !exact);
        EXPECT_EQ(CapsuleRows(kW, kH, ax, ay, bx, by, widths[i],
                              [&](int y, int x0, int x1) {
                                alone.push_back({y, x0, x1});
                              }),
                  exact);
        if (exact) {
          EXPECT_EQ(shared[i], expected);
          EXPECT_EQ(alone, expected);
        } else {
          EXPECT_TRUE(shared[i].empty() && alone.empty());
          ++realPens;
        }
        sharedPens += !shared[i].empty();
      }
    }
  }
  // The cases reach the buffer and the floating-point lines.
  EXPECT_GT(sharedPens, 1000);
  EXPECT_GT(realPens, 0);
}

// Lines drawn together leave the buffer as SetPenWidthProc and LineProc one
// by one do: runs of lines in several colours and widths (thin ones among
// them), long and short, dots, lines off every edge and far beyond, in every
// drawing mode.
TEST(ThickLines, LinesDrawnTogetherMatchTheLinesDrawnOneByOne) {
  const struct {
    const char* name;
    int count, minWidth, maxWidth, reach;  // reach: how far past the buffer ends go, in pixels
    DrawMode mode;
    int passes = 0;    // a trail of count segments drawn in that many passes
    bool fan = false;  // segments from one point, their far ends sharing a row or a column
  } cases[] = {
      {"fire-like runs", 84, 4, 23, 40, DrawMode::Copy},
      {"wide pens", 30, 24, 90, 60, DrawMode::Copy},
      {"far off the edges", 40, 2, 30, 3000, DrawMode::Copy},
      {"with thin lines", 40, 1, 12, 40, DrawMode::Copy},
      {"in a raster mode", 40, 2, 20, 40, DrawMode::MaskPenNot},
      {"screen and pen", 40, 2, 20, 40, DrawMode::MaskPen},
      {"a trail in passes", 28, 0, 23, 60, DrawMode::Copy, 3},
      {"a trail in passes, off the edges", 28, 0, 23, 400, DrawMode::Copy, 3},
      {"a trail in many passes", 10, 0, 60, 40, DrawMode::Copy, 11},
      {"fans from one point, ends alike but one", 24, 2, 30, 40, DrawMode::Copy, 0, true},
  };
  const uint32_t colours[] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 0), Rgb(255, 120, 59)};
  for (const auto& c : cases) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      Lcg random{seed};
      TestWorld one, together;
      const int w = one->screen.back.width, h = one->screen.back.height;
      std::vector<ThickLine> lines;
      if (c.passes > 0) {
        // A trail drawn in passes, the wider first: its joints shared, the
        // passes over the same ends, now and then a point held in place.
        std::vector<std::array<int, 2>> points{{random.Below(w + 2 * c.reach) - c.reach, random.Below(h)}};
        for (int i = 0; i < c.count; ++i) {
          const int hold = random.Below(5) == 0;
          points.push_back({points.back()[0] + (hold ? 0 : random.Below(61) - 30),
                            points.back()[1] + (hold ? 0 : random.Below(61) - 30)});
        }
        for (int pass = 0; pass < c.passes; ++pass) {
          for (int i = 0; i < c.count; ++i) {
            lines.push_back({points[i][0] * 15.0f, points[i][1] * 15.0f, points[i + 1][0] * 15.0f,
                             points[i + 1][1] * 15.0f, c.maxWidth - 5 * pass - i % 4, colours[pass % 4]});
          }
        }
      }
      if (c.fan) {
        // From one point to points on one column or on one row, so that many
        // segments' ends differ in one number only; each drawn twice, the
        // second time narrower, in colours that change from line to line.
        const int ax = random.Below(w), ay = random.Below(h), bx = random.Below(w), by = random.Below(h);
        for (int pass = 0; pass < 2; ++pass) {
          for (int i = 0; i < c.count; ++i) {
            const int far = i / 2 * 7 - c.count * 3;
            const int ex = i % 2 == 0 ? bx : bx + far, ey = i % 2 == 0 ? by + far : by;
            lines.push_back({ax * 15.0f, ay * 15.0f, ex * 15.0f, ey * 15.0f, c.maxWidth - 9 * pass - i % 5,
                             colours[(pass + i) % 4]});
          }
        }
      }
      for (int i = 0; c.passes == 0 && !c.fan && i < c.count; ++i) {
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
