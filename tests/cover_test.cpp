// Drawing under a cover: once the covering copies are painted, or laid back
// from their last painting, the frame is the one drawn without the cover.
#include "render/raster/cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

// A picture whose mask holds opaque runs, holes and a ragged edge.
struct Picture {
  RgbaImage image{40, 30, std::vector<uint32_t>(40 * 30)}, mask{40, 30, std::vector<uint32_t>(40 * 30)};
  Picture() {
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool opaque = (x / 3 + y / 4) % 3 != 0 && x < 40 - y / 2;
        mask.pixels[static_cast<size_t>(y) * 40 + x] = opaque ? 0xFF000000u : 0xFFFFFFFFu;
        image.pixels[static_cast<size_t>(y) * 40 + x] =
            opaque ? 0xFF000000u | (x * 0x060000u + y * 0x0308u) : 0xFF000000u;
      }
    }
  }
};

void PaintGround(Surface& back) {
  for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = static_cast<uint32_t>(i * 0x9E3779u) & 0xFFFFFFu;
}

struct Covering {
  Single x, y;  // the pair's copy, in units
  Single box[4];
  Single shift = 0;  // how far the copy moves right halfway through
};

// Draws `frames` frames of `scene`, each followed by the covering copies,
// with or without the cover over the scene; each frame's pixels, hashed.
std::vector<uint64_t> Frames(const Picture& p, const Covering& c, bool covered, int frames,
                             const std::function<void(World&, int)>& scene) {
  TestWorld t;
  World& w = *t;
  PaintGround(w.screen.back);
  std::vector<uint64_t> hashes;
  for (int frame = 0; frame < frames; ++frame) {
    const Single x = c.x + (2 * frame < frames ? 0 : c.shift);
    BuildMaskPairProc(w, 40, 30, p.image, p.mask, false, false, 0);
    if (covered) BeginCoverProc(w, 0, x, c.y, c.box[0], c.box[1], c.box[2], c.box[3]);
    scene(w, frame);
    EndCoverProc(w);
    auto paint = [&] {
      FillBoxProc(w, c.box[0], c.box[1], c.box[2], c.box[3], Rgb(1, 2, 3));
      MaskBlitProc(w, x, c.y, 0, 0, 40, 30, 0, 0, 0);
    };
    if (covered) {
      PaintCoverProc(w, paint);
    } else {
      paint();
    }
    // Drawing over the covering copies, laid back next frame where it was.
    SetDrawModeProc(w, DrawMode::MaskPenNot);
    FillBoxProc(w, 0, 20, 7770, 340 + 90.0f * (frame % 3), Rgb(0, 0, 255));
    SetDrawModeProc(w, DrawMode::Copy);
    DrawPicProc(w, p.image, static_cast<Single>(1500 + 45 * frame), 1000, frame % 2 == 0);
    DrawTextProc(w, frame % 4 == 0 ? "START " : "CONTINUE ", Rgb(255, 255, 0), Rgb(255, 0, 0), 100 + frame % 5, 65);
    uint64_t h = 0xCBF29CE484222325ull;
    for (const uint32_t v : w.screen.back.pixels) h = (h ^ v) * 0x100000001B3ull;
    hashes.push_back(h);
  }
  return hashes;
}

}  // namespace

