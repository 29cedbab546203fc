// A frame and its overlay written into a platform's rows: the pixels shown,
// the rows left alone when they already hold them, the bands of rows written;
// the paused frame dims the overlay with the frame.
#include "platform/frame_rows.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/pause_gate.h"
#include "test_world.h"

namespace {

constexpr int kWidth = 6, kHeight = 8, kPitchPixels = 7;  // one pixel of padding after each row

// A frame of distinct pixels and an overlay of two spans on row 2, one on row 5.
struct Scene {
  Surface frame;
  Overlay overlay;
  Scene() {
    frame.Resize(kWidth, kHeight);
    for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint32_t>(0x100 + i);
    overlay.spans = {{2, 0, 2, 0}, {2, 3, 5, 2}, {5, 1, 6, 4}};
    overlay.pixels = {0xA0, 0xA1, 0xA2, 0xA3, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4};
  }
  // What the window shows: the frame with the overlay laid over it.
  Surface Shown() const {
    Surface s = frame;
    LayOverlay(overlay, s);
    return s;
  }
};

constexpr uint32_t kPadding = 0xDEAD;

std::vector<uint32_t> Rows(const Surface& s) {
  std::vector<uint32_t> rows(static_cast<size_t>(kPitchPixels) * kHeight, kPadding);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) rows[static_cast<size_t>(y) * kPitchPixels + x] = s.At(x, y);
  }
  return rows;
}

uint8_t* Bytes(std::vector<uint32_t>& rows) { return reinterpret_cast<uint8_t*>(rows.data()); }

}  // namespace

TEST(FrameRows, TheFrameIsWrittenWithTheOverlayOverIt) {
  const Scene scene;
  std::vector<uint32_t> rows(static_cast<size_t>(kPitchPixels) * kHeight, kPadding);
  WriteFrameRows(scene.frame, &scene.overlay, Bytes(rows), kPitchPixels * 4);
  EXPECT_EQ(rows, Rows(scene.Shown()));
  EXPECT_EQ(rows[2 * kPitchPixels + 2], scene.frame.At(2, 2));  // between the row's two spans
  EXPECT_EQ(rows[2 * kPitchPixels + 4], 0xA3u);
}

TEST(FrameRows, OnlyRowsThatChangedAreWrittenAndGivenAsBands) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    size_t maxBands;
    std::vector<RowBand> bands;
  } cases[] = {
      {"nothing", [](Scene&) {}, 8, {}},
      {"a pixel of the frame", [](Scene& s) { s.frame.At(5, 3) = 1; }, 8, {{3, 4}}},
      {"a pixel of the overlay", [](Scene& s) { s.overlay.pixels[8] = 1; }, 8, {{5, 6}}},
      {"a frame pixel under the overlay", [](Scene& s) { s.frame.At(1, 5) = 1; }, 8, {}},
      {"the overlay taken away", [](Scene& s) { s.overlay = Overlay{}; }, 8, {{2, 3}, {5, 6}}},
      {"neighbouring rows",
       [](Scene& s) { s.frame.At(0, 0) = s.frame.At(4, 1) = s.frame.At(0, 7) = 1; },
       8,
       {{0, 2}, {7, 8}}},
      {"more bands than asked",
       [](Scene& s) { s.frame.At(0, 1) = s.frame.At(0, 4) = s.frame.At(0, 6) = 1; },
       2,
       {{1, 2}, {4, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    std::vector<uint32_t> rows = Rows(scene.Shown());
    c.change(scene);
    std::vector<RowBand> bands{{9, 9}};
    WriteChangedRows(scene.frame, &scene.overlay, Bytes(rows), kPitchPixels * 4, c.maxBands, bands);
    EXPECT_EQ(rows, Rows(scene.Shown()));
    EXPECT_EQ(bands, c.bands);
  }
}

TEST(FrameRows, ThePausedFrameDimsTheOverlayWithTheFrame) {
  TestWorld t;
  Surface frame;
  frame.Resize(100, 100, Rgb(200, 100, 50));
  Overlay overlay;
  overlay.spans = {{10, 20, 22, 0}};
  overlay.pixels = {Rgb(255, 255, 255), Rgb(0, 0, 0)};
  Surface paused;
  ComposePausedFrame(*t.platform, frame, &overlay, paused);
  EXPECT_EQ(paused.At(20, 10), Rgb(127, 127, 127));
  EXPECT_EQ(paused.At(21, 10), Rgb(0, 0, 0));
  EXPECT_EQ(paused.At(22, 10), Rgb(100, 50, 25));
}
