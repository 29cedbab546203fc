// The special actors: the frog's swallow, capture and ride; the chaser's
// floor clock, grab and shove; Gorr's swings and Pixa's bolts; the car's
// ride, turns and exit; and where each of them is drawn.
#include "render/single_actors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "driver_fixture.h"
#include "enemies/car.h"
#include "enemies/chaser.h"
#include "enemies/companions.h"
#include "enemies/frog.h"
#include "play_fixture.h"
#include "player/auto_pilot.h"
#include "player/hero_motion.h"
#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

using Lines = std::vector<std::string>;

// Steps the frog, the chaser, the two companions and the car through a world set up by hand, one
// frame per call, and checks fields and sounds. This fixture gives the common start: a running
// game with its floors in place, no frog, car or target, and the hero standing on floor 0. A test
// then forces an actor into a state, calls its Proc a counted number of times and compares. The
// drawing fixtures compare the back buffer with pictures placed by hand, and the last group plays
// scripted games through the driver and reads dumped states.
class SpecialsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    w.gameRunning = true;
    // At 160 the scene card is over; with a smaller count such as 100 the radar, for one, does not
    // show.
    w.sceneCardTimer = 160;
    // Scene 12 lies within 10 to 19, the scenes that have a wild frog.
    w.sceneNo = 12;
    w.stageLayout = 1;
    // The floors come before HeroOn, which needs their heights to place the hero.
    SetTowerFloors(w);
    // These three use -1 for none, because 0 has a meaning: it is a slot number, or for carState a
    // ridden car.
    w.riddenFrog = -1;
    w.carState = -1;
    w.pilotTarget = -1;
    w.heroState = kHeroStanding;
    w.heroJumpPhase = kHeroGrounded;
    w.heroPose = kHeroNormalPose;
    HeroOn(0, 3800);
    LoadSoundBankProc(w);
    soundLog.Attach(*t.platform);
  }

  void HeroOn(int floor, Single x) { StandHeroOn(w, floor, x); }

  // A walking actor standing on a floor.
  ActorRecord& Put(int slot, int floor, Single x) {
    // The record is cleared first, so that a boss flag or state left by the case before does not
    // leak in. The returned reference points into w.entities, so another Put on the same slot
    // changes what an earlier reference shows.
    w.entities[slot] = ActorRecord{};
    return PutWalkingActor(w, slot, 0, floor, x);
  }

  bool Played(const char* name) const { return soundLog.Played(name); }

  TestWorld t;
  // The references depend on the order of the members: w needs t, and sounds needs soundLog, to
  // exist before them.
  World& w = *t;
  SoundLog soundLog;
  Lines& sounds = soundLog.names;
};

// ================================================================== frog

using FrogTest = SpecialsFixture;

TEST_F(FrogTest, WildFrogSwallowsTheHeroChewsAndTakesALifeAfterFrame93) {
  ActorRecord& frog = Put(35, 0, 4000);
  // Any pose but 0 means that a frog is in the scene, which a swallow requires.
  w.frogPose = 1;
  FrogSwallowProc(w, 35);
  ASSERT_EQ(w.swallowTimer, 1);
  EXPECT_EQ(sounds, Lines{"FROG_EAT"});
  FrogSwallowProc(w, 35);  // a second contact while swallowing starts nothing
  EXPECT_EQ(w.swallowTimer, 1);
  EXPECT_EQ(sounds.size(), 1u);

  // Mouth shut to frame 19; then chewing in eights: open (pose 1, frame 1),
  // shut (pose 1, frame 0), chewing (pose 4, frame 1) while below 64.
  struct Case {
    // The value of swallowTimer at which the row is checked.
    int c;
    int pose;
    int frame;
  };
  // From 64 the chewing phase no longer opens the mouth: the frame is kept.
  const Case cases[] = {{2, 4, 0},  {19, 4, 0}, {20, 4, 1}, {23, 4, 1}, {24, 1, 1}, {31, 1, 1},
                        {32, 1, 0}, {39, 1, 0}, {40, 4, 1}, {47, 4, 1}, {48, 1, 1}, {63, 1, 0},
                        {64, 1, 0}, {71, 1, 0}, {72, 1, 1}, {80, 1, 0}, {88, 1, 0}, {93, 1, 0}};
  // The swallow has set the timer to 1 and each FrogProc adds one, so c follows it. The rows from
  // 20 on fit c / 8 modulo 3: 0 opens, 1 shuts, 2 chews. For example 24 / 8 = 3 gives open, 39 / 8
  // = 4 gives shut and 47 / 8 = 5 gives chewing. The rows must stay in rising order, since the
  // loop only steps forward.
  int c = 1;
  for (const Case& k : cases) {
    while (c < k.c) {
      FrogProc(w);
      c += 1;
    }
    SCOPED_TRACE(k.c);
    EXPECT_EQ(w.swallowTimer, k.c);
    EXPECT_EQ(w.frogPose, k.pose);
    EXPECT_EQ(w.frogFrame, k.frame);
    EXPECT_TRUE(w.frogFacingLeft) << "the hero is left of the frog";
    EXPECT_FALSE(w.heroLost);
  }
  // This call finds the timer at 93, the last frame of the meal, and takes the life.
  FrogProc(w);
  EXPECT_TRUE(w.heroLost);
  EXPECT_EQ(w.frogX, frog.x) << "the wild frog stays with its carrier";
}

TEST_F(FrogTest, WildFrogSwallowNeedsTheHeroWithin360InHeight) {
  struct Case {
    Single dy;
    bool swallowed;
  };
  for (const Case& c : {Case{0, true}, Case{359, true}, Case{-359, true}, Case{360, false}, Case{-360, false}}) {
    // A swallow already running would block the next one, so each case starts from 0.
    w.swallowTimer = 0;
    ActorRecord& frog = Put(35, 0, 4000);
    frog.y = w.heroY + c.dy;
    w.frogPose = 3;
    FrogSwallowProc(w, 35);
    EXPECT_EQ(w.swallowTimer != 0, c.swallowed) << c.dy;
  }
  // Not while knocked out, not without a frog in the scene, not other slots.
  Put(35, 0, 4000).state = 6;
  w.swallowTimer = 0;
  FrogSwallowProc(w, 35);
  EXPECT_EQ(w.swallowTimer, 0);
  // A fresh actor undoes the knock-out of the check before, which leaves the missing frog as the
  // only reason to refuse.
  Put(35, 0, 4000);
  w.frogPose = 0;
  FrogSwallowProc(w, 35);
  EXPECT_EQ(w.swallowTimer, 0);
}

TEST_F(FrogTest, WildFrogPullsTheHeroOutOfTheCar) {
  Put(35, 0, 4000);
  w.frogPose = 1;
  w.carState = 0;
  w.carRideTimer = 500;
  w.heroY = w.floorY[0] + 300;  // still within reach of the frog
  FrogSwallowProc(w, 35);
  EXPECT_EQ(w.carState, -1);
  EXPECT_EQ(w.carRideTimer, 0);
  // Leaving the car lifts the hero by 360, so 300 below the floor line becomes 60 above it.
  EXPECT_EQ(w.heroY, w.floorY[0] - 60);
  EXPECT_EQ(w.swallowTimer, 1);
}

TEST_F(FrogTest, HerosFrogSwallowsScoresAndASecondMealRemovesTheFirst) {
  w.riddenFrog = 35;
  w.frogPose = 1;
  ActorRecord& first = Put(3, 0, 3700);
  ActorRecord& second = Put(4, 0, 3900);
  const Long score = w.score;
  FrogSwallowProc(w, 3);
  // While the hero's frog eats, riddenFrog holds the slot of the meal. That is how the next
  // contact can tell the actor in its mouth from a new one.
  EXPECT_EQ(w.riddenFrog, 3);
  EXPECT_EQ(w.swallowTimer, 1);
  EXPECT_EQ(w.score, score + 10);
  for (int i = 0; i < 10; ++i) FrogProc(w);
  EXPECT_EQ(w.swallowTimer, 11);
  // The meal stands at 3700 and the hero at 3800, so the frog looks left.
  EXPECT_TRUE(w.frogFacingLeft) << "the frog faces its meal";
  FrogSwallowProc(w, 3);  // the meal in its mouth is not swallowed twice
  EXPECT_EQ(w.swallowTimer, 11);

  FrogSwallowProc(w, 4);
  // The first meal is only 11 frames in, but its slot is freed at once, as the timer starts again
  // for the second.
  EXPECT_EQ(first.state, 0);
  EXPECT_EQ(w.riddenFrog, 4);
  EXPECT_EQ(w.swallowTimer, 1);
  EXPECT_EQ(w.score, score + 20);
  EXPECT_EQ(sounds, (Lines{"FROG_EAT", "FROG_EAT"}));

  // The second swallow set the timer to 1, and 92 frames bring it to 93 with the actor still
  // there. The frame after that removes it and clears the timer; the hero loses no life over his
  // own frog's meals.
  for (int i = 0; i < 92; ++i) FrogProc(w);
  EXPECT_EQ(w.swallowTimer, 93);
  EXPECT_EQ(second.state, 2);
  FrogProc(w);
  EXPECT_EQ(second.state, 0);
  EXPECT_EQ(w.swallowTimer, 0);
  EXPECT_FALSE(w.heroLost);
}

