// Frame costs, each reported beside the cost of one copy of the back buffer
// measured in the same run ("copies": the ratio is the figure that counts).
//
// Busy play frames are real frames of the game: a scene is played by the
// computer with the companions called, the hero's and the enemies' shots in
// flight, and the world is held at one busy frame, which every iteration
// draws again from the same state. The frame kinds are the real game's
// frames through the headless platform, told apart as the driver's --costs
// tells them. The windowed presentation goes through SDL: the offscreen
// driver, and a real window when a display is there (scripts/test.sh runs
// that one under Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_record.h"
#include "core/main_loop.h"
#include "core/scoring.h"
#include "core/startup.h"
#include "core/title_screen.h"
#include "platform/headless_platform.h"
#include "platform/sdl_platform.h"
#include "render/effects.h"
#include "render/presentation.h"
#include "render/raster/catalogue.h"
#include "render/raster/kept_sky.h"
#include "render/raster/primitives.h"
#include "test_world.h"
#include "ui/attach_controls.h"

namespace {

using Clock = std::chrono::steady_clock;

// One copy of the back buffer, timed.
double CopyNs() {
  static Surface from, to;
  if (from.pixels.empty()) {
    from.Resize(kBackBufferWidth, kBackBufferHeight, 0x123456);
    to.Resize(kBackBufferWidth, kBackBufferHeight, 0);
  }
  const auto start = Clock::now();
  std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * sizeof(uint32_t));
  benchmark::DoNotOptimize(to.pixels.data());
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Runs body per iteration and one back-buffer copy after it, timing both,
// and reports the median cost of the body in medians of the copy: both are
// measured side by side, so a busy machine slows them alike.
template <typename Body>
void Measure(benchmark::State& state, Body body, std::function<void()> between = {}) {
  std::vector<double> bodyNs, copyNs;
  for (auto _ : state) {
    if (between) {
      state.PauseTiming();
      between();
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    body();
    const auto middle = Clock::now();
    state.PauseTiming();
    copyNs.push_back(CopyNs());
    state.ResumeTiming();
    bodyNs.push_back(std::chrono::duration<double, std::nano>(middle - start).count());
  }
  const double copy = Median(copyNs);
  if (copy > 0) state.counters["copies"] = Median(bodyNs) / copy;
}

void BM_BackBufferCopy(benchmark::State& state) {
  Measure(state, [] { CopyNs(); });
}
BENCHMARK(BM_BackBufferCopy);

// ---------------------------------------------------------------- the real game

struct StopRun {};

struct Key {
  int at;  // ms after the start of the clock
  const char* name;
  const char* modifiers = "";
};

std::vector<ScriptEvent> Script(const std::vector<Key>& keys, int64_t clock) {
  std::string text;
  for (const Key& k : keys) {
    const std::string what = std::string(k.name) == "right" ? "mouse right" : std::string("key ") + k.name;
    text += std::to_string(clock + k.at) + " " + what + " down" + (k.modifiers[0] != 0 ? " " : "") + k.modifiers + "\n";
    text += std::to_string(clock + k.at + 40) + " " + what + " up\n";
  }
  std::vector<ScriptEvent> events;
  std::string error;
  ParseScript(text, events, error);
  return events;
}

// The real game on the headless platform with a settings file and a script;
// atPresent is called after every presented frame until it returns false.
void RunGame(const std::string& save, const std::vector<Key>& keys, int64_t clock, int64_t untilMs,
             const std::function<bool(World&, HeadlessPlatform&)>& atPresent,
             const std::function<void(std::string_view)>& onSound = {}) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zk-bench-" + std::to_string(::getpid()) + "-" + std::to_string(clock));
  std::filesystem::create_directories(dir);
  const std::string ini = (dir / "bench.ini").string();
  if (!save.empty()) {
    std::FILE* f = std::fopen(ini.c_str(), "w");
    if (f != nullptr) {
      std::fprintf(f, "[GAME]\nTESTMODE=True\n[SAVE]\n%s", save.c_str());
      std::fclose(f);
    }
  }
  auto platformOwner = std::make_unique<HeadlessPlatform>(clock, ini, dir.string());
  auto worldOwner = std::make_unique<World>();
  HeadlessPlatform& platform = *platformOwner;
  World& world = *worldOwner;
  if (onSound) {
    platform.SetLog([&](int64_t, std::string_view what, std::string_view detail) {
      if (what == "sound") onSound(detail);
    });
  }
  platform.SetScript(Script(keys, clock));
  platform.SetUntil(clock + untilMs);
  platform.onPresent = [&](int64_t, int64_t) {
    if (!atPresent(world, platform)) throw StopRun{};
  };
  try {
    StartUpWithControlsProc(world, platform);
    MainLoopProc(world);
  } catch (const StopRun&) {
  } catch (const ProcessEnd&) {
  }
  platform.onPresent = nullptr;
  worldOwner.reset();
  platformOwner.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

std::vector<Key> Continue(std::vector<Key> more) {
  std::vector<Key> keys{{100, "Down"}, {200, "Space"}};
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// A busy play frame of a layout: its scene played by the computer with the
// companions and the top weapon level, held at the 45th frame of play.
void BM_BusyPlayFrame(benchmark::State& state) {
  const int layout = static_cast<int>(state.range(0));
  const std::map<int, int> sceneOf{{1, 1}, {4, 11}, {8, 12}, {9, 15}, {10, 18}, {11, 20}};
  const int scene = sceneOf.at(layout);
  const std::string save = "STAGE=" + std::to_string(scene - 1) + "\nNINJAS=9\nWEAPON=0\nWEAPON0LVL=8\n";
  std::optional<World> held;
  int32_t heldMs = 0;
  TestWorld owner;  // keeps a platform alive for the held world
  int playFrames = 0;
  RunGame(save, Continue({{400, "A", "shift"}, {500, "B"}}), 1000000, 60000, [&](World& w, HeadlessPlatform& p) {
    if (!w.gameRunning || w.sceneCardTimer < 160 || w.stageLayout != layout) return true;
    if (++playFrames < 45) return true;
    held.emplace(w);
    heldMs = p.TimeMs();
    return false;
  });
  if (!held || held->heroLost || held->sceneOver) {
    state.SkipWithError("the scene did not reach a busy frame");
    return;
  }
  // Every iteration draws the frame after the held one from the same world:
  // the held state is copied back, with its two clock fields moved on as far
  // as the platform's clock has, so that each frame finds the same time gone
  // since the last wait and the FPS window. The screen, its pictures and
  // caches stay, as they do from frame to frame.
  Platform& platform = *owner.platform;
  World& live = *held;
  live.platform = &platform;
  World prepared = live;
  prepared.screen = Screen{};
  auto restore = [&] {
    Screen screen = std::move(live.screen);
    live = prepared;
    live.screen = std::move(screen);
    const int32_t since = ElapsedMs(platform.TimeMs(), heldMs);
    live.lastWaitEnd = LaterMs(prepared.lastWaitEnd, since);
    live.fpsWindowStart = LaterMs(prepared.fpsWindowStart, since);
  };
  // One frame untimed first, so that the screen holds what this frame draws
  // (texts composed on this platform) before the first timed one.
  restore();
  SceneFrameProc(live);
  int actors = 0, heroShots = 0, enemyShots = 0;
  for (const ActorRecord& a : prepared.entities) actors += a.state != 0;
  for (const ShotRecord& s : prepared.heroShots) heroShots += s.phase != 0;
  for (const auto& slot : prepared.enemyShots) {
    for (const ShotRecord& s : slot) enemyShots += s.phase != 0;
  }
  Measure(
      state, [&] { SceneFrameProc(live); }, restore);
  state.counters["actors"] = actors;
  state.counters["hero_shots"] = heroShots;
  state.counters["enemy_shots"] = enemyShots;
}
BENCHMARK(BM_BusyPlayFrame)->Arg(1)->Arg(4)->Arg(8)->Arg(9)->Arg(10)->Arg(11);

// Frames of one kind as the game makes them, each timed from the previous
// presentation to its own beside a copy of the back buffer.
struct KindRun {
  const char* kind;
  int64_t clock;
  const char* save;
  std::vector<Key> keys;
  int untilMs;
};

const std::vector<KindRun>& KindRuns() {
  static const std::vector<KindRun> runs = [] {
    std::vector<Key> finalScene = Continue({{300, "Space"}, {500, "A", "shift"}, {600, "5"}});
    for (int t = 1000; t < 70000; t += 1500) finalScene.push_back({t, "K"});
    std::vector<Key> tallies = Continue({{400, "Space"}});
    for (int t = 3000; t < 80000; t += 10000) tallies.push_back({t, "C", "shift"});
    return std::vector<KindRun>{
        {"title-rays", 1000000, "", {}, 15000},
        {"title-sunset", 2000000, "", {}, 15000},
        {"demo", 1000000, "", {}, 40000},
        {"card", 1000000, "STAGE=0\n", Continue({}), 6000},
        {"tally", 1000000, "STAGE=0\n", tallies, 80000},
        {"game-over", 1000000, "STAGE=3\nNINJAS=0\n", Continue({{400, "Space"}, {3000, "V"}}), 12000},
        {"interlude", 1000000, "STAGE=9\n", Continue({{400, "Space"}, {1000, "C", "shift"}}), 20000},
        {"ending", 1000000, "STAGE=19\nNINJAS=9\nSCORE=99999999\nWEAPON=1\nWEAPON1LVL=8\nKELMODOLVL=3\n", finalScene,
         70000},
        {"panel", 1000000, "STAGE=1\n", Continue({{400, "Space"}, {1000, "C"}, {6000, "C"}, {6500, "Tab"}}), 12000},
    };
  }();
  return runs;
}

void BM_FrameKind(benchmark::State& state) {
  const KindRun& run = KindRuns()[static_cast<size_t>(state.range(0))];
  state.SetLabel(run.kind);
  std::vector<double> drawNs, copyNs;
  for (auto _ : state) {
    FrameKindTracker kinds;
    auto last = Clock::now();
    RunGame(
        run.save, run.keys, run.clock, run.untilMs,
        [&](World& w, HeadlessPlatform&) {
          const auto now = Clock::now();
          if (kinds.KindOf(w) == run.kind) {
            drawNs.push_back(std::chrono::duration<double, std::nano>(now - last).count());
            copyNs.push_back(CopyNs());
          }
          last = Clock::now();
          return true;
        },
        [&](std::string_view sound) { kinds.NoteSound(sound); });
  }
  if (drawNs.empty()) {
    state.SkipWithError("no frame of this kind");
    return;
  }
  const double copy = Median(copyNs);
  state.counters["copies"] = Median(drawNs) / copy;
  state.counters["frames"] = static_cast<double>(drawNs.size());
}
BENCHMARK(BM_FrameKind)->DenseRange(0, 8)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- primitives

void BM_MaskedCopyFullScreen(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  BuildMaskPairProc(w, 256, 240, Pic(Img::img_subtitle, 0), Pic(Img::img_subtitle, 1), false, false, 0);
  Measure(state, [&] { MaskBlitProc(w, 0, 0, 0, 0, 256, 240, 0, 0, 0); });
}
BENCHMARK(BM_MaskedCopyFullScreen);

// The scene card's backdrop: the clear held back, then the title pair over
// it, in a colour that changes every frame as the card's does.
void BM_MaskedCopyOverClear(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  BuildMaskPairProc(w, 256, 240, Pic(Img::img_subtitle, 0), Pic(Img::img_subtitle, 1), false, false, 0);
  int frame = 0;
  Measure(state, [&] {
    const int k = frame++ % 80;
    BeginBackdropProc(w);
    SetBackColourProc(w, Rgb(255 - 2 * k, 0, 2 * k));
    MaskBlitProc(w, 0, 0, 0, 0, 256, 240, 0, 0, 0);
    EndBackdropProc(w);
  });
}
BENCHMARK(BM_MaskedCopyOverClear);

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

// A gorge picture decoded from its embedded file.
void BM_DecodeStagePicture(benchmark::State& state) {
  Measure(
      state, [] { Pic(Img::img_kelmodo_stage, 1); }, [] { ReleasePicture(Img::img_kelmodo_stage, 1); });
}
BENCHMARK(BM_DecodeStagePicture);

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

// The same text every frame: drawn from its composed picture.
void BM_OutlinedTextRepeated(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] { DrawTextProc(w, "SCENE CLEAR BONUS ", Rgb(255, 0, 255), 0, 130, 100); });
}
BENCHMARK(BM_OutlinedTextRepeated);

// A text that changes every frame: composed each time.
void BM_OutlinedTextChanging(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  int n = 0;
  Measure(state, [&] { DrawTextProc(w, "SCORE " + std::to_string(n++), Rgb(255, 255, 255), 0, 130, 100); });
}
BENCHMARK(BM_OutlinedTextChanging);

// The darkening pass of layouts 9 and 10 and of the tally: a box over the
// whole screen in mask mode.
void BM_DarkeningBoxFullScreen(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] {
    SetDrawModeProc(w, DrawMode::MaskPen);
    FillBoxProc(w, 0, 0, 7770, 6645, Rgb(240, 120, 120));
    ResetPenProc(w);
  });
}
BENCHMARK(BM_DarkeningBoxFullScreen);

