// Hero motion: floors, the charged and wall-kick jumps, walls, steering by
// polled keys, stun and death, the camera and the scroll of every layout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "base/hero_states.h"
#include "platform/virtual_keys.h"
#include "play_fixture.h"
#include "player/hero_motion.h"
#include "render/effects.h"
#include "test_world.h"
#include "ui/attach_controls.h"

namespace {

// Runs the hero's motion frame by frame in a small world and compares exact positions, speeds and
// states after a known number of steps. The fixture puts a world in play, stands the hero on a
// floor with the camera on him, and feeds key events through the platform's script between frames.
// A test then sets the fields it cares about and calls HeroStepProc for a whole frame, or
// HeroControlProc for the steering alone. Tests that loop over cases call Prepare again for each,
// since speeds, states and counters would otherwise carry over. Keys held in the platform are
// released separately.
class HeroTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare(); }

  // A fresh world in play on a tower of layout 1, the hero standing on floor 0.
  void Prepare() {
    // Assigns into the existing world, so the reference w stays valid. The platform object is not
    // replaced here, which is why tests that loop also release their keys.
    w = World{};
    StartUpWithControlsProc(w, *t.platform);
    w.gameRunning = true;
    w.sceneCardTimer = 160;
    w.stageLayout = 1;
    // In these three fields -1 means none. Zero would not do: carState = 0 already puts the hero
    // in the car.
    w.riddenFrog = -1;
    w.carState = -1;
    w.cameraTarget = -1;
    // The floors must exist before the hero can stand on one, and StandOn runs after the reset so
    // that its position is the one that counts.
    SetTowerFloors(w);
    ResetHeroProc(w);
    StandOn(0, 3800);
  }

  // The camera is put on the hero too, so a test starts with no catching up left to do.
  void StandOn(int floor, Single x) {
    StandHeroOn(w, floor, x);
    w.cameraX = w.heroX;
    w.cameraY = w.heroY;
  }

  // Key events delivered now, as between two frames.
  void Keys(std::vector<std::pair<int16_t, bool>> events) {
    std::vector<ScriptEvent> script;
    for (const auto& [key, down] : events) {
      ScriptEvent e;
      // Stamped with the current time, so the events are due when DispatchEvents runs just below
      // and no time has to pass.
      e.ms = t.platform->NowMs();
      // Mouse buttons share the key-code range with the keyboard, but the script needs them marked
      // as mouse events.
      e.kind = key == vk::kLButton || key == vk::kRButton ? "mouse" : "key";
      e.key = key;
      e.down = down;
      script.push_back(e);
    }
    t.platform->SetScript(script);
    t.platform->DispatchEvents();
  }
  void Hold(int16_t key) { Keys({{key, true}}); }
  void Release(int16_t key) { Keys({{key, false}}); }
  // Both events arrive before the next step, so the key is already up when the hero's code asks
  // for it. Only a remembered press can make it count.
  void Tap(int16_t key) { Keys({{key, true}, {key, false}}); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) HeroStepProc(w);
  }

  // Declared before w, because members are initialised in this order and w refers into t.
  TestWorld t;
  World& w = *t;
};

// --- Floors ---

TEST_F(HeroTest, FindFloorTakesTheNearestFloorStrictlyBelow) {
  struct Case {
    Single y;
    Single expectedY, expectedLeft, expectedRight;
  };
  // y grows downward, so higher floors have smaller values, and these floors lie 1440 apart. Floor
  // 3 is at g - 4320: a start at g - 4321 finds it, while a start at exactly g - 4320 finds floor
  // 2 at g - 2880. The third case shows that a floor 5000 below is still found.
  const Single g = w.groundY;
  const Case cases[] = {
      {g - 1440 * 3 - 1, g - 1440 * 3, 1200, 6900},  // just above floor 3 lands on it
      {g - 1440 * 3, g - 1440 * 2, 1700, 5500},      // standing on floor 3 finds floor 2
      {g - 1440 * 8 - 5000, g - 1440 * 8, 2400, 5700},
      {g - 1, g, 240, 7410},  // just above the ground floor
  };
  for (const Case& c : cases) {
    // No floor has an end at -1, so an output left unwritten fails the comparison.
    Single left = -1, right = -1;
    EXPECT_EQ(FindFloorProc(w, c.y, left, right), c.expectedY) << c.y;
    EXPECT_EQ(left, c.expectedLeft) << c.y;
    EXPECT_EQ(right, c.expectedRight) << c.y;
  }
}

