// The play frame's choice of music track, case by case, and the final boss's
// entry as the main loop plays it out.
#include "core/music_choice.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/main_loop.h"
#include "core/scene_setup.h"
#include "player/hero_motion.h"
#include "test_world.h"

namespace {

// An ordinary scene on foot: scene 5, layout 2, no jewels, no car, no frog.
void OnFoot(World& w) {
  w.sceneNo = 5;
  w.stageLayout = 2;
  w.bonusStage = false;
  w.jewels = 0;
  w.hadThreeJewels = false;
  w.carState = -1;
  w.riddenFrog = -1;
  w.musicTrack = -1;
  for (ActorRecord& a : w.entities) a = ActorRecord{};
}

// The final scene with every actor gone and the boss below floor 8.
void FinalBossDown(World& w) {
  w.sceneNo = 20;
  w.stageLayout = 11;
  w.floorY[8] = 1000;
  w.entities[35].state = 1;
  w.entities[35].y = 1000.5f;
  w.finalIntroTimer = 0;
}

struct ChoiceCase {
  const char* what;
  std::function<void(World&)> set;
  Long track;
  bool loops;
  FinalIntroStep step = FinalIntroStep::None;
};

}  // namespace

TEST(MusicChoice, TheFirstConditionThatHoldsPicksTheTrack) {
  using S = FinalIntroStep;
  const ChoiceCase cases[] = {
      {"layout 0", [](World& w) { w.stageLayout = 0; }, 2, true},
      {"layout 3", [](World& w) { w.stageLayout = 3; }, 2, true},
      {"layout 4", [](World& w) { w.stageLayout = 4; }, 3, true},
      {"layout 7", [](World& w) { w.stageLayout = 7; }, 3, true},
      {"layout 8", [](World& w) { w.stageLayout = 8; }, 4, true},
      {"layout 10", [](World& w) { w.stageLayout = 10; }, 4, true},
      // The bonus stages, before anything else.
      {"early bonus stage", [](World& w) { w.bonusStage = true, w.sceneNo = 10; }, 5, true},
      {"late bonus stage", [](World& w) { w.bonusStage = true, w.sceneNo = 11; }, 13, true},
      {"late bonus stage with three jewels on the car",
       [](World& w) { w.bonusStage = true, w.sceneNo = 15, w.jewels = 3, w.carState = 0; }, 13, true},
      // Three jewels, only in scenes 11..19.
      {"three jewels in scene 11", [](World& w) { w.jewels = 3, w.sceneNo = 11; }, 11, true},
      {"three jewels held since the round began, scene 19",
       [](World& w) { w.jewels = 3, w.sceneNo = 19, w.hadThreeJewels = true; }, 12, true},
      {"three jewels in scene 10", [](World& w) { w.jewels = 3, w.sceneNo = 10, w.stageLayout = 5; }, 3, true},
      {"two jewels in scene 15", [](World& w) { w.jewels = 2, w.sceneNo = 15, w.hadThreeJewels = true; }, 2, true},
      {"three jewels on the car", [](World& w) { w.jewels = 3, w.sceneNo = 12, w.carState = 0; }, 11, true},
      // The car before the frog, both only in scenes 1..19.
      {"on the car", [](World& w) { w.carState = 0; }, 7, true},
      {"on the car and the frog in scene 19", [](World& w) { w.sceneNo = 19, w.carState = 2, w.riddenFrog = 35; }, 7,
       true},
      {"on the frog", [](World& w) { w.riddenFrog = 35; }, 6, true},
      {"on the car in scene 20", [](World& w) { FinalBossDown(w), w.carState = 0, w.riddenFrog = 35, w.jewels = 3; },
       10, true},
      // The final scene.
      {"an actor left in slot 0", [](World& w) { FinalBossDown(w), w.entities[0].state = 1; }, 8, true,
       S::RestartCount},
      {"an actor knocked out in slot 34", [](World& w) { FinalBossDown(w), w.entities[34].state = 6; }, 8, true,
       S::RestartCount},
      {"the boss at floor 8", [](World& w) { FinalBossDown(w), w.entities[35].y = 1000; }, 9, false, S::BossEnters},
      {"the boss above the screen", [](World& w) { FinalBossDown(w), w.entities[35].y = -3000; }, 9, false,
       S::BossEnters},
      {"the entry's count run out", [](World& w) { FinalBossDown(w), w.finalIntroTimer = 0; }, 10, true},
      {"the entry's count below zero", [](World& w) { FinalBossDown(w), w.finalIntroTimer = -5; }, 10, true},
      {"the entry's last frame", [](World& w) { FinalBossDown(w), w.finalIntroTimer = 1, w.musicTrack = 9; }, 9, false,
       S::CountDown},
      {"counting after the actors' track",
       [](World& w) { FinalBossDown(w), w.finalIntroTimer = 310, w.musicTrack = 8; }, 8, true, S::CountDown},
  };
  World w{};
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    OnFoot(w);
    c.set(w);
    const MusicChoice choice = ChooseMusic(w);
    EXPECT_EQ(choice.track, c.track);
    EXPECT_EQ(choice.loops, c.loops);
    EXPECT_EQ(choice.finalIntro, c.step);
  }
}