void BM_ThickLines(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] {
    SetPenWidthProc(w, 9);
    for (int i = 0; i < 36; ++i) LineProc(w, 5000, 1000, static_cast<Single>(200 * i), 6000, Rgb(223, 0, 0));
    ResetPenProc(w);
  });
}
BENCHMARK(BM_ThickLines);

// The fire magic's four arms well out, three passes each: every iteration
// draws the same frame of it again over a cleared screen.
void BM_FireMagic(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  const Single cx = w.scrollX + 3500, cy = w.scrollY - w.groundY + 3000;
  w.fireTrail[0][0] = PointRecord{cx, cy, cx, cy};
  w.fireMagic = 1;
  for (int frame = 0; frame < 24; ++frame) FireMagicProc(w);
  PointRecord trail[25][4];
  std::memcpy(trail, w.fireTrail, sizeof trail);
  const Single magic = w.fireMagic, angle = w.titleRayAngle;
  Measure(
      state, [&] { FireMagicProc(w); },
      [&] {
        std::memcpy(w.fireTrail, trail, sizeof trail);
        w.fireMagic = magic;
        w.titleRayAngle = angle;
        ClearBackBufferProc(w);
      });
}
BENCHMARK(BM_FireMagic);

// The title's background alone: the rays (style 1) or the sunset (style 0).
void BM_TitleBackground(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  const int style = static_cast<int>(state.range(0));
  w.titleTimer = 100;
  Measure(state, [&] {
    DrawTitleBackgroundProc(w, style, false);
    if (w.titleTimer > 220) w.titleTimer = 100;
  });
}
BENCHMARK(BM_TitleBackground)->Arg(0)->Arg(1);

