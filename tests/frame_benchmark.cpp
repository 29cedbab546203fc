// Frame costs, each reported beside the cost of one copy of the back buffer
// measured in the same run ("copies": the ratio is the figure that counts).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/scene_setup.h"
#include "enemies/collisions.h"
#include "enemies/enemy_behaviours.h"
#include "enemies/enemy_weapons.h"
#include "player/hero_drawing.h"
#include "player/hero_motion.h"
#include "player/hero_weapons.h"
#include "player/items.h"
#include "render/actor_drawing.h"
#include "render/effects.h"
#include "render/stage_backgrounds.h"
#include "core/scoring.h"
#include "core/title_screen.h"
#include "core/main_loop.h"
#include "render/catalogue.h"
#include "render/presentation.h"
#include "render/primitives.h"
#include "platform/sdl_platform.h"
#include "test_world.h"

namespace {

// Runs body per iteration and one back-buffer copy after it, timing both,
// and reports the median cost of the body in medians of the copy: both are
// measured side by side, so a busy machine slows them alike.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
  static Surface from, to;
  if (from.pixels.empty()) {
    from.Resize(kBackBufferWidth, kBackBufferHeight, 0x123456);
    to.Resize(kBackBufferWidth, kBackBufferHeight, 0);
  }
  std::vector<double> bodyNs, copyNs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto middle = std::chrono::steady_clock::now();
    state.PauseTiming();
    std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.pixels.data());
    const auto end = std::chrono::steady_clock::now();
    state.ResumeTiming();
    bodyNs.push_back(std::chrono::duration<double, std::nano>(middle - start).count());
    copyNs.push_back(std::chrono::duration<double, std::nano>(end - middle).count());
  }
  if (bodyNs.empty()) return;
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double copy = median(copyNs);
  if (copy > 0) state.counters["copies"] = median(bodyNs) / copy;
}

void BM_BackBufferCopy(benchmark::State& state) {
  Surface a, b;
  a.Resize(kBackBufferWidth, kBackBufferHeight, 1);
  b.Resize(kBackBufferWidth, kBackBufferHeight, 0);
  Measure(state, [&] {
    std::memcpy(b.pixels.data(), a.pixels.data(), a.pixels.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(b.pixels.data());
  });
}
BENCHMARK(BM_BackBufferCopy);

void BM_TitleFrame(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  const int style = static_cast<int>(state.range(0));
  w.titleTimer = 100;
  Measure(state, [&] {
    DrawTitleBackgroundProc(w, style, false);
    if (w.titleTimer > 220) w.titleTimer = 100;
    const RgbaImage& image = Pic(Img::img_title, 1);
    BuildMaskPairProc(w, 256, 240, image, Pic(Img::img_title, 0), false, false, 0);
    MaskBlitProc(w, 0, 0, 0, 0, 256, 240, 0, 0, 0);
    DrawScoreLinesProc(w);
    DrawTextProc(w, "PUSH SPACE TO PLAY ", Rgb(255, 255, 0), Rgb(255, 0, 0), 120, 320);
  });
}
BENCHMARK(BM_TitleFrame)->Arg(0)->Arg(1);

void BM_MaskedCopyFullScreen(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  BuildMaskPairProc(w, 256, 240, Pic(Img::img_subtitle, 0), Pic(Img::img_subtitle, 1), false, false, 0);
  Measure(state, [&] { MaskBlitProc(w, 0, 0, 0, 0, 256, 240, 0, 0, 0); });
}
BENCHMARK(BM_MaskedCopyFullScreen);

void BM_BuildMaskPair(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  int turn = 0;
  Measure(state, [&] {
    // Three fills in turn defeat the reuse of the current and the previous fill.
    const int k = turn++ % 3;
    BuildMaskPairProc(w, 256, 240, Pic(Img::img_subtitle, 0), Pic(Img::img_subtitle, 1), k == 1, k == 2, 0);
  });
}
BENCHMARK(BM_BuildMaskPair);

void BM_FortySprites(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] {
    for (int i = 0; i < 40; ++i) {
      DrawPicProc(w, Pic(Img::img_enemy, i), static_cast<Single>(180 * i), static_cast<Single>(120 * i), (i & 1) != 0);
    }
  });
}
BENCHMARK(BM_FortySprites);

void BM_OutlinedText(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] { DrawTextProc(w, "SCENE CLEAR BONUS ", Rgb(255, 0, 255), 0, 130, 100); });
}
BENCHMARK(BM_OutlinedText);

void BM_FullScreenBoxAndThickLines(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] {
    SetDrawModeProc(w, DrawMode::MaskPen);
    FillBoxProc(w, 0, 0, 7700, 6300, Rgb(240, 120, 120));
    ResetPenProc(w);
    SetPenWidthProc(w, 9);
    for (int i = 0; i < 36; ++i) LineProc(w, 5000, 1000, static_cast<Single>(200 * i), 6000, Rgb(223, 0, 0));
    ResetPenProc(w);
  });
}
BENCHMARK(BM_FullScreenBoxAndThickLines);

void BM_StatusLine(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  w.jewels = 3;
  w.sceneCardTimer = 160;
  w.sceneNo = 12;
  Measure(state, [&] { DrawStatusProc(w); });
}
BENCHMARK(BM_StatusLine);

// Presentation apart from drawing: the headless platform's present plus the
// zoom bookkeeping (the windowed copy is the SDL renderer's).
void BM_PresentFrame(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] { PresentFrame(w); });
}
BENCHMARK(BM_PresentFrame);

// The windowed presentation: texture upload and copy to the window, through
// SDL's offscreen driver when there is no display.
void BM_SdlPresent(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlPlatform platform;
  if (!platform.Ok()) {
    state.SkipWithError("no SDL video");
    return;
  }
  Surface back;
  back.Resize(kBackBufferWidth, kBackBufferHeight, 0x336699);
  ZoomCopy zoom;
  Measure(state, [&] { platform.Present(back, zoom); });
}
BENCHMARK(BM_SdlPresent);

// A busy play frame: layout 1, all 36 actors on screen, the hero, the
// status line. Actions and drawing of one frame, without presentation.
void BM_BusyPlayFrame(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  StartGameProc(w, false);
  SetupSceneProc(w);
  w.sceneCardTimer = 160;
  PrepareStagePicturesProc(w);
  for (int s = 0; s < 36; ++s) {
    ActorRecord& a = w.entities[s];
    a.state = 2;
    a.kind = static_cast<Integer>(s % 5);
    a.isBoss = false;
    a.x = static_cast<Single>(600 + (s % 9) * 750);
    a.y = w.floorY[s / 9];
    a.sprite = static_cast<Integer>(s % 40);
  }
  Measure(state, [&] {
    HeroStepProc(w);
    EnemyActProc(w);
    UpdateShotsProc(w);
    CollisionProc(w);
    EnemyShotProc(w);
    DrawBackgroundProc(w);
    DrawActorsProc(w, true);
    DrawActorsProc(w, false);
    ItemsProc(w);
    DrawHeroProc(w);
    DrawEnemyShotsProc(w);
    DrawHeroShotsProc(w);
    DrawStatusProc(w);
  });
}
BENCHMARK(BM_BusyPlayFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