TEST_F(HeroTest, FindFloorBelowEveryFloorGivesTheGroundAndKeepsTheSpan) {
  // Marker values: with no floor below, the outputs must keep what the caller put in them.
  Single left = -7, right = 7;
  EXPECT_EQ(FindFloorProc(w, w.groundY, left, right), w.groundY);
  EXPECT_EQ(left, -7);
  EXPECT_EQ(right, 7);

  // A floor lower than the ground line still lends its span, but the ground is returned.
  w.floorY[0] = w.groundY + 500;
  // The start is 100 below the ground line but 400 above the moved floor 0, so that floor is found
  // and only the returned height is held at the ground.
  EXPECT_EQ(FindFloorProc(w, w.groundY + 100, left, right), w.groundY);
  EXPECT_EQ(left, 240);
  EXPECT_EQ(right, 7410);
}

TEST_F(HeroTest, WalkingOffAFloorEndFallsToTheFloorBelow) {
  // One stride of 32 short of the floor's right end at 6200. The first step lands on 6200 exactly,
  // which still counts as floor; the second goes past it.
  StandOn(1, 6200 - 32);
  w.heroState = kHeroWalking;
  // The speed is preset so that the first step covers the full 32; from a standstill it would
  // cover less.
  w.heroWalkVx = 32;
  Hold(vk::kRight);
  HeroStepProc(w);  // reaches the end exactly: still on the floor
  EXPECT_EQ(w.heroX, 6200);
  EXPECT_EQ(w.heroY, w.floorY[1]);
  EXPECT_EQ(w.heroState, kHeroWalking);

  HeroStepProc(w);  // one step past the end
  EXPECT_EQ(w.heroFloorY, w.floorY[0]);
  EXPECT_EQ(w.heroState, kHeroFalling);
  EXPECT_EQ(w.heroY, w.floorY[1] + 80);
  Release(vk::kRight);
  // At 80 a frame the 1440 down to floor 0 take 18 falling steps. One is already done, so 18 more
  // leave one to spare for landing.
  Steps(18);
  EXPECT_EQ(w.heroY, w.floorY[0]);
  EXPECT_EQ(w.heroState, kHeroStanding);
}

TEST_F(HeroTest, DropFallsThroughToTheNextFloorButNotThroughTheGround) {
  StandOn(2, 3000);
  Hold(vk::kDown);
  HeroStepProc(w);
  // The target floor changes in the same step as the key press, long before the hero's own height
  // reaches it.
  EXPECT_EQ(w.heroFloorY, w.floorY[1]);
  // Released during the fall, so that the key cannot take him through floor 1 as well.
  Release(vk::kDown);
  Steps(30);
  EXPECT_EQ(w.heroY, w.floorY[1]);

  StandOn(0, 3000);
  Hold(vk::kDown);
  Steps(3);
  EXPECT_EQ(w.heroY, w.groundY);
  EXPECT_EQ(w.heroState, kHeroStanding);
}

// --- Jumps ---

// Frames until the hero first leaves its floor and the height of the rise
// that follows, with the frames spent rising.
struct JumpTrace {
  // The last frame, counted from 1, in which the hero was still at his starting height before
  // leaving it.
  int groundFrames = 0;
  Single rise = 0;
  int riseFrames = 0;
};

JumpTrace TraceJump(World& w, int maxFrames, const std::function<void(int)>& beforeFrame) {
  JumpTrace trace;
  const Single start = w.heroY;
  Single top = start;
  // Stays true once set. After landing, the hero is at the starting height again, and those frames
  // must not count as time on the ground.
  bool left = false;
  for (int frame = 1; frame <= maxFrames; ++frame) {
    // Runs before the step with a frame number from 1, so a key released in frame 4 is already up
    // when step 4 looks.
    beforeFrame(frame);
    const Single before = w.heroY;
    HeroStepProc(w);
    if (!left && w.heroY == start) trace.groundFrames = frame;
    if (w.heroY != start) left = true;
    if (w.heroY < before) trace.riseFrames += 1;
    if (w.heroY < top) top = w.heroY;
  }
  trace.rise = start - top;
  return trace;
}

