// The animated title: rays or sunset, the title picture, texts and menu; the
// attract demo's start, and the ending on the ship.
#include "core/title_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "base/version.h"
#include "core/main_loop.h"
#include "core/music_loading.h"
#include "core/scene_setup.h"
#include "core/scoring.h"
#include "enemies/collisions.h"
#include "enemies/enemy_behaviours.h"
#include "platform/platform.h"
#include "player/hero_drawing.h"
#include "player/hero_motion.h"
#include "render/actor_drawing.h"
#include "render/effects.h"
#include "render/presentation.h"
#include "render/raster/cover.h"
#include "render/raster/kept_sky.h"
#include "render/raster/primitives.h"

namespace {

using namespace text_colour;

// One turn of the rays: each a dot at the centre, then eight segments
// outwards, each thicker, to the points xs, ys, pen widths before each.
struct Ray {
  Single xs[9], ys[9];
  int widths[8];
  uint32_t dotColour, colour;
};

// The rays of the next turn, with the title's clock moved on.
int NextRaysTurn(World& world, Boolean endingMode, double cx, double cy, Ray (&rays)[36]) {
  world.titleRayAngle = static_cast<Single>(Mod(world.titleRayAngle + 1, 360));
  const int step = endingMode ? 20 : 10;
  auto penAt = [](int d) { return RoundHalfEven(d / 1000.0 + d / 5000.0 + 1); };
  int n = 0;
  for (int a = 10; a <= 360; a += step) {
    const bool red = Mod(a, 20) == 0;
    Ray& ray = rays[n++];
    for (int k = 0; k <= 8; ++k) {
      const int d = 1000 * k;
      const double theta = (world.titleRayAngle + a + 90) * world.degToRad;
      ray.xs[k] = static_cast<Single>(cx + std::cos(theta) * d);
      ray.ys[k] = static_cast<Single>(cy + std::sin(theta) * d);
      if (k > 0) ray.widths[k - 1] = penAt(d);
    }
    ray.dotColour = red ? (endingMode ? Rgb(0, 0, 223) : Rgb(223, 0, 0)) : Rgb(223, 223, 223);
    ray.colour = red ? Rgb(223, 0, 0) : Rgb(223, 223, 223);
  }
  world.titleTimer += 1;
  if (world.titleTimer > 360) world.titleTimer = 10;
  return n;
}

void DrawRaysProc(World& world, const Ray* rays, int n) {
  for (int r = 0; r < n; ++r) {
    const Ray& ray = rays[r];
    SetPenWidthProc(world, 1);
    LineProc(world, ray.xs[0], ray.ys[0], ray.xs[0], ray.ys[0], ray.dotColour);
    PolylineProc(world, ray.xs, ray.ys, ray.widths, 9, ray.colour);
  }
}

void DrawRaysTurnProc(World& world, Boolean endingMode, double cx, double cy) {
  Ray rays[36];
  DrawRaysProc(world, rays, NextRaysTurn(world, endingMode, cx, cy, rays));
}

// The ending's sky: the clear, the rays' turns of the frame and the sun over
// them. Its rays are all of one colour and come back to the same places
// every twenty turns: the sky is painted from the runs kept for them.
void DrawEndingSkyProc(World& world) {
  const double cx = world.screenWidth / 5 * 4;
  const double cy = world.screenHeight / 6;
  static thread_local std::vector<Ray> turns;
  turns.clear();
  do {
    Ray rays[36];
    const int n = NextRaysTurn(world, true, cx, cy, rays);
    turns.insert(turns.end(), rays, rays + n);
  } while (world.titleTimer < 10);
  const uint32_t sun = Rgb(223, 223, 0);
  auto px = [](Single units) { return RoundHalfEven(units / kUnitsPerPixel); };
  static thread_local SkyDrawing sky;
  sky.clear = world.screen.backColour;
  sky.lineColour = turns.front().colour;
  sky.dotColour = sun;
  sky.dotX = px(static_cast<Single>(cx));
  sky.dotY = px(static_cast<Single>(cy));
  sky.dotWidth = 40;
  // Lines of one colour leave the same pixels in any order: the rays are
  // put in order, for a turn to find the sky of the same rays in another order.
  using RayLines = std::array<int, 45>;
  static thread_local std::vector<RayLines> lines;
  lines.clear();
  bool oneColour = true;
  for (const Ray& ray : turns) {
    oneColour = oneColour && ray.colour == sky.lineColour && ray.dotColour == sky.lineColour;
    RayLines& l = lines.emplace_back();
    l[0] = l[2] = px(ray.xs[0]);
    l[1] = l[3] = px(ray.ys[0]);
    l[4] = 1;
    for (int k = 0; k < 8; ++k) {
      int* g = &l[static_cast<size_t>(5 * k + 5)];
      g[0] = px(ray.xs[k]), g[1] = px(ray.ys[k]), g[2] = px(ray.xs[k + 1]), g[3] = px(ray.ys[k + 1]);
      g[4] = ray.widths[k];
    }
  }
  std::sort(lines.begin(), lines.end());
  sky.lines.clear();
  for (const RayLines& l : lines) sky.lines.insert(sky.lines.end(), l.begin(), l.end());
  if (oneColour) {
    PaintKeptSkyProc(world, sky);
  } else {
    ClearBackBufferProc(world);
    DrawRaysProc(world, turns.data(), static_cast<int>(turns.size()));
    SetPenWidthProc(world, 40);
    LineProc(world, static_cast<Single>(cx), static_cast<Single>(cy), static_cast<Single>(cx), static_cast<Single>(cy),
             sun);
  }
  SetPenWidthProc(world, 1);
}

void DrawSunsetProc(World& world) {
  const int r = world.titleTimer;
  int b = 0;
  if (r <= 127)
    b = IntDiv(r, 2);
  else if (r <= 199)
    b = 64;
  else
    b = std::max(264 - r, 0);
  // The clear is held back: the picture paints its opaque part once.
  BeginBackdropProc(world);
  SetBackColourProc(world, Rgb(std::min(r, 255), 0, b));
  world.titleTimer += 1;
  const double rr = world.titleTimer;
  const RgbaImage& image = Pic(Img::img_subtitle, 0);
  const RgbaImage& mask = Pic(Img::img_subtitle, 1);
  if (rr > 223) {
    const Single w = 127 + 256 * 223 / 300.0f, h = 120 + 240 * 223 / 300.0f;
    MaskBlitScaledProc(world, w, h, image, mask, true, false, 0, 356.8f);
  } else {
    const Single w = static_cast<Single>(127 + 256 * rr / 300), h = static_cast<Single>(120 + 240 * rr / 300);
    const Single boxTop = static_cast<Single>(world.screenHeight / 15 * 6 + 18 * rr);
    CoverRowsFromProc(world, boxTop);  // the black box below
    // The growing picture is scaled straight into the screen, leaving pair 0
    // to the title picture.
    MaskBlitScaledProc(world, w, h, image, mask, true, false, 0, static_cast<Single>(480 * rr / 300));
    FillBoxProc(world, 0, boxTop, world.screenWidth, world.screenHeight, Rgb(0, 0, 0));
  }
  EndBackdropProc(world);
}

// Pair 0 filled with the title picture (a fill it already holds is kept).
void BuildTitlePairProc(World& world) {
  const RgbaImage& image = Pic(Img::img_title, 1);
  BuildMaskPairProc(world, static_cast<Single>(image.width), static_cast<Single>(image.height), image,
                    Pic(Img::img_title, 0), false, false, 0);
}

// The title's background, left out where the menu's box and the title
// picture will paint over it.
void DrawCoveredTitleBackgroundProc(World& world, int style) {
  BuildTitlePairProc(world);
  BeginCoverProc(world, 0, 0, 0, 1600, 4700, 5900, 6200);
  DrawTitleBackgroundProc(world, style, false);
  EndCoverProc(world);
}

void DrawTitlePictureAndMenuProc(World& world) {
  BuildTitlePairProc(world);
  struct Text {
    std::string text;
    uint32_t colour, shadowColour;
    Single left, top;
  };
  const Text texts[] = {
      {std::string("v") + kVersionText + " ", kRed, kBlue, 340, 260},
      {"VS ", kYellow, kBlue, 120, 235},
      {"操作方法：矢印キーで移動、Xで攻撃 ", kWhite, kBlue, 60, 285},
      {"PUSH SPACE TO PLAY ", kYellow, kRed, 120, 320},
      {"START ", kYellow, kRed, 180, 350},
      {"CONTINUE ", kYellow, kRed, 180, 380},
  };
  // The texts from the first on that lie wholly on the cover are painted
  // with it, in their order, and named in its key.
  size_t onCover = 0;
  std::string key;
  for (const Text& t : texts) {
    const std::array<int, 4> ink = TextInkBoxProc(world, t.text, t.colour, t.shadowColour, t.left, t.top);
    if (!CoverHolds(world.screen.cover, ink[0], ink[1], ink[2], ink[3])) break;
    key += t.text + '\n' + std::to_string(t.colour) + ' ' + std::to_string(t.shadowColour) + ' ' +
           std::to_string(t.left) + ' ' + std::to_string(t.top) + '\n';
    ++onCover;
  }
  // The menu's box and the title picture paint the cover: laid back where
  // anything drew over it since they were last painted.
  bool painted = false;
  PaintCoverProc(
      world,
      [&] {
        painted = true;
        // The menu's blue box, pixels 107 to 393 by 313 to 413, as its edges
        // around the dark box inside it, 113 to 387 by 320 to 407.
        FillBoxProc(world, 1600, 4700, 5900, 4785, kBlue);
        FillBoxProc(world, 1600, 6115, 5900, 6200, kBlue);
        FillBoxProc(world, 1600, 4800, 1685, 6100, kBlue);
        FillBoxProc(world, 5815, 4800, 5900, 6100, kBlue);
        FillBoxProc(world, 1700, 4800, 5800, 6100, Rgb(15, 15, 15));
        const RgbaImage& image = Pic(Img::img_title, 1);
        MaskBlitProc(world, 0, 0, 0, 0, static_cast<Single>(image.width), static_cast<Single>(image.height), 0, 0, 0);
        for (size_t k = 0; k < onCover; ++k) {
          DrawTextProc(world, texts[k].text, texts[k].colour, texts[k].shadowColour, texts[k].left, texts[k].top);
        }
      },
      key);
  // Texts laid back with the cover are noted as drawn all the same, as
  // DrawTextProc notes each of its three passes.
  for (size_t k = 0; k < onCover && !painted && world.platform != nullptr; ++k) {
    for (int pass = 0; pass < 3; ++pass) world.platform->NoteText(texts[k].text);
  }
  for (size_t k = onCover; k < std::size(texts); ++k) {
    DrawTextProc(world, texts[k].text, texts[k].colour, texts[k].shadowColour, texts[k].left, texts[k].top);
  }
  DrawPicProc(world, Pic(Img::img_syr, Mod(IntDiv(world.titleTimer, 2), 2)), 2500,
              static_cast<Single>(5200 + (world.continueSelected ? 460 : 0)), false);
}

// The ending figures on the ship's deck: the first strolls and turns at
// random, the second follows it once it is left behind.
void StepEndingActorsProc(World& world, int c) {
  ActorRecord& lead = world.endingActors[0];
  if (lead.state == 1) {
    if (OneIn(world.random, 100)) {
      lead.state = 2;
    } else if (OneIn(world.random, 100)) {
      lead.state = 4;
    }
  } else if (lead.state == 2) {
    lead.x += lead.facingLeft ? -16 : 16;
    if (lead.x < 1800 || lead.x > 6200) {
      lead.x = lead.x < 1800 ? 1800 : 6200;
      lead.facingLeft = !lead.facingLeft;
      lead.state = 1;
    } else if (OneIn(world.random, 100)) {
      lead.state = 1;
    }
  } else if (lead.state == 4) {
    lead.facingLeft = OneIn(world.random, 2);
    lead.state = 1;
  }
  ActorRecord& follower = world.endingActors[1];
  if (follower.x > lead.x + 130 && lead.facingLeft) {
    follower.facingLeft = true;
    follower.state = 2;
    follower.x -= 15;
  } else if (follower.x < lead.x - 130 && !lead.facingLeft) {
    follower.facingLeft = false;
    follower.state = 2;
    follower.x += 15;
  } else {
    follower.state = 1;
    if (Mod(c, 40) == 0) follower.facingLeft = !follower.facingLeft;
  }
}

// The ship sailing across behind the final stage, its flag, rigging, screw
// and wake turning through their frames, with the two figures aboard.
void DrawShipProc(World& world, int c) {
  const Single x0 = static_cast<Single>(-30 * c);
  const Single y0 = -200 - 0.5f * world.scrollY + world.groundY;
  MaskBlitProc(world, x0, y0, 0, 0, 256, 128, 0, 0, 2);
  DrawPicProc(world, Pic(Img::img_misflag, 2 - std::abs(Mod(IntDiv(c, 6), 3))), x0 + 1080, y0 + 960, true);
  DrawPicProc2(world, Pic(Img::img_mishair, 2 - std::abs(Mod(IntDiv(c, 4), 3))), x0 + 5340, y0 + 50, true, 0, 0, 960,
               960);
  DrawPicProc2(world, Pic(Img::img_misscrew, 2 - std::abs(Mod(IntDiv(c, 5), 3))), x0 + 6720, y0 + 2620, true, 0, 0, 960,
               960);
  DrawPicProc2(world, Pic(Img::img_miswater, std::abs(Mod(IntDiv(c, 4), 3))), x0 + 680, y0 + 3120, true, 0, 0, 960,
               960);
  DrawPicProc2(world, Pic(Img::img_miswater, 5 - std::abs(Mod(IntDiv(c, 6), 3))), x0 + 1640, y0 + 3120, true, 0, 0, 960,
               960);
  StepEndingActorsProc(world, c);
  for (int k = 0; k <= 1; ++k) {
    const ActorRecord& figure = world.endingActors[k];
    const int f = figure.state == 2 ? Mod(std::abs(IntDiv(c, 4)), 2) : 0;
    DrawPicProc(world, Pic(Img::img_mis, 2 * k + f), x0 + figure.x, y0 + figure.y, figure.facingLeft);
  }
}

// The sea, the ship once its clock has come round, and the final stage in
// front. The chaser's clock serves as the ship's clock in the ending.
void DrawEndingSceneryProc(World& world) {
  world.chaserClock = static_cast<Integer>(world.chaserClock > 299 ? -1000 : world.chaserClock + 1);
  FillBoxProc(world, 0, world.screenHeight - 1500, world.screenWidth, world.screenHeight, Rgb(0, 0, 99));
  if (world.chaserClock < -299) {
    // The figures board at one of four deck heights.
    const Single y = static_cast<Single>(Mod(world.random.Next() * 4, 4) * 470 + 900);
    world.endingActors[0].y = y;
    world.endingActors[1].y = y;
  } else {
    DrawShipProc(world, world.chaserClock);
  }
  MaskBlitProc(world, world.bgLeft, world.bgTop, 0, 0, world.stageW3, world.stageH3, 0, 0, 0);
}

// Whenever the figure in the leader slot is gone a new one drops from the sky.
void DropEndingFigureProc(World& world) {
  ActorRecord& figure = world.entities[35];
  if (figure.state != 0) return;
  PlaySoundProc(world, Sound::NIN_FALL);
  PlaySoundProc(world, Sound::NIN_ed);
  figure.kind = 0;
  figure.y = world.groundY - world.screenHeight;
  figure.x = static_cast<Single>(Mod(world.random.Next() * world.screenWidth, world.screenWidth));
  figure.isBoss = false;
  figure.state = 2;
  figure.motion = 1;
  figure.pose = 1;
}

// The explosions of destroyed bosses, as on a play frame.
void DrawBossBlastsProc(World& world) {
  const bool fourthLevel = world.kelmodoLevel == 4 && (world.sceneNo == 20 || world.bonusStage);
  for (int s = 0; s <= 35; ++s) {
    if (world.entities[s].state != 6 || !world.entities[s].isBoss) continue;
    if (s <= 34 && fourthLevel) continue;
    DrawBlastProc(world, static_cast<Integer>(s));
  }
}

void DrawFloorOutlinesProc(World& world) {
  for (int i = 0; i <= 8; ++i) {
    const Single top = world.floorY[i] - world.scrollY + world.groundY + 480;
    FillBoxProc(world, world.floorLeft[i] - world.scrollX, top, world.floorRight[i] - world.scrollX, top + 60,
                Rgb(0, 159, 0));
  }
}

// One frame of the ending, played by the computer until the hero is lost.
void EndingFrameProc(World& world, Boolean& endingMode) {
  const Boolean* sw = world.layerSwitch;
  world.autoMode = true;
  if (sw[1]) HeroStepProc(world);
  if (sw[2]) EnemyActProc(world);
  if (sw[4]) CollisionProc(world);
  world.bgTop = -(15 * world.stageH3) / 2 - world.scrollY + 4180;
  world.bgLeft = -(15 * world.stageW3) / 2 - world.scrollX;
  if (sw[0]) DrawEndingSceneryProc(world);
  DrawEdgeStripsProc(world);
  if (sw[6]) DrawHeroProc(world);
  DropEndingFigureProc(world);
  if (sw[7]) DrawActorsProc(world, false);
  if (sw[7]) DrawBossBlastsProc(world);
  if (world.showFps) DrawFloorOutlinesProc(world);
  if (world.entities[35].kind == 0) {
    const bool white = Mod(IntDiv(world.titleTimer, 4), 3) == 0;
    DrawTextProc(world, "THANKS FOR PLAYING ", white ? kWhite : kYellow, kBlue, 140, 85);
    DrawTextProc(world, "THE END ", white ? Rgb(0, 255, 0) : Rgb(0, 255, 255), kBlue, 215, 120);
  }
  if (world.heroLost) endingMode = false;
}

// The attract demo: a random scene (or a late one, or the late bonus stage)
// with a random weapon and levels, played by the computer.
void StartDemoProc(World& world) {
  world.titleTimer = 10;
  world.gameRunning = true;
  world.autoMode = true;
  if (world.platform != nullptr) world.random.Seed(world.platform->TimeMs());
  RandomGenerator& r = world.random;
  if (world.demoKind == 2) {
    world.kelmodoLevel = static_cast<Integer>(Mod(r.Next() * 4, 4));
    world.sceneNo = 19;
  } else if (world.demoKind == 1) {
    world.kelmodoLevel = static_cast<Integer>(world.testMode ? Mod(r.Next() * 4, 4) : Mod(r.Next() * 3, 3));
    world.sceneNo = static_cast<Integer>(10 + Mod(r.Next() * 10, 10));
  } else {
    world.kelmodoLevel = static_cast<Integer>(Mod(r.Next() * 3, 3) - 1);
    world.sceneNo = static_cast<Integer>(Mod(r.Next() * 19, 19));
  }
  SetBackColourProc(world, Rgb(0, 0, 0));
  world.weaponKind = static_cast<Integer>(Mod(r.Next() * 5, 5));
  if (world.demoKind == 2) {
    world.jewels = 3;  // the late bonus stage after scene 19
  } else if (world.sceneNo < 11) {
    world.jewels = static_cast<Integer>(Mod(r.Next() * 3, 3));
  } else {
    world.jewels = static_cast<Integer>(Mod(r.Next() * 4, 4));
  }
  if (world.demoKind == 1) world.demoKind = 0;  // a late-scene demo is asked for once
  constexpr Integer kLevels[5] = {0, 1, 2, 5, 8};
  for (int k = 0; k <= 4; ++k) {
    if (world.demoKind == 2) {
      world.weaponLevel[k] = 8;
      continue;
    }
    const int pick = Mod(r.Next() * 5, 5);
    world.weaponLevel[k] = pick == 0 ? Integer(k == world.weaponKind ? 1 : 0) : kLevels[pick];
  }
  world.zoompictitleVisible = false;
  SetupSceneProc(world);
  if (OneIn(r, 2)) {
    // The demo hero sets off with a jump.
    world.jumpCharge = 10;
    world.heroWalkVx = OneIn(r, 2) ? 32.0f : -32.0f;
  }
  SetPenWidthProc(world, 1);
}

}  // namespace

