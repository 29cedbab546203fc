// Frame pacing on the virtual clock and the FPS read-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_loop.h"
#include "test_world.h"

TEST(Pacing, FramesLastTheIntervalFromTheEndOfTheLastWait) {
  TestWorld t;
  World& w = *t;
  w.lastWaitEnd = t.platform->TimeMs();
  t.platform->Sleep(5);  // the frame's own work
  WaitFrameProc(w, 34);
  EXPECT_EQ(w.lastWaitEnd, 1000000 + 34);
  // An overrun frame still sleeps 10 ms and does not catch up.
  t.platform->Sleep(50);
  WaitFrameProc(w, 34);
  EXPECT_EQ(w.lastWaitEnd, 1000000 + 34 + 50 + 10);
}

TEST(Pacing, LongWaitsSleepInSlicesWithDispatchBetween) {
  TestWorld t;
  World& w = *t;
  std::vector<int64_t> dispatches;
  t.platform->onDispatch = [&](int64_t now) { dispatches.push_back(now); };
  w.lastWaitEnd = t.platform->TimeMs();
  WaitFrameProc(w, 350);
  // 350: three slices of 100 (dispatch before each), then 50, then a last dispatch.
  EXPECT_EQ(dispatches, (std::vector<int64_t>{1000000, 1000100, 1000200, 1000350}));
  EXPECT_EQ(w.lastWaitEnd, 1000350);
}

TEST(Pacing, FpsTextCountsOneSecondWindowsAndCatchesUpAfterAPause) {
  TestWorld t;
  World& w = *t;
  w.fpsWindowStart = t.platform->TimeMs();
  w.fpsFrames = 0;
  for (int i = 0; i < 29; ++i) {
    FpsStepProc(w, 29);
    t.platform->Sleep(34);
  }
  FpsStepProc(w, 29);  // 986 ms: still the first window
  t.platform->Sleep(34);
  FpsStepProc(w, 29);  // 1020 ms: the window closes
  EXPECT_EQ(w.fpsText, "FPS: 30/29");
  EXPECT_EQ(w.fpsFrames, 1);
  // A 7-second pause: each following frame replaces the text with a small
  // count until the windows have caught up with the clock.
  t.platform->Sleep(7000);
  FpsStepProc(w, 29);
  EXPECT_EQ(w.fpsText, "FPS: 1/29");
  FpsStepProc(w, 29);
  EXPECT_EQ(w.fpsText, "FPS: 1/29");
  EXPECT_EQ(w.fpsWindowStart, 1000000 + 3000);
}

TEST(Pacing, WaitsAndTheFpsReadOutRunOnAcrossTheWrapOfTheMillisecondTimer) {
  // The timer is 32-bit like the Windows one: it wraps from 2^31 - 1 to -2^31.
  // Frames that cross the wrap run exactly as frames far from it.
  struct Run {
    int64_t elapsed;
    std::string fpsText;
    Long fpsFrames;
  };
  const auto play = [](int64_t start) {
    TestWorld t("test.ini", start);
    World& w = *t;
    w.lastWaitEnd = t.platform->TimeMs();
    w.fpsWindowStart = t.platform->TimeMs();
    w.fpsFrames = 0;
    for (int i = 0; i < 60; ++i) {
      FpsStepProc(w, 29);
      t.platform->Sleep(5);  // the frame's own work
      WaitFrameProc(w, 34);
    }
    WaitFrameProc(w, 7000);  // a long pause, cut in slices
    for (int i = 0; i < 3; ++i) FpsStepProc(w, 29);
    return Run{t.platform->NowMs() - start, w.fpsText, w.fpsFrames};
  };
  const Run far = play(1000000);
  for (const int64_t start : {int64_t{2147483647} - 2, int64_t{2147483647} - 1000, int64_t{4294967295} - 500}) {
    SCOPED_TRACE(start);
    const Run nearWrap = play(start);
    EXPECT_EQ(nearWrap.elapsed, far.elapsed);
    EXPECT_EQ(nearWrap.fpsText, far.fpsText);
    EXPECT_EQ(nearWrap.fpsFrames, far.fpsFrames);
  }
  EXPECT_EQ(far.elapsed, 60 * 34 + 7000);
}
