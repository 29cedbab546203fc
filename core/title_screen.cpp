// The animated title: rays or sunset, the title picture, texts and menu.
#include "core/title_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "core/main_loop.h"
#include "core/scoring.h"
#include "core/version.h"
#include "platform/platform.h"
#include "render/presentation.h"
#include "render/primitives.h"

namespace {

constexpr uint32_t kBlue = Rgb(0, 0, 255);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kYellow = Rgb(255, 255, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);

void DrawRaysTurnProc(World& world, Boolean endingMode, double cx, double cy) {
  world.titleRayAngle = static_cast<Single>(Mod(world.titleRayAngle + 1, 360));
  const int step = endingMode ? 20 : 10;
  for (int a = 10; a <= 360; a += step) {
    const bool red = Mod(a, 20) == 0;
    double px = cx, py = cy;
    for (int d = 0; d <= 8000; d += 1000) {
      SetPenWidthProc(world, RoundHalfEven(d / 1000.0 + d / 5000.0 + 1));
      const double theta = (world.titleRayAngle + a + 90) * world.degToRad;
      const double x = cx + std::cos(theta) * d;
      const double y = cy + std::sin(theta) * d;
      if (d == 0) {
        const uint32_t c = red ? (endingMode ? Rgb(0, 0, 223) : Rgb(223, 0, 0)) : Rgb(223, 223, 223);
        LineProc(world, static_cast<Single>(x), static_cast<Single>(y), static_cast<Single>(x), static_cast<Single>(y), c);
      } else {
        LineProc(world, static_cast<Single>(px), static_cast<Single>(py), static_cast<Single>(x), static_cast<Single>(y),
                 red ? Rgb(223, 0, 0) : Rgb(223, 223, 223));
      }
      px = x;
      py = y;
    }
  }
  world.titleTimer += 1;
  if (world.titleTimer > 360) world.titleTimer = 10;
}

void DrawSunsetProc(World& world) {
  const int r = world.titleTimer;
  int b = 0;
  if (r <= 127) b = IntDiv(r, 2);
  else if (r <= 199) b = 64;
  else b = std::max(264 - r, 0);
  SetBackColourProc(world, Rgb(std::min(r, 255), 0, b));
  world.titleTimer += 1;
  const double rr = world.titleTimer;
  const RgbaImage& image = Pic(Img::img_subtitle, 0);
  const RgbaImage& mask = Pic(Img::img_subtitle, 1);
  if (rr > 223) {
    const Single w = 127 + 256 * 223 / 300.0f, h = 120 + 240 * 223 / 300.0f;
    BuildMaskPairProc(world, w, h, image, mask, true, false, 0);
    MaskBlitProc(world, 0, 356.8f, 0, 0, w, h, 0, 0, 0);
  } else {
    const Single w = static_cast<Single>(127 + 256 * rr / 300), h = static_cast<Single>(120 + 240 * rr / 300);
    BuildMaskPairProc(world, w, h, image, mask, true, false, 0);
    MaskBlitProc(world, 0, static_cast<Single>(480 * rr / 300), 0, 0, w, h, 0, 0, 0);
    FillBoxProc(world, 0, static_cast<Single>(world.screenHeight / 15 * 6 + 18 * rr), world.screenWidth, world.screenHeight,
                Rgb(0, 0, 0));
  }
}

void DrawTitlePictureAndMenuProc(World& world) {
  FillBoxProc(world, 1600, 4700, 5900, 6200, kBlue);
  FillBoxProc(world, 1700, 4800, 5800, 6100, Rgb(15, 15, 15));
  const RgbaImage& image = Pic(Img::img_title, 1);
  BuildMaskPairProc(world, static_cast<Single>(image.width), static_cast<Single>(image.height), image,
                    Pic(Img::img_title, 0), false, false, 0);
  MaskBlitProc(world, 0, 0, 0, 0, static_cast<Single>(image.width), static_cast<Single>(image.height), 0, 0, 0);
  DrawTextProc(world, std::string("v") + kVersionText + " ", kRed, kBlue, 340, 260);
  DrawTextProc(world, "VS ", kYellow, kBlue, 120, 235);
  DrawTextProc(world, "操作方法：矢印キーで移動、Xで攻撃 ", kWhite, kBlue, 60, 285);
  DrawTextProc(world, "PUSH SPACE TO PLAY ", kYellow, kRed, 120, 320);
  DrawTextProc(world, "START ", kYellow, kRed, 180, 350);
  DrawTextProc(world, "CONTINUE ", kYellow, kRed, 180, 380);
  DrawPicProc(world, Pic(Img::img_syr, Mod(IntDiv(world.titleTimer, 2), 2)), 2500,
              static_cast<Single>(5200 + (world.continueSelected ? 460 : 0)), false);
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
    DrawPicProc2(world, Pic(Img::img_moon, 0), static_cast<Single>(cx - 1.53 * w), static_cast<Single>(cy - 1.46 * h), false,
                 w, 0, 3.9f * h, 3.9f * h);
    SetDrawModeProc(world, DrawMode::MergeNotPen);
    const int r = std::clamp<int>(world.titleTimer, 0, 255);
    LineProc(world, static_cast<Single>(cx), static_cast<Single>(cy), static_cast<Single>(cx), static_cast<Single>(cy), Rgb(r, 0, r));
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
  const int style = Mod(world.random.Next() * 2, 2);
  if (style == 1) {
    SetBackColourProc(world, Rgb(199, 0, 0));
  } else {
    SetBackColourProc(world, Rgb(0, 0, 127));
    BuildMaskPairProc(world, 256, 240, Pic(Img::img_subtitle, 0), Pic(Img::img_subtitle, 1), true, false, 0);
  }
  world.titleTimer = world.demoKind == 2 ? 223 : 0;
  world.heroLost = false;
  for (;;) {
    if (!endingMode && world.gameRunning) {
      SetPenWidthProc(world, 1);
      return;
    }
    MusicStepProc(world);
    DrawTitleBackgroundProc(world, style, endingMode);
    DrawTitlePictureAndMenuProc(world);
    DrawScoreLinesProc(world);
    FpsStepProc(world, RoundHalfEven(1000.0 / (2.0 * world.loopInterval)));
    if (world.showFps) DrawTextProc(world, world.fpsText, kRed, Rgb(0, 0, 0), 370, 360);
    LoadMusicStepProc(world);
    if (world.windowMode == 2 && world.platform != nullptr) world.platform->zoompictitleVisible = true;
    PresentFrame(world);
    WaitFrameProc(world, 2 * world.loopInterval);
  }
}

void InterludeProc(World& world) {
  PlaySoundProc(world, Sound::NIN_ed);
  const RgbaImage& mask = Pic(Img::img_subtitle, 0);
  BuildMaskPairProc(world, static_cast<Single>(mask.width), static_cast<Single>(mask.height), Pic(Img::img_ed, 0), mask,
                    false, false, 0);
  MaskBlitProc(world, 0, 0, 0, 0, static_cast<Single>(mask.width), static_cast<Single>(mask.height), 0, 0, 0);
  DrawTextProc(world, "DREAM IS MORE CONTINUED... ", Rgb(0, 0, 0), kBlue, 80, 300);
  PresentFrame(world);
  WaitFrameProc(world, 8000);
}