void DrawTitleBackgroundProc(World& world, int style, Boolean endingMode) {
  const double cx = world.screenWidth / 5 * 4;
  const double cy = world.screenHeight / 6;
  if (style == 1) {
    do {
      DrawRaysTurnProc(world, endingMode, cx, cy);
    } while (world.titleTimer < 10);
  } else {
    DrawSunsetProc(world);
  }
  SetPenWidthProc(world, endingMode ? 40 : 100);
  if (style == 1) {
    LineProc(world, static_cast<Single>(cx), static_cast<Single>(cy), static_cast<Single>(cx), static_cast<Single>(cy),
             endingMode ? Rgb(223, 223, 0) : Rgb(223, 0, 0));
  } else {
    LineProc(world, static_cast<Single>(cx), static_cast<Single>(cy), static_cast<Single>(cx), static_cast<Single>(cy),
             Rgb(255, 231, 163));
    const Single w = static_cast<Single>(Pic(Img::img_moon, 0).width * 15);
    const Single h = static_cast<Single>(Pic(Img::img_moon, 0).height * 15);
    DrawPicProc2(world, Pic(Img::img_moon, 0), static_cast<Single>(cx - 1.53 * w), static_cast<Single>(cy - 1.46 * h),
                 false, w, 0, 3.9f * h, 3.9f * h);
    SetDrawModeProc(world, DrawMode::MergeNotPen);
    const int r = std::clamp<int>(world.titleTimer, 0, 255);
    LineProc(world, static_cast<Single>(cx), static_cast<Single>(cy), static_cast<Single>(cx), static_cast<Single>(cy),
             Rgb(r, 0, r));
    SetDrawModeProc(world, DrawMode::Copy);
  }
  SetPenWidthProc(world, 1);
}