TEST_F(FrogTest, HerosFrogRefusesBossesKnockedOutActorsAndActorsOutOfReach) {
  w.riddenFrog = 35;
  w.frogPose = 1;
  struct Case {
    const char* what;
    // Each change spoils one condition of an actor that would otherwise be swallowed, so a failure
    // names the condition that is not checked.
    std::function<void(ActorRecord&)> make;
  };
  const Case cases[] = {
      {"boss", [](ActorRecord& a) { a.isBoss = true; }},
      {"knocked out", [](ActorRecord& a) { a.state = 6; }},
      {"360 below", [this](ActorRecord& a) { a.y = w.heroY + 360; }},
      {"360 above", [this](ActorRecord& a) { a.y = w.heroY - 360; }},
  };
  for (const Case& c : cases) {
    ActorRecord& a = Put(5, 0, 3800);
    c.make(a);
    FrogSwallowProc(w, 5);
    EXPECT_EQ(w.swallowTimer, 0) << c.what;
    EXPECT_EQ(w.riddenFrog, 35) << c.what;
  }
  // Without a frog in the picture no meal either.
  Put(5, 0, 3800);
  w.frogPose = 0;
  FrogSwallowProc(w, 5);
  EXPECT_EQ(w.swallowTimer, 0);
}

TEST_F(FrogTest, NoWildFrogOutsideScenesTenToNineteen) {
  struct Case {
    int scene;
    Integer ridden;
    int pose;
  };
  // The leader walks with walkFrame 1, so a frog in play shows pose 3; the
  // hero stands, so his frog shows pose 1.
  for (const Case& c : {Case{5, -1, 0}, Case{9, -1, 0}, Case{20, -1, 0}, Case{10, -1, 3}, Case{19, -1, 3},
                        Case{5, 35, 1}, Case{20, 35, 1}}) {
    w.sceneNo = Integer(c.scene);
    w.riddenFrog = c.ridden;
    // The pose is cleared so that a frog left from the case before cannot pass for one shown now.
    w.frogPose = 0;
    Put(35, 2, 4000).walkFrame = 1;
    FrogProc(w);
    // The scene limits only the wild frog: at 5 and 20 it is absent, while the hero's frog is
    // shown in both.
    EXPECT_EQ(w.frogPose, c.pose) << c.scene << " " << c.ridden;
  }
}

TEST_F(FrogTest, WildFrogShowsWhatItsCarrierDoes) {
  struct Case {
    const char* what;
    std::function<void(ActorRecord&)> make;
    int pose;
    bool facingLeft;
  };
  const Case cases[] = {
      {"walking, frame 0", [](ActorRecord& a) { a.walkVx = 32; }, 1, false},
      {"walking, frame 1", [](ActorRecord& a) { a.walkVx = -32, a.walkFrame = 1; }, 3, true},
      {"standing still, its facing kept", [](ActorRecord& a) { a.walkVx = 0, a.facingLeft = true; }, 1, true},
      {"own jump, facing by airVx", [](ActorRecord& a) { a.motion = 3, a.walkVx = 32, a.airVx = -32; }, 3, true},
      {"attack pose", [](ActorRecord& a) { a.pose = 4, a.walkFrame = 1; }, 1, false},
      {"stunned", [](ActorRecord& a) { a.state = 8; }, 8, false},
      {"falling", [](ActorRecord& a) { a.state = 5; }, 5, false},
  };
  for (const Case& c : cases) {
    ActorRecord& a = Put(35, 3, 4100);
    c.make(a);
    FrogProc(w);
    // Stunned and falling carriers pass their state number on as the pose. Otherwise the frog
    // shows 1 or 3: walk frame 1 or a jump gives 3, and an attack gives 1 whatever the walk frame.
    EXPECT_EQ(w.frogPose, c.pose) << c.what;
    EXPECT_EQ(bool(w.frogFacingLeft), c.facingLeft) << c.what;
    EXPECT_EQ(w.frogX, 4100) << c.what;
    EXPECT_EQ(w.frogY, a.y) << c.what;
  }
}

TEST_F(FrogTest, HerosFrogShowsWhatTheHeroDoesAndCarriesHim) {
  w.riddenFrog = 35;
  struct Case {
    const char* what;
    std::function<void()> make;
    int pose;
    bool facingLeft;
  };
  const Case cases[] = {
      {"standing", [] {}, 1, false},
      {"walking left, frame 1", [this] { w.heroState = kHeroWalking, w.heroWalkVx = -32, w.heroWalkFrame = 1; }, 3,
       true},
      {"airborne, facing by airVx", [this] { w.heroJumpPhase = kHeroAirborne, w.heroWalkVx = -32, w.heroAirVx = 32; },
       3, false},
      {"attacking while walking",
       [this] { w.heroState = kHeroWalking, w.heroPose = kHeroAttackPose, w.heroWalkFrame = 1; }, 1, false},
      {"stunned", [this] { w.heroState = kHeroStunned; }, 8, false},
  };
  for (const Case& c : cases) {
    // The hero belongs to the fixture and keeps what the last case did to him, so he is put back
    // to standing before each change.
    w.heroState = kHeroStanding, w.heroJumpPhase = kHeroGrounded, w.heroPose = kHeroNormalPose;
    w.heroWalkVx = 0, w.heroAirVx = 0, w.heroWalkFrame = 0;
    w.heroFacingLeft = false;
    HeroOn(2, 2500);
    // The change comes after HeroOn, so that placing him cannot undo it.
    c.make();
    FrogProc(w);
    EXPECT_EQ(w.frogPose, c.pose) << c.what;
    // In the air the air speed decides: walking left at -32 but flying right at 32, the frog faces
    // right.
    EXPECT_EQ(bool(w.frogFacingLeft), c.facingLeft) << c.what;
    EXPECT_EQ(w.frogX, w.heroX) << c.what;
    EXPECT_EQ(w.frogY, w.heroY) << c.what;
  }
}

TEST_F(FrogTest, KnockedOutFrogFallsLiesOnAFloorAndIsCapturedOnTouch) {
  // Knocked out beyond the end of floor 4 (2200..6700), where its carrier
  // was falling.
  ActorRecord& leader = Put(35, 4, 1500);
  // The frog is carried once while the leader still lives, which gives it the place from which it
  // will fall.
  FrogProc(w);
  ASSERT_EQ(w.frogY, leader.y);
  // A knocked-out leader no longer carries it; from here on the frog keeps its own position.
  leader.state = 6;
  HeroOn(0, 5000);
  // It drops 80 a frame from where it was carried and lies on the first
  // floor under it.
  const Single y = w.frogY;
  FrogProc(w);
  EXPECT_EQ(w.frogY, y + 80);
  EXPECT_EQ(w.frogPose, 1);
  // The count starts at 1 for the falling frame already run above, and the limit of 200 ends the
  // loop if the frog never lands.
  int frames = 1;
  for (; frames < 200 && w.frogPose != 2; ++frames) FrogProc(w);
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(w.frogY, w.floorY[3] - 1) << "floor 3 (1200..6900) is the first one under x 1500";
  EXPECT_EQ(w.riddenFrog, -1);

  // Capture: strictly within 240 across and 120 up or down.
  struct Case {
    Single dx;
    Single dy;
    bool mounts;
  };
  for (const Case& c :
       {Case{239, 0, true}, Case{-239, 119, true}, Case{240, 0, false}, Case{0, 120, false}, Case{0, -120, false}}) {
    w.riddenFrog = -1;
    // Actors rest one unit above the floor line, so the lying frog is put back to that height for
    // each case.
    w.frogY = w.floorY[3] - 1;
    w.heroX = w.frogX + c.dx;
    w.heroY = w.frogY + c.dy;
    w.heroState = kHeroStanding;
    FrogProc(w);
    // The reach is a box and not a circle: 239 across with 119 up still mounts, although both are
    // near their limits.
    EXPECT_EQ(w.riddenFrog == 35, c.mounts) << c.dx << " " << c.dy;
  }
}

TEST_F(FrogTest, FallingFrogCanBeCapturedInTheAir) {
  Put(35, 6, 4200).state = 6;
  w.frogX = 4200;
  w.frogY = w.floorY[6] - 700;
  HeroOn(6, 4300);
  // The hero is 180 below the frog before the frame, which is out of reach, and 100 below once it
  // has dropped 80. The capture must therefore be tested after the fall.
  w.heroY = w.frogY + 80 + 100;
  FrogProc(w);
  EXPECT_EQ(w.frogPose, 1) << "still falling";
  EXPECT_EQ(w.riddenFrog, 35);
}

// ================================================================ chaser

using ChaserTest = SpecialsFixture;