// A sky of eighteen thickening rays over a clear with a sun, turning a step
// a frame through twenty steps: drawn line by line (0) or painted from its
// kept runs (1).
void BM_RaySky(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  std::vector<SkyDrawing> skies;
  for (int turn = 0; turn < 20; ++turn) {
    SkyDrawing& sky =
        skies.emplace_back(SkyDrawing{Rgb(0, 0, 223), Rgb(223, 223, 223), Rgb(223, 223, 0), {}, 414, 74, 40});
    for (int r = 0; r < 18; ++r) {
      const double theta = (turn + 20 * r) * 3.141592653589793 / 180;
      for (int k = 0; k < 8; ++k) {
        sky.lines.insert(sky.lines.end(), {414 + static_cast<int>(std::cos(theta) * 67 * k),
                                           74 + static_cast<int>(std::sin(theta) * 67 * k),
                                           414 + static_cast<int>(std::cos(theta) * 67 * (k + 1)),
                                           74 + static_cast<int>(std::sin(theta) * 67 * (k + 1)), 2 + (6 * k + 3) / 5});
      }
    }
  }
  const bool kept = state.range(0) == 1;
  size_t frame = 0;
  Measure(state, [&] {
    const SkyDrawing& sky = skies[frame++ % skies.size()];
    if (kept) {
      PaintKeptSkyProc(w, sky);
      return;
    }
    SetBackColourProc(w, sky.clear);
    for (size_t i = 0; i < sky.lines.size(); i += 5) {
      SetPenWidthProc(w, sky.lines[i + 4]);
      LineProc(w, sky.lines[i] * 15.0f, sky.lines[i + 1] * 15.0f, sky.lines[i + 2] * 15.0f, sky.lines[i + 3] * 15.0f,
               sky.lineColour);
    }
    SetPenWidthProc(w, sky.dotWidth);
    LineProc(w, sky.dotX * 15.0f, sky.dotY * 15.0f, sky.dotX * 15.0f, sky.dotY * 15.0f, sky.dotColour);
  });
}
BENCHMARK(BM_RaySky)->Arg(0)->Arg(1);