TEST_F(HeroTest, FullChargeWaitsOnTheFloorThenRisesHigh) {
  Hold(vk::kUp);
  const JumpTrace trace = TraceJump(w, 60, [](int) {});
  // The press is seen in frame 1 and the ninth step launches the hero, so it
  // is shown on the floor for eight frames.
  EXPECT_EQ(trace.groundFrames, 8);
  // The launch speed is 80 and gravity takes off 2 a frame, so the rise is 80 + 78 + ... + 2 =
  // 1640, spread over 40 frames.
  EXPECT_EQ(trace.rise, 1640);
  EXPECT_EQ(trace.riseFrames, 40);
}

TEST_F(HeroTest, EarlyReleaseHopsLowAtOnce) {
  Hold(vk::kUp);
  const JumpTrace trace = TraceJump(w, 40, [this](int frame) {
    if (frame == 4) Release(vk::kUp);
  });
  // The key comes up before frame 4 and the hop starts in that same frame, leaving three frames on
  // the floor. The launch speed is only 40: 40 + 38 + ... + 2 = 420 in 20 frames.
  EXPECT_EQ(trace.groundFrames, 3);
  EXPECT_EQ(trace.rise, 420);
  EXPECT_EQ(trace.riseFrames, 20);
}

TEST_F(HeroTest, TapShorterThanAFrameStartsACharge) {
  Tap(vk::kLetter('Z'));
  HeroStepProc(w);
  EXPECT_GT(w.jumpCharge, 0);
  HeroStepProc(w);  // released: the low hop
  EXPECT_EQ(w.heroJumpPhase, kHeroAirborne);
  // The step first moves the hero by the launch speed of 40 and then takes off 2 for gravity,
  // hence -38 here and a height 40 above the floor.
  EXPECT_EQ(w.heroVy, -38);
  EXPECT_EQ(w.heroY, w.floorY[0] - 40);
}

TEST_F(HeroTest, ChargeHeldWhileWalkingOffAFloorEndsWithoutAJump) {
  // Starting from a standstill, the hero needs four steps to get past these 64 units, still within
  // the eight frames a full charge spends on the floor.
  StandOn(1, 6200 - 64);
  Keys({{vk::kRight, true}, {vk::kUp, true}});
  Steps(4);  // charging while walking; the fourth step leaves the floor
  EXPECT_EQ(w.heroState, kHeroFalling);
  EXPECT_GT(w.jumpCharge, 0);
  // Brings the count to twelve steps, past the ninth at which a full charge would launch. With no
  // floor under him the charge is dropped instead, even though the key is still down.
  Steps(8);
  EXPECT_EQ(w.jumpCharge, 0);
  EXPECT_EQ(w.heroJumpPhase, kHeroGrounded);
  EXPECT_EQ(w.heroState, kHeroFalling);
  EXPECT_GT(w.heroY, w.floorY[1]);
}

TEST_F(HeroTest, JumpIsRefusedAboveTheStage) {
  // With this floor at -1000 the limit is -2000. A start at -2001 is one unit too high and is
  // refused; a start at exactly -2000 goes through with the full speed of 80.
  w.floorY[8] = -1000;  // the highest allowed start is 2 x floor 8
  StandOn(0, 3000);
  w.heroY = w.heroFloorY = -2001;
  w.jumpCharge = 10;
  StartJumpProc(w);
  EXPECT_EQ(w.heroJumpPhase, kHeroGrounded);
  EXPECT_EQ(w.jumpCharge, 10);  // kept, so a held key retries
  w.heroY = w.heroFloorY = -2000;
  StartJumpProc(w);
  EXPECT_EQ(w.heroJumpPhase, kHeroAirborne);
  EXPECT_EQ(w.heroVy, -80);
}

// --- Wall kick ---