TEST_F(ChaserTest, ComesAfterAThousandFramesOnOneFloor) {
  struct Case {
    int layout;
    Single heightsUp;  // screen heights above the hero
  };
  for (const Case& c : {Case{1, 2}, Case{3, 2}, Case{4, 1}, Case{7, 1}}) {
    w.stageLayout = Integer(c.layout);
    w.chaserState = 0;
    w.chaserClock = 0;
    // No floor has been noted yet, so the first call counts as a change of floor.
    w.chaserFloorY = 0;
    HeroOn(1, 6000);
    ChaserProc(w);  // a new floor restarts the clock
    EXPECT_EQ(w.chaserClock, 0);
    EXPECT_EQ(w.chaserFloorY, w.heroFloorY);
    // After the restart 999 calls bring the clock to 999, and the next one brings the chaser.
    for (int i = 0; i < 999; ++i) ChaserProc(w);
    EXPECT_EQ(w.chaserClock, 999);
    EXPECT_EQ(w.chaserState, 0);
    ChaserProc(w);
    ASSERT_EQ(w.chaserState, 1) << c.layout;
    // The head came in at the middle, heading for the hero, and moved at once.
    const Single headY = w.heroY - c.heightsUp * w.screenHeight;
    // It enters with a speed of 32 to the right and in the same frame gains 1 toward the hero, who
    // stands to the right at 6000.
    EXPECT_EQ(w.chaserVx, 33);
    EXPECT_EQ(w.chaserVy, 32) << "already at its top speed downward";
    EXPECT_EQ(w.chaserTrailX[0], w.screenWidth / 2 + 33);
    EXPECT_EQ(w.chaserTrailY[0], headY + 32);
    // The whole trail starts on the entry point and is shifted by one each frame. So point 0 has
    // moved, while points 1 and 120 still show where it came in.
    EXPECT_EQ(w.chaserTrailX[1], w.screenWidth / 2);
    EXPECT_EQ(w.chaserTrailY[120], headY);
  }
}

TEST_F(ChaserTest, ChangingFloorsInTimeKeepsItAwayAndLateLayoutsWrapTheClock) {
  // From the second round on, the first call only restarts the clock, so 999 calls reach 998 and
  // the chaser stays away.
  for (int round = 0; round < 3; ++round) {
    HeroOn(round % 2, 3800);
    for (int i = 0; i < 999; ++i) ChaserProc(w);
    EXPECT_EQ(w.chaserState, 0);
  }
  for (int layout : {8, 11}) {
    w.stageLayout = Integer(layout);
    w.chaserClock = 999;
    w.chaserFloorY = w.heroFloorY;
    ChaserProc(w);
    // On these layouts the thousandth frame sets the clock back to 0 and brings nobody.
    EXPECT_EQ(w.chaserClock, 0) << layout;
    EXPECT_EQ(w.chaserState, 0) << layout;
  }
}

TEST_F(ChaserTest, HeadTurnsOneUnitAFrameAndRocksAtItsTopSpeed) {
  w.chaserState = 1;
  HeroOn(0, 100);
  // All 121 points lie on one spot, far right of and above the hero, so each turn is to the left
  // and down until a limit is met.
  for (int n = 0; n <= 120; ++n) w.chaserTrailX[n] = 6000, w.chaserTrailY[n] = 3000 - 5000;
  w.heroVy = -1;  // rising: no grab to spoil the count
  w.chaserVx = -62;
  w.chaserVy = 31;
  ChaserProc(w);
  EXPECT_EQ(w.chaserVx, -63);
  EXPECT_EQ(w.chaserVy, 32);
  ChaserProc(w);
  EXPECT_EQ(w.chaserVx, -64);
  EXPECT_EQ(w.chaserVy, 32);
  // Sideways the speed runs -62, -63, -64, -63: it swings about the limit and does not stay on it.
  // Downward it simply stops at 32.
  ChaserProc(w);
  EXPECT_EQ(w.chaserVx, -63) << "at -64 the other branch adds one";
  EXPECT_EQ(w.chaserVy, 32);
  EXPECT_EQ(w.chaserTrailX[1], w.chaserTrailX[0] + 63) << "the trail follows the head";
}

TEST_F(ChaserTest, HeadGrabsTheHeroOnHisSideAndCarriesHimToTheTop) {
  struct Case {
    Single dx;
    Single expectX;
  };
  for (const Case& c : {Case{100, 320}, Case{-479, -320}, Case{0, -320}}) {
    w.chaserState = 1;
    // The body is parked far outside the tower, so that only the head can touch the hero.
    for (int n = 0; n <= 120; ++n) w.chaserTrailX[n] = -5000, w.chaserTrailY[n] = -5000;
    w.chaserVx = 0;
    w.chaserVy = 0;
    HeroOn(1, 4000);
    // He is falling and in the air, which lets the checks below show that the grab itself sets him
    // to walking and grounded.
    w.heroState = kHeroFalling;
    w.heroJumpPhase = kHeroAirborne;
    w.heroVy = 10;
    // The head ends this frame dx left of the hero and 200 above him, after
    // turning one unit toward him from a standstill.
    const Single headX = 4000 - c.dx;
    const Single headY = w.heroY - 200;
    // The head moves before it grabs, so it starts one step short of the wanted place. For dx 100
    // it starts at 3899 and moves to 3900. For dx 0 it counts as being on the other side and moves
    // from 4001 to 4000.
    w.chaserTrailX[0] = c.dx > 0 ? headX - 1 : headX + 1;
    w.chaserTrailY[0] = headY - 1;
    ChaserProc(w);
    ASSERT_EQ(w.chaserTrailX[0], headX) << c.dx;
    EXPECT_EQ(w.chaserState, 2) << c.dx;
    // He is set 320 to the side he was on, and a hero exactly in line goes to the left.
    EXPECT_EQ(w.heroX, headX + c.expectX) << c.dx;
    EXPECT_EQ(w.heroY, headY - 80) << c.dx;
    EXPECT_EQ(w.heroState, kHeroWalking);
    EXPECT_EQ(w.heroJumpPhase, kHeroGrounded);
    // His floor is still the one he was on before the grab, although he now hangs from the head.
    EXPECT_EQ(w.heroFloorY, w.floorY[1]);
  }
  // Holding, it steers for the middle of the top floor, and holds on.
  ASSERT_GT(w.chaserTrailX[0], w.screenWidth / 2);
  // The head must be right of the middle and below floor 8 for both speeds to turn negative in the
  // next step.
  ASSERT_GT(w.chaserTrailY[0], w.floorY[8]);
  w.chaserVx = 0;
  w.chaserVy = 0;
  ChaserProc(w);
  EXPECT_EQ(w.chaserVx, -1);
  EXPECT_EQ(w.chaserVy, -1);
  EXPECT_EQ(w.chaserState, 2);
}

TEST_F(ChaserTest, BodyShovesTheHeroAndARisingHeroPassesThrough) {
  w.chaserState = 1;
  for (int n = 0; n <= 120; ++n) w.chaserTrailX[n] = -5000, w.chaserTrailY[n] = -5000;
  HeroOn(0, 3000);
  // Point 12 after the shift is this frame's point 11.
  w.chaserTrailX[11] = 3100;
  w.chaserTrailY[11] = w.heroY + 100;
  w.heroVy = 0;
  ChaserProc(w);
  // The body point is to his right at 3100, so he is pushed 32 to the left and lifted by 80, but
  // not held: the chaser stays in state 1.
  EXPECT_EQ(w.heroX, 3000 - 32);
  EXPECT_EQ(w.heroY, w.floorY[0] - 80);
  EXPECT_EQ(w.chaserState, 1);

  // The first half moved the hero and shifted the trail, so both are laid out again before the
  // rising case.
  HeroOn(0, 3000);
  w.chaserTrailX[11] = 3100;
  w.chaserTrailY[11] = w.heroY + 100;
  w.heroVy = -1;
  ChaserProc(w);
  EXPECT_EQ(w.heroX, 3000);
  EXPECT_EQ(w.heroY, w.floorY[0]);
}

// ============================================================ companions

class CompanionTest : public SpecialsFixture {
 protected:
  // Gorr walking on a floor.
  void GorrOn(int floor, Single x, bool facingLeft) {
    w.companion1State = 2;
    w.companion1X = x;
    // Resting actors stand one unit above the floor line; the landing checks expect the same
    // offset.
    w.companion1Y = w.floorY[floor] - 1;
    w.companion1FacingLeft = facingLeft;
    w.companion1Vx = facingLeft ? -32 : 32;
    w.companion1Vy = 0;
    // Timer and frames start at 0, because the swing tests count exact calls from here.
    w.companion1Timer = 0;
    w.companion1BodyFrame = 0;
    w.companion1LegFrame = 0;
  }
  // Pixa out of her vehicle, walking on a floor.
  void PixaOn(int floor, Single x) {
    w.companion2State = 2;
    // The vehicle is put 960 beyond the right end of the ground floor, so its ride in is over and
    // it plays no part.
    w.companion2EntryX = Integer(w.floorRight[0] + 960);
    w.companion2X = x;
    w.companion2Y = w.floorY[floor] - 1;
    w.companion2FloorY = w.floorY[floor];
    w.companion2Vx = 0;
    w.companion2Vy = 0;
    w.companion2Clock = 0;
    w.companion2Charge = 0;
  }
};