void BM_StatusLine(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  w.jewels = 3;
  w.sceneCardTimer = 160;
  w.sceneNo = 12;
  Measure(state, [&] { DrawStatusProc(w); });
}
BENCHMARK(BM_StatusLine);

// ---------------------------------------------------------------- presentation

// The headless platform's present plus the zoom bookkeeping.
void BM_PresentHeadless(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  Measure(state, [&] { PresentFrame(w); });
}
BENCHMARK(BM_PresentHeadless);

// The shop and the settings panel over the frame (arg 0: the shop alone,
// 1: the settings panel alone, 2: both).
void BM_PresentPanels(benchmark::State& state) {
  TestWorld t;
  World& w = *t;
  w.frameCheatVisible = state.range(0) != 1;
  w.frameConfigVisible = state.range(0) != 0;
  PresentFrame(w);  // the captions laid out once
  Measure(state, [&] { PresentFrame(w); });
}
BENCHMARK(BM_PresentPanels)->Arg(0)->Arg(1)->Arg(2);

// The platform's present of a frame at 1:1; with `changing`, every pixel of
// the frame changes between two presents (outside the timing).
void SdlPresent(benchmark::State& state, bool changing = false) {
  PortSettings port;
  port.scale = 1;
  SdlPlatform platform(port);
  if (!platform.Ok()) {
    state.SkipWithError("no SDL video");
    return;
  }
  Surface back;
  back.Resize(kBackBufferWidth, kBackBufferHeight, 0x336699);
  ZoomCopy zoom;
  std::function<void()> change;
  if (changing) change = [&back] { std::ranges::for_each(back.pixels, [](uint32_t& p) { p ^= 0x010101; }); };
  Measure(
      state, [&] { platform.Present(back, nullptr, zoom); }, change);
}

// SDL's offscreen video driver: texture upload and copy, no display.
void BM_PresentSdlOffscreen(benchmark::State& state) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  const std::string before = saved != nullptr ? saved : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlPresent(state);
  if (saved != nullptr) {
    setenv("SDL_VIDEODRIVER", before.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}
BENCHMARK(BM_PresentSdlOffscreen);

// A real window on the display (Xvfb in scripts/test.sh), shown 1:1.
void BM_PresentSdlWindow(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  SdlPresent(state);
}
BENCHMARK(BM_PresentSdlWindow);

// The same with every pixel of the frame changed between two presents.
void BM_PresentSdlWindowAllNew(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  SdlPresent(state, true);
}
BENCHMARK(BM_PresentSdlWindowAllNew);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
