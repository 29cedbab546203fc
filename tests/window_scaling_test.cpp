// The window's arithmetic: the whole factor that fits, the centred picture,
// each full-screen style, the way back to the game's units; the [PORT]
// settings with bad values; the pause switch and its clock.
#include "platform/window_scaling.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/pause_gate.h"
#include "platform/port_settings.h"
#include "platform/profile_strings.h"
#include "test_world.h"

namespace fs = std::filesystem;

TEST(WindowScaling, WholeFactorThatFitsTheArea) {
  struct Case {
    int w, h, factor;
  } cases[] = {
      {518, 443, 1},   {1035, 886, 1},  {1036, 885, 1},  {1036, 886, 2}, {1920, 1080, 2},
      {2560, 1440, 3}, {3840, 2160, 4}, {3840, 1080, 2}, {300, 200, 1},  {0, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeFactorThatFits(c.w, c.h), c.factor) << c.w << "x" << c.h;
}

TEST(WindowScaling, StartFactorIsTheSettingCappedToTheDesktop) {
  EXPECT_EQ(StartWindowFactor(0, 1920, 1050), 2);  // auto
  EXPECT_EQ(StartWindowFactor(1, 1920, 1050), 1);
  EXPECT_EQ(StartWindowFactor(3, 1920, 1050), 2);  // 3 would not fit
  EXPECT_EQ(StartWindowFactor(3, 3840, 2100), 3);
  EXPECT_EQ(StartWindowFactor(0, 640, 480), 1);
  EXPECT_EQ(StartWindowFactor(8, 400, 300), 1);  // never below 1
}

TEST(WindowScaling, WindowShowsTheWholeFactorCentredOnBlack) {
  EXPECT_EQ(WindowLayout(518, 443, ScaleFilter::Nearest).rect, (PixelRect{0, 0, 518, 443}));
  // A resized window: the factor drops to what fits and the picture centres.
  EXPECT_EQ(WindowLayout(1200, 900, ScaleFilter::Nearest).rect, (PixelRect{82, 7, 1036, 886}));
  EXPECT_EQ(WindowLayout(1036, 1000, ScaleFilter::Nearest).rect, (PixelRect{0, 57, 1036, 886}));
  EXPECT_EQ(WindowLayout(1553, 1328, ScaleFilter::Nearest).rect, (PixelRect{258, 221, 1036, 886}));
  EXPECT_FALSE(WindowLayout(1200, 900, ScaleFilter::Nearest).smooth);
  // Sharp: fitted keeping the shape, smoothed only where the fit is uneven.
  const PictureLayout sharp = WindowLayout(1200, 900, ScaleFilter::Sharp);
  EXPECT_EQ(sharp.rect, (PixelRect{74, 0, 1052, 900}));
  EXPECT_TRUE(sharp.smooth);
  EXPECT_FALSE(WindowLayout(1036, 886, ScaleFilter::Sharp).smooth);
}

TEST(WindowScaling, FullScreenStyles) {
  ZoomCopy zoom;  // the game's zoomed copy on a 1920 x 1080 screen
  zoom.visible = true;
  zoom.height = 16516;
  zoom.width = 20129;
  zoom.left = 14400 - 10064;  // centred on 1920 pixels
  const auto layout = [&](FullscreenStyle style, int drawW, int drawH, ScaleFilter filter = ScaleFilter::Nearest) {
    return FullscreenLayout(style, filter, zoom, 1920, 1080, drawW, drawH);
  };
  // Integer: whole factor, centred, square pixels, never smoothed.
  EXPECT_EQ(layout(FullscreenStyle::Integer, 1920, 1080).rect, (PixelRect{442, 97, 1036, 886}));
  EXPECT_EQ(layout(FullscreenStyle::Integer, 3840, 2160).rect, (PixelRect{884, 194, 2072, 1772}));
  EXPECT_FALSE(layout(FullscreenStyle::Integer, 1920, 1080, ScaleFilter::Sharp).smooth);
  // Aspect: as large as it fits, the shape kept.
  EXPECT_EQ(layout(FullscreenStyle::Aspect, 1920, 1080).rect, (PixelRect{328, 0, 1263, 1080}));
  EXPECT_EQ(layout(FullscreenStyle::Aspect, 1036, 2000).rect, (PixelRect{0, 557, 1036, 886}));
  EXPECT_TRUE(layout(FullscreenStyle::Aspect, 1920, 1080, ScaleFilter::Sharp).smooth);
  // Original: the game's own zoomed copy, in drawable pixels (doubled on a
  // display of twice the density), taller than the screen by the overscan.
  EXPECT_EQ(layout(FullscreenStyle::Original, 1920, 1080).rect, (PixelRect{289, 0, 1341, 1101}));
  EXPECT_EQ(layout(FullscreenStyle::Original, 3840, 2160).rect, (PixelRect{578, 0, 2682, 2202}));
  // A width correction past the whole width mirrors the copy.
  zoom.width = -30000;
  const PictureLayout mirrored = layout(FullscreenStyle::Original, 1920, 1080);
  EXPECT_TRUE(mirrored.mirrored);
  EXPECT_EQ(mirrored.rect, (PixelRect{289 - 2000, 0, 2000, 1101}));
}

TEST(WindowScaling, SharpPrescaleIsTheSmallestWholeEnlargementCovering) {
  EXPECT_EQ(SharpPrescale(PixelRect{0, 0, 518, 443}), 1);
  EXPECT_EQ(SharpPrescale(PixelRect{0, 0, 1263, 1080}), 3);
  EXPECT_EQ(SharpPrescale(PixelRect{0, 0, 1052, 900}), 3);
  EXPECT_EQ(SharpPrescale(PixelRect{0, 0, 9000, 8000}), 8);
}

TEST(WindowScaling, DrawablePositionsMapBackToUnits) {
  struct Case {
    PictureLayout layout;
    double x, y, xUnits, yUnits;
  } cases[] = {
      {{PixelRect{0, 0, 518, 443}}, 100, 50, 1500, 750},
      {{PixelRect{82, 7, 1036, 886}}, 82 + 200, 7 + 100, 1500, 750},  // factor 2, centred
      {{PixelRect{328, 0, 1263, 1080}}, 328, 1080, 0, 6645},          // aspect fit, corners
      {{PixelRect{328, 0, 1263, 1080}}, 328 + 1263, 0, 7770, 0},
      {{PixelRect{0, 0, 1036, 886}, true}, 0, 0, 7770, 0},  // mirrored
  };
  for (const Case& c : cases) {
    double xu = 0, yu = 0;
    DrawableToUnits(c.layout, c.x, c.y, xu, yu);
    EXPECT_NEAR(xu, c.xUnits, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(yu, c.yUnits, 1e-6) << c.x << "," << c.y;
  }
}

TEST(PortSettings, MissingFileGivesTheDefaultsAndWritingKeepsTheOtherSections) {
  TestWorld t;
  const std::string path = (t.dir / "port.ini").string();
  EXPECT_EQ(ReadPortSettings(path), PortSettings{});
  WriteAll(path, "[GAME]\r\nHISCORE=120\r\n[SAVE]\r\nSTAGE=4\r\n[KEYS]\r\nJUMP=Z\r\n");
  PortSettings s;
  s.scale = 3;
  s.fullscreenStyle = FullscreenStyle::Aspect;
  s.filter = ScaleFilter::Sharp;
  s.pauseOnFocusLoss = false;
  s.musicVolume = 40;
  s.soundVolume = 0;
  WritePortSettings(path, s);
  EXPECT_EQ(ReadPortSettings(path), s);
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.find("[GAME]\r\nHISCORE=120\r\n[SAVE]\r\nSTAGE=4\r\n[KEYS]\r\nJUMP=Z\r\n"), 0u) << text;
  EXPECT_NE(text.find("FULLSCREEN_STYLE=aspect"), std::string::npos);
  EXPECT_NE(text.find("PAUSE_ON_FOCUS_LOSS=0"), std::string::npos);
  s.scale = 0;
  WritePortSettings(path, s);
  EXPECT_NE(ReadAll(path).find("SCALE=auto"), std::string::npos);
}

TEST(PortSettings, ValuesAreReadWithoutCaseAndBadOnesFallBackWithANotice) {
  TestWorld t;
  const std::string path = (t.dir / "port.ini").string();
  struct Case {
    const char* text;
    PortSettings expected;
    size_t notices;
  };
  PortSettings good;
  good.scale = 2;
  good.fullscreenStyle = FullscreenStyle::Integer;
  good.filter = ScaleFilter::Sharp;
  good.pauseOnFocusLoss = false;
  good.musicVolume = 0;
  good.soundVolume = 55;
  const Case cases[] = {
      {"[port]\nscale= 2 "
       "\nFullscreen_Style=INTEGER\nFILTER=Sharp\nPAUSE_ON_FOCUS_LOSS=off\nMUSIC_VOLUME=0\nSOUND_VOLUME=55\n",
       good, 0},
      {"[PORT]\nSCALE=0\nFULLSCREEN_STYLE=stretched\nFILTER=linear\nPAUSE_ON_FOCUS_LOSS=2\nMUSIC_VOLUME=101\n"
       "SOUND_VOLUME=-1\n",
       PortSettings{}, 6},
      {"[PORT]\nSCALE=9\nMUSIC_VOLUME=50%\nSOUND_VOLUME=1e2\n", PortSettings{}, 3},
      {"[PORT]\nSCALE=2.5\nFILTER=\nMUSIC_VOLUME=99999999999999999999\n", PortSettings{}, 2},
      {"[PORT]\nSCALE\n=auto\n\x01\xff=\xfe\n", PortSettings{}, 0},
  };
  for (const Case& c : cases) {
    WriteAll(path, c.text);
    std::vector<std::string> notices;
    EXPECT_EQ(ReadPortSettings(path, &notices), c.expected) << c.text;
    EXPECT_EQ(notices.size(), c.notices) << c.text;
  }
}

TEST(PauseGate, PausesOnlyInPlayAndLeavesPausedTimeOutOfTheClock) {
  bool inPlay = false;
  PauseGate gate;
  EXPECT_FALSE(gate.TakePauseKey(vk::kLetter('P'), 100));  // no hook: never pauses
  gate.inPlay = [&inPlay]() { return inPlay; };
  EXPECT_FALSE(gate.TakePauseKey(vk::kLetter('P'), 100));  // title: P goes to the game
  gate.FocusLost(100);
  EXPECT_FALSE(gate.Paused());
  inPlay = true;
  EXPECT_FALSE(gate.TakePauseKey(vk::kLetter('Q'), 100));
  EXPECT_EQ(gate.GameTime(1000), 1000);
  EXPECT_TRUE(gate.TakePauseKey(vk::kPause, 1000));
  EXPECT_TRUE(gate.Paused());
  EXPECT_EQ(gate.GameTime(4000), 1000);                          // the clock stands while paused
  EXPECT_TRUE(gate.TakePauseKey(vk::kLetter('P'), 4000, true));  // a repeat is swallowed
  EXPECT_TRUE(gate.Paused());
  inPlay = false;  // whatever the game says, a key resumes
  EXPECT_TRUE(gate.TakePauseKey(vk::kLetter('P'), 4000));
  EXPECT_FALSE(gate.Paused());
  EXPECT_EQ(gate.GameTime(4500), 1500);
  inPlay = true;
  gate.FocusLost(5000);
  EXPECT_TRUE(gate.Paused());
  gate.TakePauseKey(vk::kPause, 6000);
  EXPECT_EQ(gate.GameTime(7000), 3000);  // 4000 ms paused in all
  gate.pauseOnFocusLoss = false;
  gate.FocusLost(8000);
  EXPECT_FALSE(gate.Paused());
}