// The final scene played frame by frame with every layer that moves anything
// switched off: the actors' track while one is left, then the boss comes down
// 80 units a frame to below floor 8 under its entry's track, played once, and
// 310 frames later the fight's track loops.
TEST(MusicChoice, TheFinalBossEntersThenItsFightBeginsThreeHundredAndTenFramesLater) {
  TestWorld t;
  World& w = *t;
  w.sceneNo = 19;
  SetupSceneProc(w);
  ASSERT_EQ(w.stageLayout, 11);
  w.sceneCardTimer = 160;
  for (int s = 1; s <= 5; ++s) w.layerSwitch[s] = false;
  for (int s = 0; s <= 34; ++s) w.entities[s].state = 0;
  ActorRecord& boss = w.entities[35];
  w.entities[7].state = 1;
  w.finalIntroTimer = 0;
  SceneFrameProc(w);
  EXPECT_EQ(w.musicTrack, 8);
  EXPECT_EQ(w.finalIntroTimer, w.finalIntroLength);

  w.entities[7].state = 0;
  boss.y = w.floorY[8] - 200;
  w.attackDelay = 50;
  int entryFrames = 0;
  while (boss.y <= w.floorY[8] && entryFrames < 10) {
    SCOPED_TRACE(entryFrames);
    const Single before = boss.y;
    SceneFrameProc(w);
    ++entryFrames;
    EXPECT_EQ(boss.y, before + 80);
    Single left = 0, right = 0;
    EXPECT_EQ(boss.floorY, FindFloorProc(w, boss.y, left, right));
    EXPECT_EQ(boss.floorLeft, left);
    EXPECT_EQ(boss.floorRight, right);
    EXPECT_EQ(w.attackDelay, 0);
    EXPECT_EQ(w.finalIntroTimer, 310);
    EXPECT_EQ(w.musicTrack, 9);
    EXPECT_FALSE(w.musicLoop);
    w.attackDelay = 50;
  }
  EXPECT_EQ(entryFrames, 3);
  const Single down = boss.y;
  for (int frame = 0; frame < 310; ++frame) SceneFrameProc(w);
  EXPECT_EQ(boss.y, down);
  EXPECT_EQ(w.attackDelay, 50);
  EXPECT_EQ(w.finalIntroTimer, 0);
  EXPECT_EQ(w.musicTrack, 9);
  EXPECT_FALSE(w.musicLoop);
  SceneFrameProc(w);
  EXPECT_EQ(w.musicTrack, 10);
  EXPECT_TRUE(w.musicLoop);
}