TEST_F(HeroTest, WallKickNeedsMotionFacingTheOppositeKeyAndTheWallWithinReach) {
  enum class Aloft { kJumping, kFalling, kStanding };
  // A kick needs all the conditions at once, so apart from the gap each refused row breaks just
  // one of them. The reach is strict: a gap of 239 kicks, 240 does not.
  struct Case {
    const char* name;
    bool rightWall;  // the kick is off floorRight(0), else floorLeft(0)
    Single airVx;
    bool facingLeft;
    int16_t away;  // the direction key held with the jump key
    Single gap;    // distance from the hero to the wall
    Aloft aloft;
    bool onFrog, inCar;
    bool kicks;
  };
  const Case cases[] = {
      {"right wall", true, 32, false, vk::kLeft, 200, Aloft::kJumping, false, false, true},
      {"left wall", false, -32, true, vk::kRight, 239, Aloft::kJumping, false, false, true},
      {"while falling", true, 32, false, vk::kLeft, 100, Aloft::kFalling, false, false, true},
      {"wall too far", true, 32, false, vk::kLeft, 240, Aloft::kJumping, false, false, false},
      {"moving away", true, -32, false, vk::kLeft, 100, Aloft::kJumping, false, false, false},
      {"facing away", true, 32, true, vk::kLeft, 100, Aloft::kJumping, false, false, false},
      {"key toward the wall", true, 32, false, vk::kRight, 100, Aloft::kJumping, false, false, false},
      {"riding the frog", true, 32, false, vk::kLeft, 100, Aloft::kJumping, true, false, false},
      {"standing on the floor", true, 32, false, vk::kLeft, 100, Aloft::kStanding, false, false, false},
      {"in the car", true, 32, false, vk::kLeft, 100, Aloft::kJumping, false, true, false},
  };
  for (const Case& c : cases) {
    Prepare();
    const Single wall = c.rightWall ? w.floorRight[0] : w.floorLeft[0];
    // The gap is measured inward from the wall, so the hero is always placed inside the floor's
    // span.
    StandOn(0, c.rightWall ? wall - c.gap : wall + c.gap);
    w.heroFacingLeft = c.facingLeft;
    if (c.aloft == Aloft::kFalling) {
      w.heroY = w.floorY[0] - 1000;
      w.heroState = kHeroFalling;
    } else if (c.aloft == Aloft::kJumping) {
      w.heroY = w.floorY[0] - 1000;
      w.heroJumpPhase = kHeroAirborne;
      w.heroVy = -20;
    }
    if (c.onFrog) w.riddenFrog = 35;
    if (c.inCar) w.carState = 0;
    // Set in the standing case as well, so that being on the floor is the only reason that row is
    // refused.
    w.heroAirVx = c.airVx;
    // Sent together, so the same step sees both the direction and the jump key.
    Keys({{c.away, true}, {vk::kUp, true}});
    const Single xBefore = w.heroX;
    HeroStepProc(w);
    EXPECT_EQ(bool(w.kickJump), c.kicks) << c.name;
    if (c.kicks) {
      // The kick replaces the earlier vertical speed: -20 in the jumping rows has no part in the
      // result.
      EXPECT_EQ(w.heroVy, -78) << c.name;  // launched at -80 and one frame of gravity
      EXPECT_EQ(w.heroJumpPhase, kHeroAirborne) << c.name;
      EXPECT_EQ(w.heroX, xBefore + (c.rightWall ? -48 : 48)) << c.name;
    }
    Keys({{c.away, false}, {vk::kUp, false}});
  }
}

TEST_F(HeroTest, WallKickRisesHighWithOneAndAHalfTimesTheSideSpeed) {
  StandOn(0, w.floorRight[0] - 100);
  // High above floor 0, so the whole rise and the start of the fall fit in before any landing.
  w.heroY = w.floorY[0] - 3000;
  w.heroJumpPhase = kHeroAirborne;
  w.heroVy = 0;
  w.heroAirVx = 32;
  Keys({{vk::kLeft, true}, {vk::kUp, true}});
  const Single launchX = w.heroX;
  HeroStepProc(w);
  EXPECT_EQ(w.heroX - launchX, -48);
  // Letting go of the jump key does not shorten a kick, unlike the charged jump from the floor.
  Keys({{vk::kUp, false}});
  // The launch step has already raised the hero by 80, so this gives back the height he started
  // from.
  const Single start = w.heroY + 80;
  Single top = w.heroY;
  int kickFrames = 1;
  for (int i = 0; i < 50; ++i) {
    const Single x = w.heroX;
    // Read before the step, because the step in which the flag is cleared still moves him at the
    // kick's side speed.
    const bool kick = w.kickJump;
    HeroStepProc(w);
    if (kick) {
      EXPECT_EQ(w.heroX - x, -48);
      kickFrames += 1;
    }
    if (w.heroY < top) top = w.heroY;
  }
  EXPECT_EQ(start - top, 1640);
  // 80 - 20 x 2 = 40. The count starts at 1 for the launch step taken before the loop.
  EXPECT_EQ(kickFrames, 20);  // until the rise has slowed to 40
}