void TitleScreenProc(World& world, Boolean& endingMode) {
  // The title theme plays once per visit; the ending starts in silence.
  if (endingMode) {
    StopTrackProc(world);
  } else {
    world.musicTrack = 0;
  }
  world.musicLoop = false;
  const int style = endingMode ? 1 : Mod(world.random.Next() * 2, 2);
  if (style == 1) {
    SetBackColourProc(world, endingMode ? Rgb(0, 0, 223) : Rgb(199, 0, 0));
  } else {
    SetBackColourProc(world, Rgb(0, 0, 127));
    BuildMaskPairProc(world, 256, 240, Pic(Img::img_subtitle, 0), Pic(Img::img_subtitle, 1), true, false, 0);
  }
  world.titleTimer = world.demoKind == 2 ? 223 : 0;
  world.heroLost = false;
  for (;;) {
    if (!endingMode && world.gameRunning) {
      SetPenWidthProc(world, 1);
      ReleaseCoverProc(world);
      return;
    }
    const bool ending = endingMode;
    // The ending's clear is painted with its sky, after the music's step
    // that draws nothing.
    MusicStepProc(world);
    if (ending) {
      DrawEndingSkyProc(world);
    } else {
      DrawCoveredTitleBackgroundProc(world, style);
    }
    if (ending) {
      EndingFrameProc(world, endingMode);
    } else {
      DrawTitlePictureAndMenuProc(world);
    }
    DrawScoreLinesProc(world);
    const double frameMs = ending ? world.loopInterval : 2.0 * world.loopInterval;
    FpsStepProc(world, RoundHalfEven(1000.0 / frameMs));
    if (world.showFps) DrawTextProc(world, world.fpsText, kRed, Rgb(0, 0, 0), 370, 360);
    DrawMusicLoadingProc(world);
    LoadMusicStepProc(world);
    if (world.windowMode == 2) world.zoompictitleVisible = true;
    PresentFrame(world);
    // An ending that ends on this count is followed by the demo at once.
    if (!endingMode && world.titleTimer == 224) {
      ReleaseCoverProc(world);
      StartDemoProc(world);
      return;
    }
    WaitFrameProc(world, ending ? world.loopInterval : 2 * world.loopInterval);
  }
}

void InterludeProc(World& world) {
  PlaySoundProc(world, Sound::NIN_ed);
  const RgbaImage& mask = Pic(Img::img_subtitle, 0);
  // Shown once and never copied again: scaled straight into the screen.
  MaskBlitScaledProc(world, static_cast<Single>(mask.width), static_cast<Single>(mask.height), Pic(Img::img_ed, 0),
                     mask, false, false, 0, 0);
  DrawTextProc(world, "DREAM IS MORE CONTINUED... ", Rgb(0, 0, 0), kBlue, 80, 300);
  PresentAndWaitProc(world, 8000);
}