TEST_F(CompanionTest, GorrComesWhenCalledOrWithThreeJewelsLateButNeverInSceneTwenty) {
  struct Case {
    int scene;
    bool on;
    int jewels;
    bool comes;
  };
  for (const Case& c : {Case{3, true, 0, true}, Case{3, false, 3, false}, Case{10, false, 3, false},
                        Case{11, false, 3, true}, Case{11, false, 2, false}, Case{20, true, 3, false}}) {
    // Three jewels bring him from scene 11 on but not in scene 10, a call brings him as early as
    // scene 3, and scene 20 refuses both together.
    w.sceneNo = Integer(c.scene);
    w.companionOn = c.on;
    w.jewels = Integer(c.jewels);
    w.companion1State = 0;
    w.companion1X = 100;
    w.companion1Y = w.groundY;  // where the round start leaves him
    GorrProc(w);
    EXPECT_EQ(w.companion1State != 0, c.comes) << c.scene;
    if (c.comes) {
      // He does not walk on from where the round left him, at 100, but enters at the left end of
      // the ground floor.
      EXPECT_EQ(w.companion1X, w.floorLeft[0]);
      EXPECT_EQ(w.companion1Y, w.groundY);
      EXPECT_FALSE(w.companion1FacingLeft);
    }
  }
}

TEST_F(CompanionTest, GorrRunsTowardAFarHeroAndATurnMovesHim1200) {
  HeroOn(2, 4000);
  GorrOn(2, 3100, true);  // 900 away, facing away from the hero
  GorrProc(w);
  EXPECT_EQ(w.companion1Vx, 32);
  EXPECT_FALSE(w.companion1FacingLeft);
  // He first takes a step with the old speed and then turns: 3100 - 32 + 1200 = 4268, which puts
  // him past the hero at 4000.
  EXPECT_EQ(w.companion1X, 3100 - 32 + 1200);

  GorrOn(2, 3300, false);  // 700 away: keeps his speed, hero not at a swing height
  // Raised by 2000, the hero is outside the height of either swing, so only the running is tested.
  w.heroY -= 2000;
  GorrProc(w);
  EXPECT_EQ(w.companion1State, 2);
  EXPECT_EQ(w.companion1X, 3332);
  EXPECT_EQ(w.companion1Vx, 32);
}

TEST_F(CompanionTest, GorrSwingsLowAtAHeroBesideHimAndHighAtOneAbove) {
  struct Case {
    Single heroAbove;  // the hero's y above Gorr's
    bool onFrog;       // his feet are then 600 higher still
    int state;
    int picture;
  };
  // The high swing covers heights from 240 to 1024; at 100 the hero is too high for the low swing
  // and too low for the high one. A frog adds 600, so -1 becomes 599 and draws the high swing,
  // while -601 becomes -1 and draws the low one.
  const Case cases[] = {{0, false, 8, 10},   {-1, false, 8, 10}, {240, false, 4, 5}, {1024, false, 4, 5},
                        {1025, false, 2, 0}, {100, false, 2, 0}, {-1, true, 4, 5},   {-601, true, 8, 10}};
  for (const Case& c : cases) {
    HeroOn(2, 4000);
    GorrOn(2, 3700, false);
    w.riddenFrog = c.onFrog ? 35 : -1;
    w.frogPose = c.onFrog ? 1 : 0;
    // The height is set after HeroOn, which would put him back on the floor.
    w.heroY = w.floorY[2] - 1 - c.heroAbove;
    GorrProc(w);
    EXPECT_EQ(w.companion1State, c.state) << c.heroAbove << " " << c.onFrog;
    if (c.state != 2) {
      EXPECT_EQ(w.companion1LegFrame, c.picture) << c.heroAbove;
    }
  }
  // Never with the collision layer off.
  w.layerSwitch[4] = false;
  HeroOn(2, 4000);
  GorrOn(2, 3700, false);
  w.heroY = w.floorY[2] - 1;
  GorrProc(w);
  EXPECT_EQ(w.companion1State, 2);
}

TEST_F(CompanionTest, LowSwingHopsTheHeroOrWhiffs) {
  // The centre of the reach is 3700 + 320 - 360 = 3660, so the hits lie at 3181 and 4139 and the
  // miss at 4140: the limit of 480 itself is outside.
  struct Case {
    Single heroX;
    bool hit;
  };
  // Facing right Gorr steps 320 in at the hit; the reach is his new x - 360 +- 480.
  for (const Case& c :
       {Case{3700 + 320 - 360 + 479, true}, Case{3700 + 320 - 360 - 479, true}, Case{3700 + 320 - 360 + 480, false}}) {
    sounds.clear();
    HeroOn(2, c.heroX);
    w.heroJumpPhase = kHeroGrounded;
    GorrOn(2, 3700, false);
    // He stands still, so the positions recorded below change through the swing alone.
    w.companion1Vx = 0;
    w.companion1State = 8;
    w.companion1LegFrame = 10;
    w.heroY = w.floorY[2] - 1;
    std::vector<int> pictures;
    std::vector<Single> xs;
    // Twenty frames are four steps of five, and index 4 holds the result of the fifth call, the
    // end of the first step.
    for (int i = 0; i < 20; ++i) {
      GorrProc(w);
      pictures.push_back(w.companion1LegFrame);
      xs.push_back(w.companion1X);
    }
    // One step every 5 frames: 10, 11 (in and hit), 10 (back), then walking.
    EXPECT_EQ(pictures[4], 10);
    EXPECT_EQ(pictures[9], 11);
    EXPECT_EQ(xs[9], 4020);
    EXPECT_EQ(pictures[14], 10);
    EXPECT_EQ(xs[14], 3700);
    EXPECT_EQ(w.companion1State, 2) << "back to walking after the fourth step";
    if (c.hit) {
      EXPECT_EQ(sounds.front(), "BIGD_HIT");
      EXPECT_EQ(w.heroJumpPhase, kHeroAirborne);
      EXPECT_EQ(w.heroState, kHeroStanding);
      // A third of the 160 with which the high swing launches him.
      EXPECT_FLOAT_EQ(w.heroVy, -53.333332f);
      EXPECT_EQ(w.heroAirVx, 8);
    } else {
      // A miss has its own sound, and the hero stays on the ground.
      EXPECT_EQ(sounds.front(), "DINGA_BAT");
      EXPECT_EQ(w.heroJumpPhase, kHeroGrounded);
    }
  }
}

TEST_F(CompanionTest, HighSwingLaunchesTheHeroOffHisFrogAndCar) {
  struct Case {
    bool frog;
    bool car;
    // How far leaving the mount lifts the hero: 600 off the frog, 360 off the car.
    Single drop;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 600}, Case{false, true, 360}}) {
    sounds.clear();
    GorrOn(2, 3700, true);
    w.companion1State = 4;
    w.companion1LegFrame = 5;
    w.riddenFrog = c.frog ? 35 : -1;
    w.frogPose = c.frog ? 1 : 0;
    w.carState = c.car ? 0 : -1;
    w.carRideTimer = c.car ? 300 : 0;
    // Facing left the bat reaches x - 240 +- 360; the feet 500 above Gorr's.
    HeroOn(2, 3700 - 240 + 300);
    // A mount raises his feet, so he is put lower by the same amount. In all three cases the feet
    // are then 500 above Gorr's, and the same swing reaches them.
    w.heroY = w.floorY[2] - 1 - 500 + (c.frog ? 600 : 0) + (c.car ? 360 : 0);
    const Single y0 = w.heroY;
    // Steps 0 (picture 8) after 3 frames, 1 (picture 9 and the hit) after 9 more.
    for (int i = 0; i < 3; ++i) GorrProc(w);
    EXPECT_EQ(w.companion1LegFrame, 8);
    // Three frames and eight more make eleven, one short of the hit, so no sound may have been
    // played yet.
    for (int i = 0; i < 8; ++i) GorrProc(w);
    EXPECT_TRUE(sounds.empty());
    GorrProc(w);
    ASSERT_EQ(sounds, Lines{"DINGA_HIT"});
    EXPECT_EQ(w.companion1LegFrame, 9);
    EXPECT_EQ(w.heroVy, -160);
    // Gorr faces left here, so the hero is thrown to the left.
    EXPECT_EQ(w.heroAirVx, -64);
    EXPECT_EQ(w.heroJumpPhase, kHeroAirborne);
    EXPECT_EQ(w.riddenFrog, -1);
    EXPECT_EQ(w.carState, -1);
    EXPECT_EQ(w.heroY, y0 - c.drop);
  }
  // The hero rising fast as the swing ends draws Gorr's cheer.
  w.heroVy = -81;
  // These frames finish the swing left over from the last case: two steps of 3 frames and one of
  // 9. The cheer is decided only at its end, from the speed the hero has then.
  for (int i = 0; i < 3 + 3 + 9; ++i) GorrProc(w);
  EXPECT_EQ(w.companion1State, 2);
  EXPECT_EQ(sounds.back(), "DINGA_OH");
}