// --- Walls ---

TEST_F(HeroTest, FloorEndsAreWallsOnlyInTheStorehouses) {
  for (Integer layout = 1; layout <= 11; ++layout) {
    Prepare();
    w.stageLayout = layout;
    w.entities[35].kind = 1;
    // A stride of 32 from here ends 22 past the floor's end. Layouts 4 to 7 stop him at 6200 with
    // no fall; the others let him go to 6222 and fall.
    StandOn(1, 6200 - 10);
    w.heroState = kHeroWalking;
    w.heroWalkVx = 32;
    Hold(vk::kRight);
    HeroStepProc(w);
    Release(vk::kRight);
    const bool storehouse = layout >= 4 && layout <= 7;
    EXPECT_EQ(w.heroX, storehouse ? 6200 : 6200 + 22) << layout;
    EXPECT_EQ(w.heroState == kHeroFalling, !storehouse) << layout;
  }
}

TEST_F(HeroTest, AirborneHeroBouncesOffTheSideWall) {
  StandOn(0, w.floorRight[0] - 10);
  w.heroY = w.floorY[0] - 500;
  w.heroJumpPhase = kHeroAirborne;
  w.heroAirVx = 32;
  HeroStepProc(w);
  // The stride would end 22 past the wall, so he is set on it exactly and his side speed is
  // reversed. The next frame carries him the full 32 back.
  EXPECT_EQ(w.heroX, w.floorRight[0]);
  EXPECT_EQ(w.heroAirVx, -32);
  HeroStepProc(w);
  EXPECT_EQ(w.heroX, w.floorRight[0] - 32);
}

// --- Steering ---

TEST_F(HeroTest, DirectionKeysAndButtons) {
  struct Case {
    const char* name;
    std::vector<int16_t> held;
    HeroState startState;
    bool startFacingLeft;
    HeroState expectedState;
    bool expectedFacingLeft;
  };
  // Opposite directions cancel out: neither state nor facing changes. Both mouse buttons together
  // also mean a drop, but on floor 0 there is nothing below, so that row shows the steering alone.
  const Case cases[] = {
      {"left arrow", {vk::kLeft}, kHeroStanding, false, kHeroWalking, true},
      {"right arrow", {vk::kRight}, kHeroStanding, true, kHeroWalking, false},
      {"left button", {vk::kLButton}, kHeroStanding, false, kHeroWalking, true},
      {"right button", {vk::kRButton}, kHeroStanding, true, kHeroWalking, false},
      {"both arrows keep walking right", {vk::kLeft, vk::kRight}, kHeroWalking, false, kHeroWalking, false},
      {"both arrows keep standing left", {vk::kLeft, vk::kRight}, kHeroStanding, true, kHeroStanding, true},
      {"both buttons keep standing", {vk::kLButton, vk::kRButton}, kHeroStanding, false, kHeroStanding, false},
      {"nothing stands", {}, kHeroWalking, true, kHeroStanding, true},
  };
  for (const Case& c : cases) {
    Prepare();
    w.heroState = c.startState;
    w.heroFacingLeft = c.startFacingLeft;
    for (const int16_t key : c.held) Hold(key);
    HeroControlProc(w);
    EXPECT_EQ(w.heroState, c.expectedState) << c.name;
    EXPECT_EQ(bool(w.heroFacingLeft), c.expectedFacingLeft) << c.name;
    // Held keys live in the platform and would otherwise still be down in the next case.
    for (const int16_t key : c.held) Release(key);
  }
}

