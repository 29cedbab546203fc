// Frame pacing on the virtual clock and the FPS read-out.
#include <gtest/gtest.h>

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