TEST_F(CompanionTest, GorrFollowsTheHeroUpAndDown) {
  HeroOn(3, 4000);
  GorrOn(2, 5000, true);
  GorrProc(w);
  EXPECT_EQ(w.companion1State, 3);
  // Negative is upward: for a hero on a higher floor he jumps.
  EXPECT_EQ(w.companion1Vy, -80);

  HeroOn(1, 4000);
  GorrOn(2, 5000, true);
  GorrProc(w);
  EXPECT_EQ(w.companion1State, 3);
  // To get down he is moved 80 at once, which takes him through the floor he stands on.
  EXPECT_EQ(w.companion1Y, w.floorY[2] - 1 + 80);
  EXPECT_EQ(w.companion1Vx, 0);
  // He falls and lands on floor 1 under him, walking again.
  for (int i = 0; i < 100 && w.companion1State == 3; ++i) GorrProc(w);
  EXPECT_EQ(w.companion1State, 2);
  EXPECT_EQ(w.companion1Y, w.floorY[1] - 1);
}

TEST_F(CompanionTest, PixaRidesInAndItsVehicleWaitsThenLeaves) {
  w.companionOn = true;
  PixaProc(w);
  EXPECT_EQ(w.companion2State, 2);
  // She starts 960 left of 240, at -720, out of sight to the left.
  EXPECT_EQ(w.companion2EntryX, 240 - 960);
  EXPECT_EQ(w.companion2Y, 500);
  // A third of the ground floor's right end marks where she gets out; until then her own x is tied
  // to the vehicle's.
  const Integer third = Integer(IntDiv(w.floorRight[0], 3));
  int frames = 0;
  while (w.companion2EntryX < third && frames < 1000) {
    PixaProc(w);
    frames += 1;
    EXPECT_EQ(w.companion2X, w.companion2EntryX);
  }
  // Getting out leaves a charge of 30, and this same count keeps the vehicle waiting.
  EXPECT_EQ(w.companion2Charge, 30);
  // Out of the vehicle: with no jewels its charge drains one a frame before it drives on.
  const Integer parked = w.companion2EntryX;
  for (int i = 0; i < 30; ++i) PixaProc(w);
  EXPECT_EQ(w.companion2EntryX, parked);
  // The charge is now used up, so the vehicle drives on at 64 a frame.
  PixaProc(w);
  EXPECT_EQ(w.companion2EntryX, parked + 64);
}

TEST_F(CompanionTest, PixaStunsTheTargetLongerWithMoreJewelsAndTires) {
  Put(7, 2, 4100);
  HeroOn(2, 4000);
  // Were another target picked, the stun checks below would look at the wrong actor.
  ASSERT_EQ(PickTargetProc(w), 7) << "her target is the pilot's: the actor nearest the hero";
  struct Case {
    int jewels;
    int stun;
  };
  for (const Case& c : {Case{1, 33}, Case{2, 50}, Case{3, 100}}) {
    ActorRecord& a = Put(7, 2, 4100);
    PixaOn(2, 4000);
    w.jewels = Integer(c.jewels);
    sounds.clear();
    PixaProc(w);
    EXPECT_EQ(w.companion2State, 4) << c.jewels;
    EXPECT_EQ(a.state, 8) << c.jewels;
    // The stun fits 100 divided by 4 less the jewels, rounded down: 100 / 3 = 33, 100 / 2 = 50 and
    // 100 / 1 = 100.
    EXPECT_EQ(a.timer, c.stun) << c.jewels;
    EXPECT_EQ(w.companion2Charge, 1) << c.jewels;
    EXPECT_EQ(sounds, Lines{"NIN_LASER"}) << "on an even clock";
  }
  // With no jewel the first chance to zap already tires her.
  ActorRecord& a = Put(7, 2, 4100);
  PixaOn(2, 4000);
  w.jewels = 0;
  PixaProc(w);
  // She goes straight to the tired state, and the target walks on untouched in state 2.
  EXPECT_EQ(w.companion2State, 8);
  EXPECT_EQ(a.state, 2);
}

TEST_F(CompanionTest, TiredPixaRecoversOnceHerChargeHasFallen) {
  PixaOn(2, 4000);
  HeroOn(2, 1800);  // on her floor, out of her reach
  w.companion2State = 8;
  w.companion2Charge = 4;
  w.jewels = 2;
  PixaProc(w);
  // With two jewels the charge falls by 2 a frame, where with none it falls by 1.
  EXPECT_EQ(w.companion2Charge, 2);
  PixaProc(w);
  EXPECT_EQ(w.companion2Charge, 0);
  // The state is judged before the charge is lowered, so the frame that reaches 0 still leaves her
  // tired and one more is needed.
  EXPECT_EQ(w.companion2State, 8);
  PixaProc(w);
  EXPECT_EQ(w.companion2State, 2);
}

TEST_F(CompanionTest, PixaLiftsAStandingHeroWithThreeJewelsOffFrogAndCar) {
  PixaOn(2, 4400);
  w.jewels = 3;
  HeroOn(2, 4000);
  w.heroFacingLeft = true;
  // The lift is done by the drawing routine and not by PixaProc. Drawing her a second time in a
  // frame would therefore move the hero and Pixa again.
  DrawCompanion2Proc(w);
  EXPECT_EQ(w.heroJumpPhase, kHeroAirborne);
  EXPECT_EQ(w.heroState, kHeroStanding);
  EXPECT_EQ(w.heroVy, -40) << "below her carrying height he rises";
  EXPECT_TRUE(w.companion2FacingLeft);
  // Both turn to face each other: she looks left to him, and he, who had looked left, now looks
  // right.
  EXPECT_FALSE(w.heroFacingLeft);
  EXPECT_EQ(w.companion2Frame, 3);
  EXPECT_EQ(w.companion2X, 4400 - 32) << "the hero is 400 before her, beyond 392: she closes in";

  PixaOn(2, 4400);
  HeroOn(2, 4050);
  w.riddenFrog = 35;
  w.carState = 0;
  w.carRideTimer = 200;
  const Single y0 = w.heroY;
  DrawCompanion2Proc(w);
  EXPECT_EQ(w.riddenFrog, -1);
  EXPECT_EQ(w.carState, -1);
  EXPECT_EQ(w.carRideTimer, 0);
  // Frog and car are left together, and their lifts add up: 600 + 360 = 960.
  EXPECT_EQ(w.heroY, y0 - 960);
  EXPECT_EQ(w.heroVy, 0) << "lifted off frog and car he is above her carrying height";
  EXPECT_EQ(w.companion2X, 4400) << "350 before her is her carrying place";

  // Only with exactly three jewels, a resting Pixa and a standing hero.
  for (const auto& change : std::vector<std::function<void()>>{
           [this] { w.jewels = 2; }, [this] { w.companion2Vx = 32; }, [this] { w.heroState = kHeroWalking; },
           [this] { w.companion2FloorY = w.floorY[1]; }}) {
    // Everything is put back to a state in which she would lift him; then change() breaks one
    // condition at a time.
    PixaOn(2, 4400);
    w.jewels = 3;
    HeroOn(2, 4000);
    w.heroState = kHeroStanding;
    w.heroJumpPhase = kHeroGrounded;
    change();
    DrawCompanion2Proc(w);
    EXPECT_EQ(w.heroJumpPhase, kHeroGrounded);
  }
}

// =================================================================== car

class CarTest : public SpecialsFixture {
 protected:
  // A ridden car driving right on floor 0.
  void Drive(Single x, Single vx, int rideFrames) {
    w.carPhase = 2;
    w.carX = x;
    w.carY = w.floorY[0] - 1;
    w.carVx = vx;
    w.carVy = 0;
    w.carFacingLeft = vx < 0;
    w.carRideTimer = Integer(rideFrames);
    // A car with frames left is a ridden one (0); without any it is empty (-1), so the two fields
    // agree as the tests begin.
    w.carState = rideFrames > 0 ? 0 : -1;
    w.carRev = 0;
    w.carTick = 0;
  }
};

TEST_F(CarTest, RideLastsItsFramesAndEndsAtOnceForFrogDeathHoldOrSwallow) {
  Drive(3000, 64, 1030);
  int frames = 0;
  // The limit of 2000 ends the loop should the ride never run out.
  while (w.carState == 0 && frames < 2000) {
    CarProc(w);
    frames += 1;
  }
  EXPECT_EQ(frames, 1031) << "1030 ridden frames, then put out";

  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {{"frog", [this] { w.riddenFrog = 35; }},
                        {"dying", [this] { w.heroState = kHeroDying; }},
                        {"held by the chaser", [this] { w.chaserState = 2; }},
                        {"swallowed", [this] { w.swallowTimer = 3; }}};
  for (const Case& c : cases) {
    // The reasons are cleared first, or the frog of the first case would also end the rides of the
    // others.
    w.riddenFrog = -1, w.heroState = kHeroStanding, w.chaserState = 0, w.swallowTimer = 0;
    Drive(3000, 64, 500);
    c.make();
    CarProc(w);
    EXPECT_EQ(w.carRideTimer, 0) << c.what;
    EXPECT_EQ(w.carState, -1) << c.what;
  }
}

TEST_F(CarTest, RiderSitsInTheCarAndIsDrawnToHisSeat) {
  Drive(3000, 64, 500);
  w.heroX = 2000;
  CarProc(w);
  // The car moved 64; the run-up is 0, so the seat is 400 behind the front.
  EXPECT_EQ(w.heroY, w.carY + 1);
  // He is drawn a third of the way to the seat each frame: 3064 - 400 - 2000 leaves 664, a third
  // of that is 221, so he comes to 2221.
  EXPECT_EQ(w.heroX, 2000 + IntDiv(3064 - 400 - 2000, 3));
  EXPECT_EQ(w.heroFloorY, w.floorY[0]);
}