TEST_F(HeroTest, BothMouseButtonsDropThroughTheFloor) {
  StandOn(3, 3000);
  Keys({{vk::kLButton, true}, {vk::kRButton, true}});
  HeroControlProc(w);
  // The control step alone already picks the lower floor; moving the hero down to it is left to
  // the rest of the frame.
  EXPECT_EQ(w.heroFloorY, w.floorY[2]);
}

TEST_F(HeroTest, DirectionTapShorterThanAFrameIsSeenOnlyByTheFirstQuery) {
  // The first query of the frame uses up the tap, so neither direction test
  // sees it: the hero neither turns nor starts walking.
  Tap(vk::kLeft);
  HeroControlProc(w);
  EXPECT_EQ(w.heroState, kHeroStanding);
  EXPECT_FALSE(w.heroFacingLeft);
}

TEST_F(HeroTest, HeldAttackKeyTurnsToGuardAfterEightFrames) {
  w.heroFacingLeft = true;
  Hold(vk::kLetter('X'));
  Steps(7);
  EXPECT_EQ(w.heroPose, kHeroNormalPose);
  // The facing is stored while the key is still being counted, before the guard pose begins.
  EXPECT_TRUE(w.guardFacingLeft);
  HeroStepProc(w);
  EXPECT_EQ(w.attackHeld, 8);
  EXPECT_EQ(w.heroPose, kHeroGuardPose);
  EXPECT_EQ(w.heroSprite, 9);
  Release(vk::kLetter('X'));
  HeroStepProc(w);
  EXPECT_EQ(w.heroPose, kHeroNormalPose);
  EXPECT_EQ(w.attackHeld, 0);
}

TEST_F(HeroTest, TestStrokeOnlyInTestMode) {
  for (const bool testMode : {false, true}) {
    Prepare();
    // Set after Prepare, which replaces the whole world and would wipe it.
    w.testMode = testMode;
    Tap(vk::kLetter('S'));
    HeroControlProc(w);
    EXPECT_EQ(w.swordState, testMode ? 1 : 0);
    EXPECT_EQ(w.heroPose, testMode ? kHeroAttackPose : kHeroNormalPose);
  }
}

// --- Stun, death, reset ---

TEST_F(HeroTest, KeysTappedDuringAStunAreFlushedWhenItEnds) {
  StunHeroProc(w, 25);
  Steps(3);
  // A remembered press like this starts a charge even when the key is already up. Unless it is
  // thrown away, the hero would begin to jump as soon as he recovers.
  Tap(vk::kUp);
  Steps(6);
  EXPECT_EQ(w.heroState, kHeroStunned);
  EXPECT_EQ(w.heroSprite, 6);
  HeroStepProc(w);  // the countdown has run out: the control step stands the hero up
  EXPECT_EQ(w.heroState, kHeroStanding);
  EXPECT_EQ(w.jumpCharge, 0);
}

TEST_F(HeroTest, DyingHeroFallsOffTheScreenAndThePetalsAreThrown) {
  w.lives = 0;
  KillHeroProc(w);
  EXPECT_EQ(w.heroState, kHeroDying);
  EXPECT_FLOAT_EQ(w.heroVy, -53.333332f);
  // Even petals start to the right and odd ones to the left, each 100 higher than the one before.
  // Their speed is tested as a range: 85.5 to 93.6 for even petals and 104.5 to 114.4 for odd
  // ones, with 0.01 allowed for rounding. The first two fly right, the last two left.
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(w.debrisX[i], w.heroX + (i % 2 == 0 ? 100 : -100));
    EXPECT_EQ(w.debrisY[i], w.heroY - 100 * i);
    const Single magnitude = i % 2 == 0 ? 0.9f : 1.1f;
    EXPECT_GE(std::abs(w.debrisVx[i]), 95 * magnitude - 0.01f);
    EXPECT_LE(std::abs(w.debrisVx[i]), 104 * magnitude + 0.01f);
    EXPECT_EQ(w.debrisVx[i] > 0, i < 2);
  }
  const Single scrollY = w.scrollY;
  int frames = 0;
  // The cap makes a fall that never ends fail the check below instead of hanging the run.
  while (!w.heroLost && frames < 200) {
    HeroStepProc(w);
    ++frames;
  }
  EXPECT_TRUE(w.heroLost);
  EXPECT_FALSE(w.sceneOver);
  EXPECT_EQ(w.scrollY, scrollY);  // the camera stays where the hero died
  // The left side is the hero's height on the screen, so he counts as lost only once he is below
  // its lower edge.
  EXPECT_GT(w.heroY - w.scrollY + w.groundY - 240, w.screenHeight);
}