TEST(Cover, DrawingUnderACoverGivesTheFrameDrawnWithout) {
  const Picture p;
  // Rays turning a step a frame and back in the places of others six frames
  // on, in copy mode and in a mode that reads the screen: thick segments off
  // the edges, along them, of width 2, thin segments among thick ones, round
  // dots, and a text over the cover now and then.
  auto rays = [](World& w, int frame) {
    for (int k = 0; k < 6; ++k) {
      const double a = (frame * 10 + k * 60) * 3.14159265 / 180;
      Single xs[5], ys[5];
      for (int i = 0; i < 5; ++i) {
        xs[i] = static_cast<Single>(6000 + std::cos(a) * 2200 * i);
        ys[i] = static_cast<Single>(1100 + std::sin(a) * 2200 * i);
      }
      const int widths[4] = {2, 1, 5, 11};
      SetDrawModeProc(w, k == 5 ? DrawMode::MaskPenNot : DrawMode::Copy);
      PolylineProc(w, xs, ys, widths, 5, Rgb(223, 40 * k, 0));
    }
    SetDrawModeProc(w, DrawMode::Copy);
    SetPenWidthProc(w, 2);
    LineProc(w, 0, 0, 0, 6630, Rgb(9, 9, 9));
    LineProc(w, 7755, 3000, 9000, 3000, Rgb(9, 9, 9));
    SetPenWidthProc(w, 100);
    LineProc(w, 6000, 1100, 6000, 1100, Rgb(223, 0, 0));
    ResetPenProc(w);
    // Drawing that paints over the cover now and then.
    if (frame % 7 == 3) DrawTextProc(w, "VS ", Rgb(255, 255, 0), Rgb(0, 0, 255), 110, 70);
  };
  // The sunset: a clear and a growing mirrored picture held back together,
  // a box across the screen below it, then a box over part of the screen.
  auto sunset = [&](World& w, int frame) {
    BeginBackdropProc(w);
    SetBackColourProc(w, Rgb(100 + frame, 0, 50));
    const Single boxTop = static_cast<Single>(3000 + 60 * frame);
    CoverRowsFromProc(w, boxTop);
    MaskBlitScaledProc(w, 140 + 3.0f * frame, 120 + 4.0f * frame, p.image, p.mask, true, false, -300,
                       static_cast<Single>(60 * frame));
    FillBoxProc(w, 0, boxTop, 7770, 6645, Rgb(0, 0, 0));
    EndBackdropProc(w);
    BeginBackdropProc(w);
    FillBoxProc(w, 900, 5200, 4000, 6000, Rgb(7, 7, 7));
    EndBackdropProc(w);
  };
  const struct {
    const char* name;
    Covering covering;
    std::function<void(World&, int)> scene;
  } cases[] = {
      {"rays", {1500, 900, {1600, 4700, 5900, 6200}}, rays},
      {"rays under a cover that moves", {4500, 600, {1600, 4700, 5900, 6200}, 900}, rays},
      {"rays under a cover off the edges", {-300, 6300, {-900, 100, 600, 3000}}, rays},
      {"sunset", {1500, 900, {1600, 4700, 5900, 6200}}, sunset},
      {"sunset under a cover off the edges", {7000, -200, {7500, 6000, 9000, 9000}}, sunset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Frames(p, c.covering, true, 40, c.scene) == Frames(p, c.covering, false, 40, c.scene));
  }
}

// Texts painted with the cover and laid back with it, named by its key:
// each frame is the one painted whole, when the text stays, when it changes
// and when the covering copy moves.
TEST(Cover, TextsPaintedWithTheCoverComeBackAsPaintedWhole) {
  const Picture p;
  const struct {
    const char* name;
    std::function<std::string(int)> text;  // the text of a frame
    std::function<Single(int)> x;          // where the copy lies
  } cases[] = {
      {"the same text", [](int) { return std::string("VS "); }, [](int) { return Single(1500); }},
      {"a text changing", [](int f) { return std::string(f % 3 == 0 ? "START " : "CONTINUE "); },
       [](int) { return Single(1500); }},
      {"a copy moving", [](int) { return std::string("VS "); }, [](int f) { return Single(1500 + 150 * (f / 4)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto frames = [&](bool kept) {
      TestWorld t;
      World& w = *t;
      PaintGround(w.screen.back);
      std::vector<uint64_t> hashes;
      for (int frame = 0; frame < 12; ++frame) {
        const std::string text = c.text(frame);
        BuildMaskPairProc(w, 40, 30, p.image, p.mask, false, false, 0);
        BeginCoverProc(w, 0, c.x(frame), 900, 1600, 4700, 5900, 6200);
        BeginBackdropProc(w);
        FillBoxProc(w, 0, 0, 7770, 6645, Rgb(0, 0, 40 + frame));
        EndBackdropProc(w);
        EndCoverProc(w);
        auto paint = [&] {
          FillBoxProc(w, 1600, 4700, 5900, 6200, Rgb(1, 2, 3));
          MaskBlitProc(w, c.x(frame), 900, 0, 0, 40, 30, 0, 0, 0);
          DrawTextProc(w, text, Rgb(255, 255, 0), Rgb(255, 0, 0), 130, 330);
        };
        if (kept) {
          PaintCoverProc(w, paint, text);
        } else {
          ForgetCover(w.screen);
          paint();
        }
        DrawPicProc(w, p.image, static_cast<Single>(2500 + 45 * frame), 5200, false);
        uint64_t h = 0xCBF29CE484222325ull;
        for (const uint32_t v : w.screen.back.pixels) h = (h ^ v) * 0x100000001B3ull;
        hashes.push_back(h);
      }
      return hashes;
    };
    EXPECT_TRUE(frames(true) == frames(false));
  }
}