TEST_F(CarTest, WalkingAgainstTheCarTurnsItAtOnce) {
  Drive(3000, 64, 500);
  w.heroWalkVx = -32;
  CarProc(w);
  EXPECT_EQ(w.carPhase, 4);
  EXPECT_TRUE(w.carFacingLeft);
  // It drives its 64 first and is then set back by 15 times that speed: 3064 - 960 = 2104.
  EXPECT_EQ(w.carX, 3064 - 64 * 15);
  // It slows by 2 a frame to -32 and drives on.
  int frames = 1;
  while (w.carPhase == 4 && frames < 100) {
    CarProc(w);
    frames += 1;
  }
  // From 64 down to -32 is 96, which takes 48 frames at 2 a frame, after the one in which the turn
  // began.
  EXPECT_EQ(frames, 1 + 48);
  EXPECT_EQ(w.carVx, -32);
  EXPECT_EQ(w.carPhase, 2);
}

TEST_F(CarTest, ACarStartingNearAFloorEndTurnsInItsFirstFrame) {
  // The car starts 480 short of the right end, and that is already close enough to turn.
  Drive(w.floorRight[0] - 480, 64, 1030);
  CarProc(w);
  EXPECT_EQ(w.carPhase, 4);
  EXPECT_TRUE(w.carFacingLeft);
}

TEST_F(CarTest, JumpsAndDropsWithItsRider) {
  Drive(3000, 64, 500);
  // The car has no jump of its own while ridden: it takes its cue from the hero being in the air.
  w.heroJumpPhase = kHeroAirborne;
  CarProc(w);
  EXPECT_EQ(w.carPhase, 3);
  EXPECT_EQ(w.carVy, -80);

  Drive(3000, 64, 500);
  w.heroJumpPhase = kHeroGrounded;
  w.heroState = kHeroFalling;
  const Single y = w.carY;
  CarProc(w);
  EXPECT_EQ(w.carPhase, 3);
  // A falling rider makes it drop by 80 without any downward speed, which carries it through the
  // floor.
  EXPECT_EQ(w.carY, y + 80);
  EXPECT_EQ(w.carVy, 0);
}

TEST_F(CarTest, EmptyCarLeavesOnlyThroughAWallInTheAir) {
  // On the ground it turns at the floor ends; it jumps by chance and is gone
  // once a jump carries it past a wall.
  Drive(3000, 64, 0);
  HeroOn(0, 3800);
  Integer before = w.carPhase;
  int frames = 0;
  // Its jumps come by chance, so the limit is generous. The phase before each call is kept to show
  // from which one it vanished.
  for (; frames < 20000 && w.carPhase != 0; ++frames) {
    before = w.carPhase;
    CarProc(w);
  }
  EXPECT_EQ(w.carPhase, 0) << "it left";
  EXPECT_EQ(before, 3) << "from the air";
  // In the air past a wall it leaves when the ride is over, bounces if not.
  for (int ride : {0, 200}) {
    // The car is already past the left wall and still heading left, so a single frame decides
    // between leaving and bouncing.
    Drive(-100, -32, ride);
    w.carPhase = 3;
    w.carVy = -10;
    w.carY = w.floorY[0] - 500;
    CarProc(w);
    if (ride == 0) {
      EXPECT_EQ(w.carPhase, 0);
    } else {
      EXPECT_EQ(w.carPhase, 3);
      EXPECT_EQ(w.carVx, 32);
    }
  }
}

TEST_F(CarTest, LandsOnAFloorUnderItAndPicksItsPictures) {
  Drive(3000, 64, 0);
  w.carPhase = 3;
  w.carY = w.floorY[1] - 100;
  w.carVy = 70;
  w.carFloorY = w.floorY[1];
  CarProc(w);
  EXPECT_EQ(w.carSprite, 16) << "falling fast";
  EXPECT_EQ(w.carPhase, 3);
  // The first frame ended short of the floor, as 100 less a fall of about 70 remains to be
  // covered. This one crosses it, and the car is set to one unit above the line.
  CarProc(w);
  EXPECT_EQ(w.carPhase, 2);
  EXPECT_EQ(w.carY, w.floorY[1] - 1);
  // A landed car goes on at 32, not at the 64 it had before.
  EXPECT_EQ(w.carVx, 32);
  EXPECT_EQ(w.carVy, 0);
}

// =============================================================== drawing

class SpecialsDrawing : public SpecialsFixture {
 protected:
  static constexpr uint32_t kBack = Rgb(1, 2, 3);
  void SetUp() override {
    // The common setup runs first; the view and back colour set here are for drawing only.
    SpecialsFixture::SetUp();
    w.scrollX = 0;
    w.scrollY = 3000;
    SetBackColourProc(w, kBack);
  }
  const std::vector<uint32_t>& Pixels() const { return w.screen.back.pixels; }
  // A pixel counts as drawn if it differs from the back colour, so anything painted in exactly
  // that colour would go unseen.
  int Drawn() const {
    const std::vector<uint32_t>& p = Pixels();
    return int(std::count_if(p.begin(), p.end(), [](uint32_t c) { return c != kBack; }));
  }
  // The pictures drawn by hand at world points, for comparison.
  template <typename Draw>
  std::vector<uint32_t> Expected(Draw draw) {
    // The buffer is cleared before and after, so neither the earlier picture nor this one shows
    // through in what the tested code draws next.
    ClearBackBufferProc(w);
    draw();
    std::vector<uint32_t> pixels = Pixels();  // a copy
    ClearBackBufferProc(w);
    return pixels;
  }
  void Pic1(Img set, int index, Single x, Single y, bool piclr) {
    // World to screen: the scroll is taken off both axes and groundY added downward, so a point at
    // y equal to scrollY appears at groundY.
    DrawPicProc(w, Pic(set, index), x - w.scrollX, y - w.scrollY + w.groundY, piclr);
  }
  void Pic2(Img set, int index, Single x, Single y, bool piclr, Single width, Single height) {
    DrawPicProc2(w, Pic(set, index), x - w.scrollX, y - w.scrollY + w.groundY, piclr, 0, 0, width, height);
  }
};

using FrogDrawingTest = SpecialsDrawing;

TEST_F(FrogDrawingTest, PiecesByPoseInThreeColumnsMirroredByFacing) {
  struct Case {
    int pose;
    int frame;
    bool left;
    // Picture numbers for the three columns, where -1 means that the pose has no piece there.
    int lower[3];
    int upper[3];
  };
  const Case cases[] = {
      {3, 0, true, {7, 8, 9}, {10, 11, 12}}, {3, 1, false, {7, 8, 9}, {10, 11, 12}},
      {4, 0, true, {5, 2, -1}, {6, 4, -1}},  {4, 1, false, {13, 2, -1}, {6, 4, -1}},
      {1, 1, true, {1, 2, -1}, {3, 4, -1}},  {2, 0, false, {0, 2, -1}, {3, 4, -1}},
  };
  for (const Case& c : cases) {
    w.frogPose = Integer(c.pose);
    w.frogFrame = Integer(c.frame);
    w.frogFacingLeft = c.left;
    w.frogX = 3000;
    w.frogY = w.floorY[0] - 1;
    const Single d = c.left ? 1 : -1;
    // Facing left the columns stand at 2720, 3200 and 3680; facing right they are mirrored about
    // 3000 to 3280, 2800 and 2320.
    const Single cols[3] = {3000 - 280 * d, 3000 + 200 * d, 3000 + 680 * d};
    // The whole lower row is drawn before the upper one, which lies 460 higher. Where pieces
    // overlap the later one wins, so another order could give other pixels.
    const auto expected = Expected([&] {
      for (int k = 0; k < 3; ++k) {
        if (c.lower[k] >= 0) Pic1(Img::img_gamap, c.lower[k], cols[k], w.frogY, c.left);
      }
      for (int k = 0; k < 3; ++k) {
        if (c.upper[k] >= 0) Pic1(Img::img_gamap, c.upper[k], cols[k], w.frogY - 460, c.left);
      }
    });
    DrawFrogProc(w);
    EXPECT_EQ(Pixels(), expected) << c.pose << " " << c.frame;
    EXPECT_GT(Drawn(), 0);
    ClearBackBufferProc(w);
  }
  w.frogPose = 0;
  DrawFrogProc(w);
  EXPECT_EQ(Drawn(), 0);
}

using ChaserDrawingTest = SpecialsDrawing;