TEST_F(HeroTest, PetalsSwayAndOnlyTwoFallWithLivesLeft) {
  for (const Integer lives : {0, 2}) {
    Prepare();
    w.lives = lives;
    for (int k = 0; k <= 3; ++k) {
      w.debrisX[k] = 1000;
      w.debrisY[k] = 1000;
      w.debrisVx[k] = 95;
      w.debrisSwayLeft[k] = true;
    }
    // Drawing also moves the petals. A falling one gains 15 from its sway, 95 to 110, and then
    // moves by the new speed, so x goes from 1000 to 1110. With lives left, the odd petals stay
    // untouched.
    DrawPetalsProc(w);
    for (int k = 0; k <= 3; ++k) {
      const bool falls = lives <= 0 || k % 2 == 0;
      EXPECT_EQ(w.debrisVx[k], falls ? 110 : 95) << lives << k;
      EXPECT_EQ(bool(w.debrisSwayLeft[k]), !falls) << lives << k;  // past 100 it turns
      EXPECT_EQ(w.debrisY[k], falls ? 1010 : 1000) << lives << k;
      EXPECT_EQ(w.debrisX[k], falls ? 1110 : 1000) << lives << k;
    }
  }
}

TEST_F(HeroTest, ResetEmptiesEveryShotSlot) {
  w.heroShots[4].phase = 3;
  w.enemyShots[1][20].phase = 5;
  w.heroState = kHeroDying;
  w.heroFacingLeft = true;
  ResetHeroProc(w);
  EXPECT_EQ(w.heroShots[4].phase, 0);
  EXPECT_EQ(w.enemyShots[1][20].phase, 0);
  EXPECT_EQ(w.heroState, kHeroStanding);
  EXPECT_FALSE(w.heroFacingLeft);
  EXPECT_EQ(w.finalIntroLength, 310);
  EXPECT_EQ(w.musicTrack, -1);
}

// --- Camera and scroll ---

TEST_F(HeroTest, CameraStepsAtMost128UnitsPerFrame) {
  w.cameraX = w.heroX - 300;
  w.cameraY = w.heroY + 200;
  HeroStepProc(w);
  // Each axis moves on its own by at most 128: 300 goes to 172, 44 and 0, while 200 goes to 72 and
  // 0. The last step lands exactly, without overshooting.
  EXPECT_EQ(w.cameraX, w.heroX - 172);
  EXPECT_EQ(w.cameraY, w.heroY + 72);
  HeroStepProc(w);
  EXPECT_EQ(w.cameraX, w.heroX - 44);
  EXPECT_EQ(w.cameraY, w.heroY);
  HeroStepProc(w);
  EXPECT_EQ(w.cameraX, w.heroX);
}

TEST_F(HeroTest, CameraTargetSkipsEmptySlotsAndFallsBackToTheHero) {
  // A slot with a nonzero state is in use. The target starts at the empty slot 3, so the search
  // has to move up to this one.
  w.entities[7].state = 2;
  w.entities[7].x = w.cameraX + 1000;
  w.entities[7].y = w.cameraY;
  w.cameraTarget = 3;
  HeroStepProc(w);
  EXPECT_EQ(w.cameraTarget, 7);
  EXPECT_EQ(w.cameraX, w.heroX + 128);

  w.entities[7].state = 0;
  HeroStepProc(w);
  EXPECT_EQ(w.cameraTarget, -1);
  EXPECT_EQ(w.cameraX, w.heroX);  // back toward the hero, one step

  // With the FPS read-out on an empty target is kept.
  w.showFps = true;
  // Slot 7 is empty by now, so without the read-out this target would fall back to -1 as it did
  // above.
  w.cameraTarget = 3;
  HeroStepProc(w);
  EXPECT_EQ(w.cameraTarget, 3);
}