TEST_F(ChaserDrawingTest, HeadTurnsTowardTheHeroAndLegsSwapWithTheBody) {
  // A body laid out along a line going right from the head (each point 40
  // to the right of the one before), or left.
  for (const Single dir : {40.0f, -40.0f}) {
    for (const bool heroRight : {true, false}) {
      w.chaserState = 1;
      // The chaser moves away from its own trail, so the speed is opposite to the direction in
      // which the body is laid out.
      w.chaserVx = -dir;
      const Single x0 = 3800, y0 = 1500;
      for (int n = 0; n <= 120; ++n) w.chaserTrailX[n] = x0 + dir * n, w.chaserTrailY[n] = y0 + 10 * n;
      w.heroX = heroRight ? 7000 : 100;
      const auto X = [&](int n) { return w.chaserTrailX[n]; };
      const auto Y = [&](int n) { return w.chaserTrailY[n]; };
      const auto expected = Expected([&] {
        // Pieces are drawn from the tail to the head, 21 of them at every sixth point, so that the
        // head ends on top.
        for (int n = 120; n >= 0; n -= 6) {
          // The picture changes along the body: 8 at the head, 2 up to point 78, 3 up to 96 and 4
          // beyond that.
          const int b = n == 0 ? 8 : n <= 78 ? 2 : n <= 96 ? 3 : 4;
          if (n == 0) Pic1(Img::img_dragon, 3, X(4) + dir, Y(4) - 120, true);
          const bool f = dir < 0;  // point n lies left of point n - 1
          // One leg is drawn before the body piece and its partner after it, so one lies behind
          // and one in front.
          if (n == 12 || n == 72) Pic1(Img::img_dragon, 9, X(n) + (f ? 240 : -240), Y(n) + 120, !f);
          Pic1(Img::img_dragon, b, X(n), Y(n), !(n == 0 && heroRight));
          if (n == 12 || n == 72) Pic1(Img::img_dragon, 9, X(n) + (f ? -240 : 240), Y(n) + 120, !f);
          // Toward the tail the step of 6 points is filled in: one more piece halfway at n - 3, or
          // two at n - 2 and n - 4.
          if (b == 3) Pic1(Img::img_dragon, 3, X(n - 3), Y(n - 3), true);
          if (b == 4) {
            Pic1(Img::img_dragon, 4, X(n - 2), Y(n - 2), true);
            Pic1(Img::img_dragon, 4, X(n - 4), Y(n - 4), true);
          }
        }
        // The other head pieces lie 480 to the side away from the hero, so the head looks at him
        // whichever way the body runs.
        const Single back = heroRight ? -480 : 480;
        Pic1(Img::img_dragon, 5, x0, y0 - 480, !heroRight);
        Pic1(Img::img_dragon, 6, x0 + back, y0 - 480, !heroRight);
        Pic1(Img::img_dragon, 0, x0 + back, y0, !heroRight);
        Pic1(Img::img_dragon, 1, x0 + back, y0 - 800, !heroRight);
      });
      DrawChaserProc(w);
      EXPECT_EQ(Pixels(), expected) << dir << " " << heroRight;
      EXPECT_GT(Drawn(), 0);
      ClearBackBufferProc(w);
    }
  }
  // The holding head has its own picture.
  w.chaserState = 2;
  DrawChaserProc(w);
  // The pixels are copied, since Pixels() alone would refer to the buffer that is cleared next.
  const auto holding = Pixels();
  ClearBackBufferProc(w);
  w.chaserState = 1;
  DrawChaserProc(w);
  EXPECT_NE(Pixels(), holding);
}

using CompanionDrawingTest = SpecialsDrawing;

TEST_F(CompanionDrawingTest, GorrBobsOnEvenLegFramesAndShowsTheBatInSwings) {
  w.companion1X = 3000;
  w.companion1Y = w.floorY[0] - 1;
  w.companion1FacingLeft = false;
  const Single x = 3000, y = w.companion1Y + 80;
  struct Case {
    int state;
    int body;
    int legs;
    std::function<void()> draw;
  };
  // Upper body then legs, both 960 square; in a high swing the bat.
  const auto Figure = [&](int body, Single bodyY, int legs) {
    Pic2(Img::img_dinga, body, x, bodyY, false, 960, 960);
    Pic2(Img::img_dinga, legs, x, y - 480, false, 960, 960);
  };
  // Leg frames 0 to 3 show pictures 5, 6, 5 and 7, and on the even ones the upper body sits 30
  // lower. In state 3 he does not bob, although the leg frame is even. The low swing is one
  // picture without a separate upper body; the high one adds the bat, whose picture and place
  // depend on the body frame.
  const Case cases[] = {
      {2, 0, 0, [&] { Figure(0, y - 1440 + 30, 5); }},
      {2, 0, 1, [&] { Figure(0, y - 1440, 6); }},
      {2, 0, 3, [&] { Figure(0, y - 1440, 7); }},
      {2, 1, 2, [&] { Figure(1, y - 1440 + 30, 5); }},
      {3, 1, 2, [&] { Figure(1, y - 1440, 5); }},
      {8, 3, 11, [&] { Pic2(Img::img_dinga, 11, x, y - 480, false, 960, 960); }},
      {4, 2, 9,
       [&] {
         Figure(2, y - 1440, 9);
         Pic2(Img::img_dinga, 13, x + 320, w.companion1Y - 700, false, 480, 480);
       }},
      {4, 4, 9,
       [&] {
         Figure(4, y - 1440, 9);
         Pic2(Img::img_dinga, 12, x - 900, w.companion1Y - 1240, false, 480, 480);
       }},
  };
  for (const Case& c : cases) {
    w.companion1State = Integer(c.state);
    w.companion1BodyFrame = Integer(c.body);
    w.companion1LegFrame = Integer(c.legs);
    const auto expected = Expected(c.draw);
    DrawCompanion1Proc(w);
    EXPECT_EQ(Pixels(), expected) << c.state << " " << c.legs;
    ClearBackBufferProc(w);
  }
}

TEST_F(CompanionDrawingTest, PixaInHerVehicleThenWalkingAndZapping) {
  w.jewels = 1;
  w.pilotTarget = 4;
  w.companion2State = 2;
  w.companion2FacingLeft = true;
  w.companion2X = 1000;
  w.companion2Y = w.floorY[0] - 1;
  w.companion2EntryX = 1000;  // below a third of the stage: still riding
  const Single y = w.companion2Y;
  auto expected = Expected([&] {
    // The vehicle stands 480 right of its entry point: 1000 + 480 = 1480. It is drawn before her,
    // so she appears in front of it.
    Pic2(Img::img_pixa, 18, 1480, -460, false, 960, 720);
    Pic2(Img::img_pixa, 6 + 4, 1000 - 240, y + 80 - 800, true, 480, 960);
  });
  DrawCompanion2Proc(w);
  EXPECT_EQ(Pixels(), expected);
  ClearBackBufferProc(w);

  // Past a third of the stage she is on foot, and her own x no longer follows the vehicle's.
  w.companion2EntryX = 5000;
  w.jewels = 2;
  w.companion2State = 4;
  w.companion2Frame = 0;
  for (int clock : {2, 3}) {
    w.companion2Clock = Integer(clock);
    expected = Expected([&] {
      Pic2(Img::img_pixa, 18, 5480, -460, false, 960, 720);
      Pic2(Img::img_pixa, 0, 1000 - 240, y - 560 + 80, true, 480, 960);
      // The bolt shows on even clocks only, so it flickers from frame to frame.
      if (clock % 2 == 0) Pic2(Img::img_pixa, 19, 1000 - 480, y + 80 - 720, true, 960, 1280);
    });
    DrawCompanion2Proc(w);
    EXPECT_EQ(Pixels(), expected) << clock;
    ClearBackBufferProc(w);
  }
}

// The car and the radar of the final scene.
class CarAndRadarDrawingTest : public SpecialsDrawing {
 protected:
  void SetUp() override {
    SpecialsDrawing::SetUp();
    // Texts are logged as they are drawn, which lets the counters be checked by their words and
    // not by pixels.
    t.platform->textLog = &texts;
  }
  std::vector<std::string> texts;
};

TEST_F(CarAndRadarDrawingTest, CarBlinksInItsLastHundredFramesAndShowsTheTimeLeft) {
  w.carPhase = 2;
  w.carX = 3000;
  w.carY = w.floorY[0] - 1;
  w.carSprite = 3;
  struct Case {
    int timer;
    bool drawn;
    // The counter is the percentage of 1030 frames left, rounded down: 101 / 10.3 is 9.8 and shows
    // 9, while 10 / 10.3 is below 1 and shows 0.
    const char* text;
  };
  for (const Case& c : {Case{1030, true, "100 "}, Case{101, true, "9 "}, Case{100, true, "9 "}, Case{99, false, "9 "},
                        Case{98, false, "9 "}, Case{97, true, "9 "}, Case{12, true, "1 "}, Case{11, false, "1 "},
                        Case{10, false, "0 "}, Case{1, true, "0 "}}) {
    w.carRideTimer = Integer(c.timer);
    // With a ride on, the counter would be drawn too and make a hidden car look drawn.
    w.carState = -1;  // the picture alone
    DrawCarProc(w);
    // Below 100 the car is hidden when the timer leaves 2 or 3 on division by 4: 99 and 98 are
    // hidden, 97 is drawn, 11 and 10 are hidden.
    EXPECT_EQ(Drawn() > 0, c.drawn) << c.timer;
    ClearBackBufferProc(w);
    w.carState = 0;
    texts.clear();
    DrawCarProc(w);
    ASSERT_FALSE(texts.empty()) << c.timer;
    EXPECT_EQ(texts.front(), c.text) << c.timer;
    ClearBackBufferProc(w);
  }
  // No counter for the empty car or once the scene is over.
  w.carRideTimer = 500;
  w.carState = -1;
  texts.clear();
  DrawCarProc(w);
  EXPECT_TRUE(texts.empty());
  w.carState = 0;
  w.sceneOver = true;
  DrawCarProc(w);
  EXPECT_TRUE(texts.empty());
}

TEST_F(CarAndRadarDrawingTest, RadarAppearsOnlyWhileTheFinalBossIsOffScreen) {
  w.sceneNo = 20;
  w.finalIntroTimer = 0;
  w.finalIntroLength = 310;
  ActorRecord& boss = Put(35, 0, 3000);
  boss.isBoss = true;
  boss.hitPoints = 150;
  // On screen: only the hit points.
  DrawRadarProc(w);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "150 ");
  // The number alone already colours some pixels, so the radar has to add to this count.
  const int textOnly = Drawn();
  ClearBackBufferProc(w);
  // Off the top of the screen: frame, dots and pointer as well.
  boss.y = w.scrollY - w.groundY - 100;
  HeroOn(0, boss.x + w.screenWidth / 2 + 1);
  DrawRadarProc(w);
  EXPECT_GT(Drawn(), textOnly);
  // The boss's dot (green) at its world point scaled down by 6.3 into the
  // radar, over the frame; the hero's (white) likewise.
  const auto Dot = [&](Single x, Single y) {
    // World points are divided by 6.3, moved to the radar's corner and divided by 15 to get
    // pixels. For the boss at x 3000 that is 476.2 + 3200 = 3676.2, which is pixel 245.
    return w.screen.back.At(int((x / 6.3f + 3200) / 15), int((y / 6.3f + 1210) / 15));
  };
  EXPECT_EQ(Dot(boss.x, boss.y), Rgb(79, 255, 79));
  EXPECT_EQ(Dot(w.heroX, w.heroY), Rgb(255, 255, 255));
  ClearBackBufferProc(w);

  // Not before the card is over, not once destroyed, not outside scene 20.
  for (const auto& change :
       std::vector<std::function<void()>>{[this] { w.sceneCardTimer = 100; }, [&] { boss.hitPoints = -1; },
                                          [this] { w.sceneNo = 19; }, [this] { w.finalIntroTimer = 310; }}) {
    // All four conditions are restored before each change, so each case fails for its own reason
    // only.
    w.sceneNo = 20, w.sceneCardTimer = 160, boss.hitPoints = 150, w.finalIntroTimer = 0;
    change();
    texts.clear();
    DrawRadarProc(w);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(Drawn(), 0);
  }
}

// ========================================================= through the driver

// A game in test mode with the collision and enemy-weapon layers switched
// off (keys 4 and 5), so that nothing but the special actors moves the hero.
class SpecialsDriverTest : public DriverFixture {
 protected:
  // Script times count from this base, so the tests can give theirs in milliseconds from 0.
  static constexpr int64_t kStart = 1000000;
  // A fresh settings file and the start of a game (CONTINUE with Down when a
  // suspended game is given): Space, the card skipped, layers 4 and 5 off.
  void StartPlay(const std::string& save = "") {
    Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n" + save);
    script_.clear();
    // This comes before the Space at 1000, as the choice in the menu has to be made before it is
    // confirmed.
    if (!save.empty()) Tap(500, "Down");
    for (const auto& [ms, key] :
         std::vector<std::pair<int64_t, std::string>>{{1000, "Space"}, {2000, "X"}, {2500, "4"}, {2600, "5"}}) {
      Tap(ms, key);
    }
  }
  void Tap(int64_t ms, const std::string& key) {
    // A key stays down for 40 ms, longer than a frame of 34 ms, so no press can fall between two
    // frames.
    script_ += std::to_string(kStart + ms) + " key " + key + " down\n";
    script_ += std::to_string(kStart + ms + 40) + " key " + key + " up\n";
  }
  // Runs the script up to ms and dumps the state at each given time, numbered in the order of the
  // list; State(i, ...) reads them back by the same number.
  void RunTo(int64_t ms, const std::vector<int64_t>& stateTimes) {
    Write("script.txt", script_);
    std::string options = "--input " + Path("script.txt").string() + " --until " + std::to_string(kStart + ms);
    for (size_t i = 0; i < stateTimes.size(); ++i) {
      options += " --state " + std::to_string(kStart + stateTimes[i]) + ":" + Path(StateFileName(i)).string();
    }
    // In a helper this assertion leaves only RunTo; the test goes on and reads whatever state
    // files there are.
    ASSERT_EQ(Run(options), 0) << Read("err.txt");
  }
  // Fields come back as text, so tests compare them as strings and convert only where the order of
  // numbers matters.
  std::string State(size_t i, const std::string& field) const { return JsonField(Read(StateFileName(i)), field); }
  std::string script_;
};

using ChaserDriverTest = SpecialsDriverTest;

TEST_F(ChaserDriverTest, EComesForAHeroIdlingOnOneFloorAndWithoutItNoneComes) {
  for (const bool rule : {true, false}) {
    SCOPED_TRACE(rule);
    StartPlay();
    if (rule) Tap(3000, "E");
    // Scene 1 starts with the rule off; 1000 frames of 34 ms on the first floor.
    RunTo(41000, {30000, 40000});
    // From the skipped card at 2000, the first dump comes after about 820 frames and the second
    // after about 1110, one on each side of the 1000 that are needed.
    EXPECT_EQ(State(0, "eternalCheck"), rule ? "true" : "false");
    EXPECT_EQ(State(0, "chaserState"), "0");
    EXPECT_EQ(State(1, "chaserState") != "0", rule);
    // The clock runs past 1000 even with the rule off: the rule decides only whether anybody
    // comes.
    EXPECT_GE(std::stoi(State(1, "chaserClock")), 1000);
  }
}

using CompanionDriverTest = SpecialsDriverTest;

TEST_F(CompanionDriverTest, BCallsGorrAndPixaAndSendsThemAway) {
  StartPlay();
  Tap(3000, "B");
  Tap(4500, "B");
  // The three dumps lie before the first press, between the two, and after the second.
  RunTo(5500, {2900, 4400, 5400});
  EXPECT_EQ(State(0, "companion1State"), "0");
  EXPECT_EQ(State(1, "companion1State"), "2");
  EXPECT_EQ(State(1, "companion2State"), "2");
  EXPECT_EQ(State(1, "companionOn"), "true");
  EXPECT_EQ(State(2, "companion1State"), "0");
  EXPECT_EQ(State(2, "companion2State"), "0");
}

TEST_F(CompanionDriverTest, GorrStartsWithTheGroundFloorsEndsAndFacesTheWayHeRuns) {
  StartPlay();
  Tap(3000, "B");
  RunTo(5000, {2900, 3500, 4900});
  // Before he is called, his floor ends already equal those of the hero, who starts on the ground
  // floor.
  EXPECT_EQ(State(0, "companion1FloorLeft"), State(0, "heroFloorLeft"));
  EXPECT_EQ(State(0, "companion1FloorRight"), State(0, "heroFloorRight"));
  // Two moments are checked, shortly after the call and 1.4 seconds later, so a wrong turn on the
  // way would show.
  for (size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    // From the floor's left end he runs right toward the hero in its middle.
    EXPECT_EQ(State(i, "companion1State"), "2");
    EXPECT_EQ(State(i, "companion1Vx"), "32");
    EXPECT_EQ(State(i, "companion1FacingLeft"), "false");
    EXPECT_LT(std::stof(State(i, "companion1X")), std::stof(State(i, "heroX")));
  }
}

using FrogDriverTest = SpecialsDriverTest;

TEST_F(FrogDriverTest, TheWildFrogLeadsSceneTenAndGPutsTheHeroOnIt) {
  StartPlay("[SAVE]\r\nSTAGE=9\r\n");  // continues with scene 10
  Tap(3500, "G");
  RunTo(4500, {3400, 4400});
  EXPECT_EQ(State(0, "sceneNo"), "10");
  EXPECT_NE(State(0, "frogPose"), "0");
  EXPECT_EQ(State(0, "riddenFrog"), "-1");
  // Any slot will do here; what counts is that the frog is no longer free.
  EXPECT_NE(State(1, "riddenFrog"), "-1");
  EXPECT_EQ(State(1, "frogX"), State(1, "heroX")) << "the frog carries the hero";
  EXPECT_EQ(State(1, "frogY"), State(1, "heroY"));
}

using CarDriverTest = SpecialsDriverTest;

TEST_F(CarDriverTest, LSeatsTheHeroInTheCarFor1030Frames) {
  StartPlay();
  Tap(3000, "L");
  // 1030 frames of 34 ms are 35.0 s.
  RunTo(39500, {3500, 37500, 39000});
  EXPECT_EQ(State(0, "carState"), "0");
  EXPECT_NE(State(0, "carPhase"), "0");
  // Seated at 3000, he is due out at about 3000 + 1030 * 34 = 38020 ms, so the dump at 37500 finds
  // him riding and the one at 39000 does not.
  EXPECT_EQ(State(1, "carState"), "0");
  EXPECT_EQ(State(2, "carState"), "-1");
  EXPECT_EQ(State(2, "carRideTimer"), "0");
}

}  // namespace