TEST_F(HeroTest, ScrollFollowsTheCameraWithinEachLayoutsLimits) {
  const Single halfW = w.screenWidth / 2;
  const Single w1 = w.stageW1, w2 = w.stageW2, w3 = w.stageW3;
  struct Case {
    Integer layout;
    Single cameraX, cameraY;
    Single scrollX, scrollY;
  };
  // Camera positions as far out as a million units show where a layout stops the scroll; moderate
  // ones show it following. Layouts 1 and 3 never scroll sideways, and layout 10 follows the
  // camera up to -8000.
  const Case cases[] = {
      {1, 5000, 2000, 0, 2000},
      {3, 5000, 3987, 0, 3000},
      {5, 5000, 100, 5000 - halfW, 3000},
      {4, -1e6f, 100, -7.5f * w1, 3000},
      {7, 1e6f, 100, 7.5f * w1 - 360, 3000},
      {9, 5000, 3400, 5000 - halfW, 3400},
      {8, -1e6f, 9000, -10 * w2 - 1080, 3500},
      {10, 1e6f, -8000, 5 * w2 - 480, -8000},
      {11, 5000, 100, 5000 - halfW, 3400},
      {11, -1e6f, 100, -7.5f * w3, 3400},
      {11, 1e6f, 100, 7.5f * w3, 3400},
  };
  for (const Case& c : cases) {
    Prepare();
    w.stageLayout = c.layout;
    // Kind 0 in this slot makes layout 11 frame the boss and the hero together, which would
    // replace the limits tested here.
    w.entities[35].kind = 2;
    w.heroState = kHeroAbsent;  // only the camera runs
    // Both are set to the same point, so the camera has nothing to catch up and the scroll depends
    // on this position alone.
    w.heroX = w.cameraX = c.cameraX;
    w.heroY = w.cameraY = c.cameraY;
    HeroStepProc(w);
    EXPECT_EQ(w.scrollX, c.scrollX) << c.layout << " " << c.cameraX;
    EXPECT_EQ(w.scrollY, c.scrollY) << c.layout << " " << c.cameraX;
  }
}

TEST_F(HeroTest, FinalBossLastFormIsFramedWithTheHero) {
  w.stageLayout = 11;
  w.entities[35].kind = 0;
  w.entities[35].x = 3000;
  w.entities[35].y = 1000;
  w.heroState = kHeroAbsent;
  w.heroX = w.cameraX = 5000;
  w.heroY = w.cameraY = 2000;
  HeroStepProc(w);
  // The view is centred midway between the two: (3000 + 5000) / 2 = 4000 across and (1000 + 2000)
  // / 2 = 1500 down, less 560. The result of 940 shows that the usual limit of 3400 for this
  // layout does not apply.
  EXPECT_EQ(w.scrollX, 4000 - w.screenWidth / 2);
  EXPECT_EQ(w.scrollY, 1500 - 560);
}

TEST_F(HeroTest, ShakeRocksTheScroll) {
  struct Case {
    Integer timer;
    Single dx, dy;
  };
  // The offsets follow the count left after this frame's tick.
  const Case cases[] = {{1, 20, 40}, {5, -20, 40}, {11, 20, -40}, {15, -20, -40}, {0, 0, 0}};
  for (const Case& c : cases) {
    Prepare();
    // This layout's scroll follows the camera sideways, so the horizontal shake can be measured
    // against it.
    w.stageLayout = 5;
    w.shakeTimer = c.timer;
    HeroStepProc(w);
    EXPECT_EQ(w.scrollX, w.cameraX - w.screenWidth / 2 + c.dx) << c.timer;
    // The shake is added to the 3000 this layout gives, so the scroll can end up on either side of
    // it.
    EXPECT_EQ(w.scrollY, 3000 + c.dy) << c.timer;
    // The timer loses one a frame and stops at zero; a timer of 5 is therefore shaken by the
    // offsets for 4.
    EXPECT_EQ(w.shakeTimer, c.timer > 0 ? c.timer - 1 : 0) << c.timer;
  }
}

}  // namespace
