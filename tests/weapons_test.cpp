// Hero weapons and enemy shots: launches by kind and level, flight, hits and
// armour, the damage operations, parries, the fire magic and the drawing of
// shots and boss explosions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "driver_fixture.h"
#include "enemies/enemy_weapons.h"
#include "play_fixture.h"
#include "player/hero_motion.h"
#include "player/hero_weapons.h"
#include "render/effects.h"
#include "render/raster/catalogue.h"
#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

using Sounds = std::vector<std::string>;

// Shared ground for the weapon tests: one actor-free world with the hero standing at x 3800 on
// floor 0 and sounds recorded by name. The tests call single steps such as FireProc or
// UpdateShotsProc themselves, so nothing moves between two checks unless a test moves it.
class WeaponFixture : public ::testing::Test {
 protected:
  // The order matters: the floors come before StandOn, which places the hero on one, and
  // ResetHeroProc comes before StandOn so that it cannot undo the placing. The sound log is
  // attached last, so a test begins with nothing recorded from the setting up.
  void SetUp() override {
    w.gameRunning = true;
    w.sceneCardTimer = 160;
    w.sceneNo = 2;
    w.stageLayout = 1;
    w.riddenFrog = -1;
    w.carState = -1;
    w.cameraTarget = -1;
    w.enemySoundOn = true;
    SetTowerFloors(w);
    for (ActorRecord& a : w.entities) a = ActorRecord{};
    for (Integer& d : w.dropKind) d = -1;
    ResetHeroProc(w);
    StandOn(0, 3800);
    LoadSoundBankProc(w);
    soundLog.Attach(*t.platform);
  }

  // The hero on a floor, the view on him.
  void StandOn(int floor, Single x) {
    StandHeroOn(w, floor, x);
    w.scrollX = 0;
    // A world y is drawn at y - scrollY + groundY, as the drawing tests below compute it. With
    // scrollY equal to heroY the hero's feet land on groundY, which keeps him on screen whichever
    // floor he stands on.
    w.scrollY = w.heroY;
  }

  // A walking actor standing on a floor.
  ActorRecord& Place(int slot, Single x, int floor = 0, Integer kind = 0) {
    // Clearing the record first lets a loop reuse one slot without state, pose or shotFired left
    // from the case before. The returned reference points into w.entities, so a second Place on
    // the same slot changes what an earlier reference sees.
    w.entities[slot] = ActorRecord{};
    ActorRecord& a = PutWalkingActor(w, slot, kind, floor, x);
    a.walkVx = 0;  // standing, with no readiness threshold
    a.readyMax = 0;
    a.sprite = 1;
    return a;
  }

  // Hit points of 0 mean that the next blow destroys the boss, since it takes one hit more than
  // its points. Negative values serve the tests of an already destroyed boss. The charge counter
  // w.bossRush is kept outside the actor record and is not reset here.
  ActorRecord& PlaceBoss(int slot, Single x, Integer hitPoints) {
    ActorRecord& a = Place(slot, x, 0, 5);
    a.isBoss = true;
    a.hitPoints = hitPoints;
    return a;
  }

  // Changes the level of this one kind and leaves the others as they were. The facing is written
  // on each call, so leaving the argument out turns the hero to the right again.
  void Arm(Integer kind, Integer level, bool facingLeft = false) {
    w.weaponKind = kind;
    w.weaponLevel[kind] = level;
    w.heroFacingLeft = facingLeft;
  }

  // One command of the attack key, as on the first frame of a press.
  void Press() {
    // The latch is set by a launch, so it has to be cleared for the next call to count as a new
    // press. The pose goes back to normal so that a test can tell whether this very command raised
    // the throw pose. Shots in flight are not moved, so presses in a row all start from the same
    // place.
    w.shotLatch = false;
    w.heroPose = kHeroNormalPose;
    FireProc(w, w.weaponKind);
  }

  // Moves the hero's shots and sword alone: no actor walks and no enemy shot advances, so
  // distances can be worked out as frames times speed.
  void Fly(int frames) {
    for (int i = 0; i < frames; ++i) UpdateShotsProc(w);
  }

  // Returned by value, so the picture survives the Clear and the second drawing it is later
  // compared with.
  std::vector<uint32_t> Pixels() const { return w.screen.back.pixels; }
  void Clear() { std::fill(w.screen.back.pixels.begin(), w.screen.back.pixels.end(), 0u); }

  // Members are initialised in the order they are declared: the world holder has to come before
  // the reference into it, and the log before the reference to its list of names.
  TestWorld t;
  World& w = *t;
  SoundLog soundLog;
  Sounds& sounds = soundLog.names;
};

using WeaponTest = WeaponFixture;
using ShotTest = WeaponFixture;
using EnemyWeaponTest = WeaponFixture;

}  // namespace

// --- Launch ---

TEST_F(WeaponTest, EachKindLeavesTheHandWithItsSpeedsAndSound) {
  struct Case {
    Integer kind;
    bool facingLeft;
    Single vx, vy;
    const char* sound;
  };
  const Case cases[] = {
      {0, false, 64, 0, "NIN_SYR"},
      {0, true, -64, 0, "NIN_SYR"},
      {1, false, 64, -96, "NIN_KAMA"},
      {1, true, -64, -96, "NIN_KAMA"},
      {2, false, 64 / 1.5f, -40, "NIN_THROW"},
      {2, true, -64 / 1.5f, -40, "NIN_THROW"},
      {3, false, 64, 0, "NIN_LASER"},
      {3, true, -64, 0, "NIN_LASER"},
      {4, false, 192, -40, "NIN_ARROW"},
      {4, true, -192, -40, "NIN_ARROW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.facingLeft ? " left" : " right"));
    // Each case reads slot 0, so it counts on the reset to free the slot that the previous case's
    // shot still holds.
    ResetHeroProc(w);
    sounds.clear();
    Arm(c.kind, 1, c.facingLeft);
    // A value other than 0 is put in first, so that the 0 expected below shows that the launch
    // itself restarted the timer.
    w.heroAttackTimer = 5;
    Press();
    const ShotRecord& s = w.heroShots[0];
    EXPECT_EQ(s.phase, 1);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.x, w.heroX);
    EXPECT_EQ(s.y, w.heroY);
    // The bomb's 64 / 1.5 has no exact binary value, hence the tolerant comparison for vx; the
    // vertical speeds are whole numbers and must match exactly.
    EXPECT_FLOAT_EQ(s.vx, c.vx);
    EXPECT_EQ(s.vy, c.vy);
    EXPECT_EQ(s.floorY, w.heroFloorY);
    EXPECT_EQ(s.floorRight, w.heroFloorRight);
    EXPECT_EQ(sounds, Sounds{c.sound});
    EXPECT_TRUE(w.shotLatch);
    EXPECT_EQ(w.heroAttackTimer, 0);
  }
}

TEST_F(WeaponTest, ShotsLeaveFromTheLiftedHandOnAFrogAndInTheCar) {
  struct Case {
    Integer frogPose, riddenFrog, carState;
    Single lift;
  };
  // Upward is toward smaller y, so the lift is subtracted. For riddenFrog and carState -1 stands
  // for none, which makes carState 0 a hero in the car. The last row has the frog pose without a
  // ridden frog and expects no lift: the pose alone is not enough.
  const Case cases[] = {{0, -1, -1, 0}, {1, 35, -1, 600}, {0, -1, 0, 360}, {1, -1, -1, 0}};
  for (const Case& c : cases) {
    ResetHeroProc(w);
    w.frogPose = c.frogPose;
    w.riddenFrog = c.riddenFrog;
    w.carState = c.carState;
    Arm(0, 1);
    Press();
    EXPECT_EQ(w.heroShots[0].y, w.heroY - c.lift) << c.lift;
  }
}

TEST_F(WeaponTest, TheLevelSetsHowManyShotsFlyAndWhenTheThrowPoseShows) {
  struct Case {
    Integer level;
    std::vector<bool> poses;  // after each of four commands
    int inFlight;
  };
  // Level n allows n + 1 shots, and n of them show the pose. At level 1 the first press launches
  // with the pose, the second launches without it, and the third and fourth find no free slot,
  // which leaves 2 in flight.
  const Case cases[] = {
      {0, {false, false, false, false}, 1},
      {1, {true, false, false, false}, 2},
      {2, {true, true, false, false}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    ResetHeroProc(w);
    Arm(0, c.level);
    for (bool pose : c.poses) {
      Press();
      EXPECT_EQ(w.heroPose == kHeroAttackPose, pose);
    }
    int flying = 0;
    for (const ShotRecord& s : w.heroShots) flying += s.phase != 0;
    EXPECT_EQ(flying, c.inFlight);
  }
}

TEST_F(WeaponTest, ASickleFromAnotherSlotStartsDownward) {
  // Level 2 has room for the second shot while the first is still in slot 0, so the two presses
  // fill slots 0 and 1 and the sign of vy follows the slot.
  Arm(1, 2);
  Press();
  Press();
  EXPECT_EQ(w.heroShots[0].vy, -96);
  EXPECT_EQ(w.heroShots[1].vy, 96);
}

TEST_F(WeaponTest, LevelsFiveAndEightAddTheSecondAndThirdShotsOfEachKind) {
  // Start offsets from the hero, then speeds. The three shots of one command sit in slots 0, 3 and
  // 6. The empty third entry of the level 5 rows is not compared; those rows check that slot 6
  // stays free.
  struct Shot {
    Single dx, dy, vx, vy;
  };
  struct Case {
    Integer kind, level;
    Shot main, second, third;
  };
  // At level 8 the main shot of most kinds starts two of its own steps ahead: 2 * b is about 85.3
  // for the bomb, 128 for a speed of 64 and 384 for one of 192. The bolts of kind 3 start a single
  // step of 128 ahead, their speed doubled from 64.
  const Single b = 64 / 1.5f;
  const Case cases[] = {
      {0, 5, {0, 160, 64, 0}, {0, -160, 64, 0}, {}},
      {0, 8, {128, 0, 64, 0}, {0, 0, 48, -64}, {0, 0, 48, 64}},  // the fan on one line
      {1, 5, {0, 0, 64, -96}, {0, 0, 64, 96}, {}},
      {1, 8, {128, 0, 64, -96}, {0, 0, 64, 144}, {0, -160, 64, -144}},
      {2, 5, {0, 0, b, -40}, {0, 0, 21, -80}, {}},
      {2, 8, {2 * b, 0, b, -40}, {0, 0, 21, -80}, {0, 0, 2 * b, -20}},
      {3, 8, {128, 0, 128, 0}, {0, -240, 128, 0}, {0, 240, 128, 0}},  // three parallel bolts
      {4, 5, {0, 160, 192, -40}, {0, -160, 192, -40}, {}},
      {4, 8, {384, 160, 192, -40}, {0, -160, 192, -40}, {0, 0, -192, -40}},  // one flies back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.level);
    ResetHeroProc(w);
    sounds.clear();
    Arm(c.kind, c.level);
    Press();
    // A failed ASSERT in here leaves the lambda alone, not the test, so the remaining slots and
    // the sound count are still checked.
    const auto check = [&](int slot, const Shot& e) {
      const ShotRecord& s = w.heroShots[slot];
      SCOPED_TRACE(slot);
      ASSERT_EQ(s.phase, 1);
      EXPECT_EQ(s.kind, c.kind);
      EXPECT_FLOAT_EQ(s.x, w.heroX + e.dx);
      EXPECT_EQ(s.y, w.heroY + e.dy);
      EXPECT_FLOAT_EQ(s.vx, e.vx);
      EXPECT_EQ(s.vy, e.vy);
    };
    check(0, c.main);
    check(3, c.second);
    if (c.level == 8) {
      check(6, c.third);
    } else {
      EXPECT_EQ(w.heroShots[6].phase, 0);
    }
    EXPECT_EQ(sounds.size(), 1u) << "one launch sound per command";
    EXPECT_EQ(w.heroPose, kHeroAttackPose);
  }
}

TEST_F(WeaponTest, LevelEightShowsTheThrowPoseWithEverySlotBusy) {
  Arm(0, 8);
  // Any phase other than 0 marks a slot as taken. Nothing can launch, hence the empty sound list,
  // yet the pose is shown; at levels 0 to 2 a press with the slots full leaves the pose normal.
  for (ShotRecord& s : w.heroShots) s.phase = 5;
  Press();
  EXPECT_EQ(w.heroPose, kHeroAttackPose);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(WeaponTest, AnEnemyWithinReachGetsTheSwordInsteadOfAThrow) {
  struct Case {
    Single dx;  // in front of the hero when positive
    Single dy;
    bool boss;
    bool stroke;
  };
  // The limits are exclusive. An ordinary actor is in reach less than 480 in front, less than 240
  // behind and less than 480 up or down: 479 gives the stroke, 480 the throw. A boss is reached
  // from further off, at 700 in front and up to 1079 vertically, but not from 300 behind.
  const Case cases[] = {
      {400, 0, false, true},   {479, 0, false, true},  {480, 0, false, false}, {-200, 0, false, true},
      {-240, 0, false, false}, {0, -479, false, true}, {0, 480, false, false}, {700, 0, true, true},
      {0, 1079, true, true},   {0, 1080, true, false}, {-300, 0, true, false},
  };
  for (bool left : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (c.boss ? " boss" : "") << (left ? " left" : ""));
      ResetHeroProc(w);
      sounds.clear();
      Arm(2, 1, left);
      ActorRecord& a = c.boss ? PlaceBoss(30, 0, 40) : Place(3, 0);
      // The offset is mirrored when the hero looks left, so one table serves both directions: dx
      // 400 puts the enemy 400 to the left of a hero facing left.
      a.x = w.heroX + (left ? -c.dx : c.dx);
      a.y = w.heroY + c.dy;
      Press();
      EXPECT_EQ(w.swordState, c.stroke ? 1 : 0);
      EXPECT_EQ(w.heroShots[0].phase, c.stroke ? 0 : 1);
      EXPECT_EQ(sounds, Sounds{c.stroke ? "NIN_SWORD" : "NIN_THROW"});
      if (c.stroke) {
        EXPECT_EQ(w.swordKind, 5);
        EXPECT_EQ(w.swordX, w.heroX);
        EXPECT_EQ(w.heroPose, kHeroAttackPose);
      }
      // Bosses use slot 30 and the others slot 3, so an enemy left standing could still be in
      // reach in the next case and turn its throw into a stroke.
      a = ActorRecord{};
    }
  }
}

TEST_F(WeaponTest, TheStrokeSwingsOnTheFirstAttackPictureAndHitsOnTheSecond) {
  ActorRecord& a = Place(3, w.heroX - 600, 0, 2);
  w.heroFacingLeft = true;
  w.swordState = 1;
  w.heroSprite = 3;
  UpdateShotsProc(w);
  EXPECT_EQ(w.heroSprite, 14);
  EXPECT_EQ(w.swordSprite, 0);
  EXPECT_EQ(a.state, 2);

  // The first update changed heroSprite to 14, so the next attack picture has to be set by hand.
  // On picture 4 the blade reaches 480 to the hero's left, which leaves the actor at 600 only 120
  // from it.
  w.heroSprite = 4;
  UpdateShotsProc(w);
  EXPECT_EQ(w.swordSprite, 14);
  EXPECT_EQ(w.swordReach, -480);
  EXPECT_EQ(w.swordX, w.heroX - 480);
  EXPECT_EQ(a.state, 6);
  EXPECT_EQ(a.vy, -40);
  EXPECT_EQ(a.airVx, -128);
  // The 3 is the usual award for a standing actor of kind 2, its kind plus one; the other 100 come
  // with the stroke.
  EXPECT_EQ(w.score, 100 + 3);
  EXPECT_EQ(w.swordState, 1) << "the sword passes through";

  w.heroSprite = 0;
  UpdateShotsProc(w);
  EXPECT_EQ(w.swordState, 0);
  UpdateShotsProc(w);
  EXPECT_EQ(w.swordSprite, 0);
}

// --- Flight ---

TEST_F(ShotTest, AShurikenFlies23FramesThenShowsTheSparkForTwo) {
  Arm(0, 1);
  Press();
  std::vector<Integer> pictures;
  for (int i = 0; i < 23; ++i) {
    UpdateShotsProc(w);
    pictures.push_back(w.heroShots[0].sprite);
  }
  // The phase starts at 1 and grows by one a frame, so 23 moves of 64, or 1472 units, leave it at
  // 24. Phases 24 and 25 are the spark, after which 0 frees the slot. Other tests expect 24 for
  // the same reason: a shot that is used up jumps straight to its spark.
  EXPECT_EQ(w.heroShots[0].phase, 24);
  EXPECT_EQ(w.heroShots[0].x, w.heroX + 23 * 64);
  EXPECT_EQ(pictures[0], 1);
  EXPECT_EQ(pictures[1], 0);
  EXPECT_EQ(pictures[22], 1);
  UpdateShotsProc(w);
  EXPECT_EQ(w.heroShots[0].phase, 25);
  EXPECT_EQ(w.heroShots[0].sprite, 2);
  EXPECT_EQ(w.heroShots[0].x, w.heroX + 23 * 64) << "the spark stays put";
  UpdateShotsProc(w);
  EXPECT_EQ(w.heroShots[0].phase, 0);
}

TEST_F(ShotTest, ASickleWeavesAboutTheHerosHeight) {
  Arm(1, 1);
  Press();
  UpdateShotsProc(w);
  EXPECT_EQ(w.heroShots[0].y, w.heroY - 96);
  EXPECT_EQ(w.heroShots[0].vy, -80);
  EXPECT_EQ(w.heroShots[0].sprite, 6);
  // Since y grows downward, the lowest point is the largest y and the highest the smallest. Both
  // start from the hero's height, so the checks below need a real swing to each side of it.
  Single lowest = w.heroY;
  Single highest = w.heroY;
  for (int i = 0; i < 20; ++i) {
    UpdateShotsProc(w);
    lowest = std::max(lowest, w.heroShots[0].y);
    highest = std::min(highest, w.heroShots[0].y);
  }
  EXPECT_LT(highest, w.heroY - 200);
  EXPECT_GT(lowest, w.heroY + 100) << "it comes back down past the hero";
}

TEST_F(ShotTest, ABombThrownOffAFloorEndFallsToTheFloorUnderIt) {
  // Floors 2 and 1 both end short of where it comes down.
  w.floorRight[2] = 3900;
  w.floorRight[1] = 4000;
  // The floor ends are cut before the hero is placed and throws, so the limits copied into the
  // shot are the short ones. At about 42.7 a frame from 3500 the bomb passes 3900 on frame 10 and
  // 4000 on frame 12, and must look for a lower floor each time.
  StandOn(2, 3500);
  Arm(2, 1);
  Press();
  sounds.clear();
  int frames = 0;
  // The frame limit turns a bomb that never lands into a failed check instead of an endless loop.
  while (w.heroShots[0].phase == 1 && frames < 200) {
    UpdateShotsProc(w);
    ++frames;
  }
  const ShotRecord& s = w.heroShots[0];
  EXPECT_EQ(s.phase, 2);
  EXPECT_GT(s.x, w.floorRight[1]);
  EXPECT_EQ(s.floorY, w.floorY[0]);
  EXPECT_GE(s.y, w.floorY[0]);
  EXPECT_EQ(sounds, Sounds{"NIN_BOM"});
}

TEST_F(ShotTest, ABombLandingOnItsOwnFloorExplodesThere) {
  Arm(2, 1);
  Press();
  while (w.heroShots[0].phase == 1) UpdateShotsProc(w);
  EXPECT_EQ(w.heroShots[0].floorY, w.floorY[0]);
  EXPECT_LT(w.heroShots[0].y, w.floorY[0] + 100);
}

TEST_F(ShotTest, TheBlastAlternatesItsPicturesAndEndsWithoutASpark) {
  ShotRecord& s = w.heroShots[0];
  // The fields run vx, vy, x, y, floorY, floorLeft, floorRight, phase, sprite, kind; the tests
  // below fill shots by hand in the same order. This one is a bomb of kind 2 at phase 2, the first
  // phase of its blast.
  s = ShotRecord{0, 0, 4000, w.heroY, w.heroFloorY, 240, 7410, 2, 3, 2};
  std::vector<Integer> pictures;
  for (int i = 0; i < 22; ++i) {
    UpdateShotsProc(w);
    pictures.push_back(s.sprite);
  }
  // Picture 5 comes on every fourth frame counted from the first, at phases 2, 6, 10, 14, 18 and
  // 22. The 22nd update frees the slot, and spark picture 2 does not appear.
  EXPECT_EQ(pictures, (std::vector<Integer>{5, 4, 4, 4, 5, 4, 4, 4, 5, 4, 4, 4, 5, 4, 4, 4, 5, 4, 4, 4, 5, 4}));
  EXPECT_EQ(s.phase, 0);
}

TEST_F(ShotTest, AnArrowSticks240AboveItsFloorAndIsGoneTheNextFrame) {
  StandOn(0, 1000);
  Arm(4, 1);
  Press();
  sounds.clear();
  int frames = 0;
  while (w.heroShots[0].phase == 1 && frames < 100) {
    UpdateShotsProc(w);
    ++frames;
  }
  EXPECT_EQ(w.heroShots[0].phase, 2);
  // The floor is tested at y - 240, so the stored y has already gone at least 240 past the floor
  // line when the arrow stops.
  EXPECT_GE(w.heroShots[0].y - 240, w.floorY[0]);
  EXPECT_EQ(w.heroShots[0].sprite, 9);
  EXPECT_TRUE(sounds.empty());
  UpdateShotsProc(w);
  EXPECT_EQ(w.heroShots[0].phase, 0);
}

TEST_F(ShotTest, ThunderMovingVerticallyUsesItsUprightPictures) {
  ShotRecord& s = w.heroShots[0];
  s = ShotRecord{0, 128, 4000, 0, 0, 0, 0, 1, 0, 3};
  UpdateShotsProc(w);
  EXPECT_EQ(s.sprite, 11);
  EXPECT_EQ(s.y, 128);
  EXPECT_EQ(s.x, 4000);
  UpdateShotsProc(w);
  EXPECT_EQ(s.sprite, 10);
}

TEST_F(ShotTest, ShotsAreFreedAtTheWalls) {
  struct Case {
    Integer layout;
    Single x;
    bool freed;
  };
  // Floor 1 spans 2400..6200; the stage walls are 240 and 7410.
  const Case cases[] = {{1, 7400, true}, {1, 6300, false}, {5, 6150, true}, {5, 6100, false}};
  // The shot moves 64 before the limit counts. In layout 1 7400 becomes 7464, past the wall at
  // 7410, while 6364 flies on although floor 1 has ended. In layout 5 the floor's own end at 6200
  // is the limit: 6214 is freed and 6164 is not.
  for (const Case& c : cases) {
    StandOn(1, 3000);
    w.stageLayout = c.layout;
    ShotRecord& s = w.heroShots[0];
    s = ShotRecord{64, 0, c.x, 0, 0, 0, 0, 1, 0, 0};
    UpdateShotsProc(w);
    EXPECT_EQ(s.phase == 0, c.freed) << c.layout << " " << c.x;
  }
}

// --- Hits ---

TEST_F(ShotTest, ThunderPassesARowOfActorsKnockingOutEachInTurn) {
  for (int i = 0; i < 3; ++i) Place(i, 4300 + 500 * Single(i));
  Arm(3, 1);
  Press();
  // Eight frames take the bolt from 3800 to 4312, onto the first actor and short of the second at
  // 4800. After 14 more it is at 5208, near enough to hit the one at 5300. An undisturbed phase of
  // 1 + 22 = 23 shows that no hit used it up.
  Fly(8);
  EXPECT_EQ(w.entities[0].state, 6);
  EXPECT_EQ(w.entities[1].state, 2);
  Fly(14);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.entities[i].state, 6) << i;
  EXPECT_EQ(w.heroShots[0].phase, 23) << "still flying";
  EXPECT_GT(w.score, 3) << "passing a knocked-out actor again scores again";
}

TEST_F(ShotTest, AShurikenIsUsedUpOnTheFirstActorItHits) {
  Place(5, 4300);
  Place(6, 4300);
  Arm(0, 1);
  Press();
  Fly(6);
  EXPECT_EQ(w.entities[5].state, 6);
  EXPECT_EQ(w.entities[6].state, 2);
  // Six undisturbed frames would give phase 7, so 25 means that the shot went to its spark. Both
  // actors stand on the same spot, and the lower slot takes the hit.
  EXPECT_EQ(w.heroShots[0].phase, 25);
}

TEST_F(ShotTest, AnAlertArmouredActorTakesOnlyTheSwordAndTheFirstBlastFrame) {
  struct Case {
    Integer kind, phase, actorState;
    bool harmed;
    Integer phaseAfter;
  };
  // State 2 is the alert actor and state 8 the stunned one. Against armour a shuriken, sickle or
  // arrow is used up, thunder flies on, and a bomb in flight both explodes and harms. A blast
  // already burning does nothing, the sword cuts through, and the last row shows that a stunned
  // actor has no protection.
  const Case cases[] = {
      {0, 5, 2, false, 24}, {1, 5, 2, false, 24}, {3, 5, 2, false, 5}, {4, 1, 2, false, 24},
      {2, 1, 2, true, 2},   {2, 5, 2, false, 5},  {5, 1, 2, true, 1},  {0, 5, 8, true, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " phase " << c.phase << " state " << c.actorState);
    ActorRecord& a = Place(3, 4000, 0, 4);
    a.state = c.actorState;
    Integer phase = c.phase;
    // The result tells that an actor was touched, harmed or not. What becomes of the shot comes
    // back through the phase argument, which is why a local variable is passed.
    EXPECT_TRUE(ShotHitProc(w, a.x, a.y, c.kind, phase));
    EXPECT_EQ(a.state == 6, c.harmed);
    EXPECT_EQ(phase, c.phaseAfter);
  }
}

TEST_F(ShotTest, ARefusedDefeatGivesTheShotBack) {
  ActorRecord& rival = Place(35, 4000);
  // While this flag is set the actor in slot 35 refuses defeat. The shot must then keep phase 7
  // and fly on instead of being used up at 24.
  w.bossEntryFlag = 1;
  Integer phase = 7;
  ShotHitProc(w, rival.x, rival.y, 0, phase);
  EXPECT_EQ(phase, 7);
  EXPECT_EQ(rival.state, 2);
}

TEST_F(ShotTest, AShotMeetingAnEnemyShotFollowsTheCancellingRules) {
  struct Case {
    Integer ourKind, ourPhase, theirKind, theirPhase;
    Integer ourAfter, theirAfter;
  };
  // Equal shots destroy each other. Thunder and a burning blast of kind 2 or 6 outlast ordinary
  // shots, on either side, and a sword wave of kind 7 outlasts a shuriken. A kind 5 blast does
  // not: it goes out together with the shot. An enemy shot already at its spark, phase 24, is
  // ignored without a sound.
  const Case cases[] = {
      {0, 5, 0, 5, 24, 24}, {0, 5, 7, 5, 24, 5},  {3, 5, 3, 5, 24, 24}, {3, 5, 0, 5, 5, 24},
      {2, 5, 0, 5, 5, 24},  {2, 1, 0, 5, 24, 24}, {0, 5, 3, 5, 24, 5},  {0, 5, 2, 3, 24, 3},
      {0, 5, 6, 3, 24, 3},  {0, 5, 5, 3, 24, 24}, {0, 5, 2, 1, 24, 24}, {1, 5, 0, 24, 5, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ourKind << "/" << c.ourPhase << " against " << c.theirKind << "/"
                                    << c.theirPhase);
    sounds.clear();
    Place(3, 1000);  // tested and missed, its box is used for its shots
    // Enemy shots are stored by record first and actor slot second, with two records for each
    // actor. The second record is used here, so the search must look past the first, empty one.
    ShotRecord& theirs = w.enemyShots[1][3];
    theirs = ShotRecord{-64, 0, 4100, w.heroY - 100, 0, 0, 0, c.theirPhase, 0, c.theirKind};
    Integer phase = c.ourPhase;
    // False because no actor was touched: meeting an enemy shot shows in the two phases and not in
    // the result.
    EXPECT_FALSE(ShotHitProc(w, 4000, w.heroY, c.ourKind, phase));
    EXPECT_EQ(phase, c.ourAfter);
    EXPECT_EQ(theirs.phase, c.theirAfter);
    EXPECT_EQ(sounds.size(), c.theirPhase < 24 ? 1u : 0u);
  }
}

TEST_F(ShotTest, TheSwordCutsEnemyShotsAndGoesOn) {
  Place(3, 1000);
  w.enemyShots[0][3] = ShotRecord{-64, 0, 4100, w.heroY, 0, 0, 0, 5, 0, 0};
  w.swordState = 1;
  // The sword has no shot record, so swordState takes the place of the phase and would end the
  // stroke if the hit used it up.
  ShotHitProc(w, 4000, w.heroY, 5, w.swordState);
  EXPECT_EQ(w.swordState, 1);
  EXPECT_EQ(w.enemyShots[0][3].phase, 24);
}

// --- Damage operations ---

TEST_F(ShotTest, DefeatAwardsByKindSlotAndState) {
  struct Case {
    int slot;
    Integer state;
    Long points;
    Long award;
  };
  // Points of -1 ask for the usual award: kind + 1, so 3 for kind 2, ten times that in slot 35,
  // and double for an actor already knocked out in state 6. Any other number is paid as given, 7
  // as 7 and 0 as 0.
  const Case cases[] = {
      {3, 2, -1, 3}, {35, 2, -1, 30}, {3, 6, -1, 6}, {35, 6, -1, 60}, {3, 2, 7, 7}, {3, 8, 0, 0},
  };
  for (const Case& c : cases) {
    ActorRecord& a = Place(c.slot, 4000, 0, 2);
    a.state = c.state;
    w.score = 0;
    sounds.clear();
    EXPECT_TRUE(DefeatActorProc(w, Integer(c.slot), c.points));
    EXPECT_EQ(w.score, c.award) << c.slot << " " << c.state;
    EXPECT_EQ(a.state, 6);
    EXPECT_EQ(sounds, Sounds{"NIN_HIT"});
  }
}

TEST_F(ShotTest, ADefeatedActorFallsAndDropsAnItemWhereItStood) {
  ActorRecord& a = Place(4, 4321, 2);
  a.airVx = 50;
  // A copy of the generator foretells the draw without using it up. This holds while the item is
  // the first number that the defeat draws; another draw ahead of it would make the expected item
  // wrong.
  RandomGenerator next = w.random;
  const Integer item = Integer(Mod(next.Next() * 30, 30));
  w.scrollsTotal = 0;
  DefeatActorProc(w, 4, -1);
  EXPECT_EQ(a.vy, 80);
  EXPECT_EQ(a.airVx, 0);
  EXPECT_EQ(w.dropKind[4], item == 6 ? 5 : item);
  EXPECT_EQ(w.dropX[4], 4321);
  EXPECT_EQ(w.dropY[4], a.y);
  EXPECT_EQ(w.scrollsTotal, item >= 7 ? 1 : 0);
}

TEST_F(ShotTest, TheCarItemIsDroppedOnlyAfterSceneTen) {
  // A seed whose first draw is the car item.
  int seed = 0;
  for (;; ++seed) {
    RandomGenerator g;
    g.Seed(seed);
    if (Mod(g.Next() * 30, 30) == 6) break;
  }
  for (Integer scene : {1, 10, 11, 19}) {
    w.sceneNo = scene;
    // Seeding again for each scene repeats the same first draw, number 6, so the scene alone
    // decides. Scenes 10 and 11 stand on either side of the change, and up to 10 item 5 is dropped
    // in its place.
    w.random.Seed(seed);
    Place(4, 4000);
    DefeatActorProc(w, 4, -1);
    EXPECT_EQ(w.dropKind[4], scene <= 10 ? 5 : 6) << scene;
  }
}

TEST_F(ShotTest, TheRivalCannotBeDefeatedWhileItsEntranceLookShows) {
  ActorRecord& rival = Place(35, 4000);
  w.bossEntryFlag = 2;
  EXPECT_FALSE(DefeatActorProc(w, 35, -1));
  EXPECT_EQ(rival.state, 2);
  EXPECT_TRUE(sounds.empty());
  w.bossEntryFlag = 0;
  EXPECT_TRUE(DefeatActorProc(w, 35, -1));
  EXPECT_EQ(w.score, 10);
}

TEST_F(ShotTest, ABossTakesNPlusOneHitsAndIsPushedAwayEachTime) {
  ActorRecord& boss = PlaceBoss(30, 4000, 3);
  for (int hit = 1; hit <= 3; ++hit) {
    // The blow comes from x 3900, left of the boss, so each hit moves it 100 to the right: 4100,
    // 4200, 4300. Three hits bring the points from 3 to 0, and the fourth, made at 0, destroys it.
    DamageBossProc(w, 30, 0, 3900, -1);
    EXPECT_EQ(boss.hitPoints, 3 - hit);
    EXPECT_EQ(boss.x, 4000 + 100 * hit);
    EXPECT_EQ(boss.state, 2);
  }
  DamageBossProc(w, 30, 0, 9000, -1);
  EXPECT_EQ(boss.state, 6);
  EXPECT_EQ(boss.hitPoints, 0);
  EXPECT_EQ(boss.vy, -80);
  EXPECT_EQ(boss.x, 4300) << "the last hit does not push";
  EXPECT_EQ(w.score, 100);
  EXPECT_EQ(sounds, (Sounds{"BIGD_HIT", "BIGD_HIT", "BIGD_HIT", "BIGD_OUT"}));
  DamageBossProc(w, 30, 0, 3900, -1);
  EXPECT_EQ(w.score, 100) << "a destroyed boss is not destroyed again";
}

TEST_F(ShotTest, TheSwordCostsABossTwoAndPushesItAwayFromTheHero) {
  ActorRecord& boss = PlaceBoss(30, 3500, 10);
  DamageBossProc(w, 30, 5, 9000, -1);
  EXPECT_EQ(boss.hitPoints, 8);
  EXPECT_EQ(boss.x, 3400);
}

TEST_F(ShotTest, ABossGuardsThroughoutItsCharge) {
  for (Integer rush : {19, 20, 45, 70, 71}) {
    ActorRecord& boss = PlaceBoss(30, 4000, 10);
    w.bossRush[30] = rush;
    sounds.clear();
    DamageBossProc(w, 30, 0, 3900, -1);
    // Both ends of the range belong to the guard: 20 and 70 cost nothing and ring, 19 and 71 cost
    // a point.
    const bool guarded = rush >= 20 && rush <= 70;
    EXPECT_EQ(boss.hitPoints, guarded ? 10 : 9) << rush;
    EXPECT_EQ(sounds, Sounds{guarded ? "NIN_KIN" : "BIGD_HIT"}) << rush;
  }
}

TEST_F(ShotTest, TheAwardAndSoundOfADestroyedBossFollowItsLevelAndSlot) {
  struct Case {
    Integer scene;
    Integer kelmodoLevel;
    int slot;
    Long award;
    const char* sound;
  };
  // With 0 hit points the first blow destroys. Outside scene 20 the award is 100 whatever the
  // level; in scene 20 it is 100 times the level plus one, so level 2 gives 300 and level 4 gives
  // 500 with its own sound. Slot 35 gives 10000 at either level tried.
  const Case cases[] = {
      {12, 3, 30, 100, "BIGD_OUT"},   {20, 2, 30, 300, "BIGD_OUT"},   {20, 4, 30, 500, "NIN_OUT"},
      {20, 4, 35, 10000, "BIGD_OUT"}, {20, 0, 35, 10000, "BIGD_OUT"},
  };
  for (const Case& c : cases) {
    w.sceneNo = c.scene;
    w.kelmodoLevel = c.kelmodoLevel;
    PlaceBoss(c.slot, 4000, 0);
    w.score = 0;
    sounds.clear();
    DamageBossProc(w, Integer(c.slot), 0, 3000, -1);
    EXPECT_EQ(w.score, c.award) << c.scene << " " << c.kelmodoLevel << " " << c.slot;
    EXPECT_EQ(sounds, Sounds{c.sound});
  }
}

TEST_F(ShotTest, ADestroyedBossSeedsItsBurstAroundItself) {
  struct Case {
    Integer kelmodoLevel;
    Single spread;
  };
  // The height of the box grows by 250 a level, from 1000 at level 0 to 1750 at level 3, and falls
  // back to 1000 at level 4. The width stays at 500 to each side.
  for (const Case& c : {Case{0, 1000}, Case{1, 1250}, Case{2, 1500}, Case{3, 1750}, Case{4, 1000}}) {
    SCOPED_TRACE(c.kelmodoLevel);
    w.sceneNo = 20;
    w.kelmodoLevel = c.kelmodoLevel;
    ActorRecord& boss = PlaceBoss(28, 4000, 0);
    DamageBossProc(w, 28, 0, 3000, -1);
    Single lowest = boss.y, highest = boss.y;
    for (int s = 0; s <= 30; ++s) {
      // The indices are trail point, spark and actor slot: 21 points for each of 31 sparks. Point
      // 0 is the head, and the others must start on it with the boss's centre as their previous
      // place.
      const PointRecord& head = w.blastTrail[0][s][28];
      EXPECT_LE(std::abs(head.x - boss.x), 500);
      EXPECT_LE(std::abs(head.y - boss.y), c.spread / 2);
      lowest = std::max(lowest, head.y);
      highest = std::min(highest, head.y);
      // Sparks fly outward from where they start, with an upward push of 40. One starting 400 to
      // the right and 200 above the boss gets vx 400 / 8 = 50 and vy -200 / 10 - 40 = -60.
      EXPECT_EQ(w.blastVx[s][28], Single(IntDiv(head.x - boss.x, 8)));
      EXPECT_EQ(w.blastVy[s][28], Single(IntDiv(head.y - boss.y, 10) - 40));
      for (int p = 1; p <= 20; ++p) {
        const PointRecord& q = w.blastTrail[p][s][28];
        EXPECT_EQ(q.x, head.x);
        EXPECT_EQ(q.y, head.y);
        EXPECT_EQ(q.prevX, boss.x);
        EXPECT_EQ(q.prevY, boss.y);
      }
    }
    EXPECT_GT(lowest - highest, c.spread / 2) << "the sparks spread over the box";
  }
}

TEST_F(ShotTest, TheCarThrowsOrdinaryActorsUpAndDamagesBosses) {
  ActorRecord& a = Place(3, 4000);
  StrikeActorProc(w, 3, false);
  EXPECT_EQ(a.state, 6);
  EXPECT_EQ(a.vy, -160);
  EXPECT_EQ(a.airVx, -128);
  ActorRecord& b = Place(4, 4000);
  StrikeActorProc(w, 4, true);
  EXPECT_EQ(b.airVx, 128);

  ActorRecord& boss = PlaceBoss(30, 4000, 5);
  // For an ordinary actor the flag picks the side it is thrown to. A boss is pushed away from the
  // car instead: with the car at 4200 it moves left to 3900 although the flag is true.
  w.carX = 4200;
  StrikeActorProc(w, 30, true);
  EXPECT_EQ(boss.hitPoints, 4);
  EXPECT_EQ(boss.x, 3900);
}

// --- Enemy weapons ---

namespace {

// A thrower in its attack pose, past the first frame of the phase.
ActorRecord& Ready(ActorRecord& a, bool facingLeft) {
  a.pose = 4;
  // A timer of 0 is the moment when a thrower with both records busy gives up its pose, so a later
  // value keeps that rule out of the launch tests.
  a.attackTimer = 3;
  a.facingLeft = facingLeft;
  return a;
}

}  // namespace

TEST_F(EnemyWeaponTest, EachKindLaunchesItsWeapon) {
  struct Case {
    Integer kind;
    int floor;                  // the thrower's
    Single vx1, vy1, vx2, vy2;  // the two choices of a coin, facing right
    const char* sound;
  };
  // Where a kind draws between two throws both are listed, and where it has one throw the pair is
  // repeated. A launch passes on either, so the table does not demand that both turn up.
  const Case cases[] = {
      {0, 0, 64, 0, 64, 0, "NIN_SYR"},
      {1, 0, 64, 96, 64, -96, "NIN_KAMA"},
      {2, 0, 64 / 1.5f, -40, 16, -80, "NIN_THROW"},
      {3, 0, 64, 0, 64, 0, "NIN_LASER"},    // the hero on the same floor
      {3, 2, 0, 128, 0, 128, "NIN_LASER"},  // the hero below: dropped
      {4, 1, 192, -40, 192, -40, "NIN_ARROW"},
      {6, 6, 64, -40, 64, -40, "NIN_THROW"},
      {6, 7, -1, 80, -1, 80, "NIN_THROW"},  // standing on floor 7 is above its line: dropped
      {5, 8, -1, 80, -1, 80, "NIN_THROW"},
  };
  StandOn(0, 1000);
  for (bool left : {false, true}) {
    const Single s = left ? -1 : 1;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " floor " << c.floor << (left ? " left" : ""));
      ActorRecord& a = Ready(Place(7, 4000, c.floor, c.kind), left);
      w.scrollY = a.y - 1000;  // on screen
      ShotRecord& shot = w.enemyShots[0][7];
      shot = ShotRecord{};
      w.chaserClock = 7;  // kind 5 throws when the clock comes round to its slot
      sounds.clear();
      EnemyThrowProc(w, 7);
      ASSERT_EQ(shot.phase, 1);
      EXPECT_EQ(shot.kind, c.kind);
      EXPECT_EQ(shot.x, a.x);
      EXPECT_EQ(shot.y, a.y);
      EXPECT_EQ(shot.floorY, a.floorY);
      // Speeds are mirrored by s, which gives a dropped bomb a vx of -1 facing right and 1 facing
      // left. The small tolerance is for the inexact 64 / 1.5.
      const bool first = std::abs(shot.vx - c.vx1 * s) < 0.001 && shot.vy == c.vy1;
      const bool second = std::abs(shot.vx - c.vx2 * s) < 0.001 && shot.vy == c.vy2;
      EXPECT_TRUE(first || second) << shot.vx << "," << shot.vy;
      EXPECT_TRUE(a.shotFired);
      EXPECT_EQ(sounds, Sounds{c.sound});
      EXPECT_EQ(w.enemyShots[1][7].phase, 0) << "one record per call";
    }
  }
}

TEST_F(EnemyWeaponTest, AThrownKindFiveBombHasOneOfThreeSpeeds) {
  StandOn(0, 1000);
  std::vector<Single> seen;
  for (int i = 0; i < 30; ++i) {
    // Actor and record are both renewed for each throw, since a set shotFired or a busy first
    // record would keep the next bomb out of the record read below.
    Ready(Place(7, 4000, 6, 5), false);
    w.chaserClock = 7;
    w.enemyShots[0][7] = ShotRecord{};
    EnemyThrowProc(w, 7);
    const ShotRecord& shot = w.enemyShots[0][7];
    ASSERT_EQ(shot.phase, 1);
    EXPECT_EQ(shot.vy, -80);
    EXPECT_TRUE(shot.vx == 16 || shot.vx == 32 || shot.vx == 48) << shot.vx;
    if (std::find(seen.begin(), seen.end(), shot.vx) == seen.end()) seen.push_back(shot.vx);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EnemyWeaponTest, LaunchSoundsAreHeardOnlyOnScreenWithEnemySoundOn) {
  struct Case {
    bool enemySound;
    Single screenY;  // of the thrower's feet
    bool heard;
  };
  const Case cases[] = {{true, 1000, true}, {false, 1000, false}, {true, -10, false}, {true, 7000, false}};
  for (const Case& c : cases) {
    ActorRecord& a = Ready(Place(7, 4000, 3), false);
    // This is the drawing rule solved for scrollY: y - scrollY + groundY has to come out as
    // screenY. Rows -10 and 7000 put the feet off the top and off the bottom; the shot still
    // launches there, and the sound alone is dropped.
    w.scrollY = a.y + w.groundY - c.screenY;
    w.enemySoundOn = c.enemySound;
    w.enemyShots[0][7] = ShotRecord{};
    sounds.clear();
    EnemyThrowProc(w, 7);
    EXPECT_EQ(w.enemyShots[0][7].phase, 1);
    EXPECT_EQ(sounds.size(), c.heard ? 1u : 0u) << c.enemySound << " " << c.screenY;
  }
}

TEST_F(EnemyWeaponTest, ThunderIsThrownSidewaysInTheTallLayoutsWhateverTheFloors) {
  StandOn(0, 1000);
  // With the hero on a lower floor, layout 1 would have this thrower drop its thunder at 0, 128.
  // Layout 9 sends it sideways regardless.
  w.stageLayout = 9;
  Ready(Place(7, 4000, 3, 3), false);
  EnemyThrowProc(w, 7);
  EXPECT_EQ(w.enemyShots[0][7].vx, 64);
  EXPECT_EQ(w.enemyShots[0][7].vy, 0);
}

TEST_F(EnemyWeaponTest, TheWildFrogAndTheFinalBossThrowFromHighUp) {
  w.frogPose = 1;
  ActorRecord& frog = Ready(Place(35, 4000), true);
  EnemyThrowProc(w, 35);
  EXPECT_EQ(w.enemyShots[0][35].y, frog.y - 600);
  w.riddenFrog = 35;  // a ridden frog is not the wild one
  w.enemyShots[0][35] = ShotRecord{};
  // The first throw set shotFired, which would block the second one. Clearing the flag and the
  // record leaves the ridden frog as the one difference between the two throws.
  frog.shotFired = false;
  EnemyThrowProc(w, 35);
  EXPECT_EQ(w.enemyShots[0][35].y, frog.y);
}

TEST_F(EnemyWeaponTest, OneShotPerPhaseAndThePoseIsCalledOffWhenBothRecordsAreBusy) {
  ActorRecord& a = Ready(Place(7, 4000), false);
  EnemyThrowProc(w, 7);
  EnemyThrowProc(w, 7);
  EXPECT_EQ(w.enemyShots[1][7].phase, 0) << "shotFired holds the second record back";
  a.shotFired = false;  // the next phase of the pose
  EnemyThrowProc(w, 7);
  EXPECT_EQ(w.enemyShots[1][7].phase, 1);
  EXPECT_EQ(a.pose, 4);

  a.shotFired = false;
  // Both records are busy and the timer is at 0, the start of the phase, so there is nothing to
  // throw and the actor drops back to pose 1 with shotFired still false.
  a.attackTimer = 0;
  EnemyThrowProc(w, 7);
  EXPECT_EQ(a.pose, 1);
  EXPECT_FALSE(a.shotFired);
}

TEST_F(EnemyWeaponTest, NothingIsThrownOutsideTheAttackPoseOrWhileStunned) {
  ActorRecord& a = Place(7, 4000);
  EnemyThrowProc(w, 7);
  // Ready supplies the attack pose that the first call lacked, so in the second call state 8 is
  // what prevents the throw.
  Ready(a, false).state = 8;
  EnemyThrowProc(w, 7);
  EXPECT_EQ(w.enemyShots[0][7].phase, 0);
}

TEST_F(EnemyWeaponTest, TheFinalBossThrowsThroughMoreEmptySlotsAsItWeakens) {
  w.sceneNo = 20;
  w.stageLayout = 11;
  w.finalIntroLength = w.finalIntroTimer = 310;
  ActorRecord& boss = Ready(PlaceBoss(35, 4000, 200), false);
  Place(12, 3000, 0, 1);  // a living actor of another kind keeps its slot
  struct Case {
    Integer hitPoints;
    Integer clock;
    bool launches;
  };
  // With 200 points slot 34 launches and slot 33 does not; with 60 the range reaches down to slot
  // 11 but not to 10. Slot 12 lies inside that range and is refused because a living actor holds
  // it.
  const Case cases[] = {{200, 34, true}, {200, 20, false}, {200, 33, false},
                        {60, 11, true},  {60, 12, false},  {60, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hitPoints << " at " << c.clock);
    boss.hitPoints = c.hitPoints;
    w.chaserClock = c.clock;
    for (auto& records : w.enemyShots) {
      for (ShotRecord& s : records) s = ShotRecord{};
    }
    // For an ordinary thrower a timer of 0 without a launch ends the pose. It is set here to show
    // that the boss is exempt, also in the cases where the clock's slot gives nothing.
    boss.attackTimer = 0;
    EnemyThrowProc(w, 35);
    int launched = 0;
    for (int i = 0; i < 36; ++i) launched += w.enemyShots[0][i].phase != 0;
    EXPECT_EQ(launched, c.launches ? 1 : 0);
    if (c.launches) {
      EXPECT_EQ(w.enemyShots[0][c.clock].y, boss.y - 600);
      EXPECT_EQ(w.enemyShots[0][c.clock].kind, 5);
      // The shot is stored under the empty slot and not under 35, and that slot's actor record
      // takes on the bomb's kind to match.
      EXPECT_EQ(w.entities[c.clock].kind, 5);
    }
    EXPECT_EQ(boss.pose, 4) << "the boss keeps its pose";
  }
  EXPECT_EQ(w.entities[12].kind, 1);
}

TEST_F(EnemyWeaponTest, AShurikenIsHarmfulFor23FramesThenSparksForTwo) {
  Place(7, 1000);
  ShotRecord& s = w.enemyShots[0][7];
  s = ShotRecord{64, 0, 1000, w.heroY, 0, 0, 0, 1, 0, 0};
  for (int frame = 1; frame <= 23; ++frame) {
    EnemyShotProc(w);
    EXPECT_EQ(s.phase, frame + 1);
    EXPECT_EQ(s.sprite, frame % 2);
  }
  EnemyShotProc(w);
  EXPECT_EQ(s.phase, 25);
  EXPECT_EQ(s.sprite, 2);
  EnemyShotProc(w);
  EXPECT_EQ(s.phase, 0);

  // The last harmful move reaches the hero; the spark does not.
  for (Integer phase : {23, 24}) {
    ResetHeroProc(w);
    // One step short of the hero, so a shot that still moves lands exactly on him. Phase 23 does
    // so and kills; at 24 the shot has become its spark.
    s = ShotRecord{64, 0, w.heroX - 64, w.heroY, 0, 0, 0, phase, 0, 0};
    EnemyShotProc(w);
    EXPECT_EQ(w.heroState == kHeroDying, phase == 23) << phase;
  }
}

TEST_F(EnemyWeaponTest, AShotReachingTheHeroIsParriedOnlyAsTheGuardRulesSay) {
  struct Case {
    const char* what;
    Integer kind, phase;
    Single vx;
    HeroPose pose;
    bool guardLeft;
    Integer carState;
    HeroState heroState;
    bool parried;
    // The 7 is a mark and not a phase: it stands for a shot that flies on, so thunder at phase 5
    // is expected at 6. The 0 in the parried rows is not used, since a parry leaves the shot at
    // 24.
    Integer phaseAfter;  // when it gets through
  };
  // A fast shot is parried only by a guard turned toward it: vx -64 comes from the right and needs
  // guardLeft false. Slow and dropped ones are stopped whichever way the guard faces. Thunder, a
  // burning blast and the sword wave get through, as does any shot when the hero is stunned.
  const Case cases[] = {
      {"guard facing it", 0, 5, -64, kHeroGuardPose, false, -1, kHeroStanding, true, 0},
      {"guard facing away", 0, 5, -64, kHeroGuardPose, true, -1, kHeroStanding, false, 24},
      {"guard facing it from the left", 4, 1, 192, kHeroGuardPose, true, -1, kHeroStanding, true, 0},
      {"no guard", 0, 5, -64, kHeroNormalPose, false, -1, kHeroStanding, false, 24},
      {"a slow shot, any guard", 5, 1, 16, kHeroGuardPose, false, -1, kHeroStanding, true, 0},
      {"a dropped bomb, any guard", 6, 1, -1, kHeroGuardPose, false, -1, kHeroStanding, true, 0},
      {"thunder against a guard", 3, 5, -64, kHeroGuardPose, false, -1, kHeroStanding, false, 7},
      {"thunder against the car", 3, 5, -64, kHeroNormalPose, false, 0, kHeroStanding, false, 7},
      {"an exploding bomb", 2, 5, -1, kHeroGuardPose, false, -1, kHeroStanding, false, 2},
      {"a flying bomb, no guard", 5, 1, -32, kHeroNormalPose, false, -1, kHeroStanding, false, 2},
      {"the car", 0, 5, -64, kHeroNormalPose, false, 0, kHeroStanding, true, 0},
      {"a stunned guard", 0, 5, -64, kHeroGuardPose, false, -1, kHeroStunned, false, 24},
      {"the sword wave", 7, 5, -64, kHeroNormalPose, false, -1, kHeroStanding, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHeroProc(w);
    StandOn(0, 3800);
    sounds.clear();
    Place(7, 1000);
    w.heroPose = c.pose;
    w.guardFacingLeft = c.guardLeft;
    w.carState = c.carState;
    w.heroState = c.heroState;
    ShotRecord& s = w.enemyShots[0][7];
    const bool dropped = std::abs(c.vx) == 1 && c.kind >= 5;
    const Single top = w.heroY - (c.carState == -1 ? 0 : 360);  // the hero's top line, raised in the car
    // The start is one move back, so the shot meets the hero during this single update. The floor
    // is put 5000 below, so a bomb that explodes does so because of the hero and not by landing.
    s = ShotRecord{c.vx, 0, dropped ? w.heroX : w.heroX - c.vx, top, w.floorY[0] + 5000, 240, 7410, c.phase, 0, c.kind};
    EnemyShotProc(w);
    if (c.parried) {
      EXPECT_EQ(s.phase, 24);
      EXPECT_NE(w.heroState, kHeroDying);
      // A parry pushes the hero by half the shot's speed, so -64 moves him from 3800 to 3768 and
      // 192 to 3896. In the car he stays where he is.
      EXPECT_EQ(w.heroX, c.carState == -1 ? 3800 + Single(IntDiv(c.vx, 2)) : 3800);
      EXPECT_EQ(sounds, Sounds{"NIN_KIN"});
    } else {
      EXPECT_EQ(w.heroState, kHeroDying);
      if (c.phaseAfter == 7) {
        EXPECT_EQ(s.phase, c.phase + 1) << "it flies on";
      } else {
        EXPECT_EQ(s.phase, c.phaseAfter);
      }
      EXPECT_EQ(sounds.back(), "NIN_OUT");
    }
  }
}

TEST_F(EnemyWeaponTest, AFrogSwallowingParriesForTheHero) {
  Place(7, 1000);
  w.riddenFrog = 7;
  w.frogPose = 1;
  // The hero holds no guard, so the running swallow is what parries. The shot flies 600 above his
  // feet line, the height to which a ridden frog lifts him.
  w.swallowTimer = 3;
  ShotRecord& s = w.enemyShots[0][7];
  s = ShotRecord{-64, 0, w.heroX + 64, w.heroY - 600, 0, 0, 0, 5, 0, 0};
  EnemyShotProc(w);
  EXPECT_EQ(s.phase, 24);
  EXPECT_NE(w.heroState, kHeroDying);
}

TEST_F(EnemyWeaponTest, NoShotHurtsOnceTheFinalBossIsDestroyedOrInAGuardSomersault) {
  struct Case {
    Integer scene, bossHitPoints, heroSprite;
    bool killed;
  };
  // The dead boss protects him in scene 20 with its points below 0; at exactly 0 it still stands
  // and the shot kills. Hero pictures 11 and 12 are the untouchable ones, and 13 is not.
  const Case cases[] = {{20, -1, 0, false}, {20, 0, 0, true},  {19, -1, 0, true},
                        {2, 5, 11, false},  {2, 5, 12, false}, {2, 5, 13, true}};
  for (const Case& c : cases) {
    ResetHeroProc(w);
    w.sceneNo = c.scene;
    w.heroSprite = c.heroSprite;
    PlaceBoss(35, 1000, c.bossHitPoints);
    w.enemyShots[0][35] = ShotRecord{-64, 0, w.heroX + 64, w.heroY, 0, 0, 0, 5, 0, 0};
    EnemyShotProc(w);
    EXPECT_EQ(w.heroState == kHeroDying, c.killed) << c.scene << " " << c.bossHitPoints << " " << c.heroSprite;
  }
}

TEST_F(EnemyWeaponTest, AfterOneRecordMeetsTheHeroTheOtherWaitsAFrame) {
  Place(7, 1000);
  w.heroPose = kHeroGuardPose;
  w.enemyShots[0][7] = ShotRecord{-64, 0, w.heroX + 64, w.heroY, 0, 0, 0, 5, 0, 0};
  w.enemyShots[1][7] = ShotRecord{-64, 0, w.heroX + 100, w.heroY, 0, 0, 0, 5, 0, 0};
  // Read before the update, because parrying the first shot pushes the hero and changes heroX. The
  // second shot would have come within 36 of him in the same frame, but must stay where it was.
  const Single waiting = w.heroX + 100;
  EnemyShotProc(w);
  EXPECT_EQ(w.enemyShots[0][7].phase, 24);
  EXPECT_EQ(w.enemyShots[1][7].phase, 5);
  EXPECT_EQ(w.enemyShots[1][7].x, waiting);
}

TEST_F(EnemyWeaponTest, ADroppedBombFallsThroughTheFloorsAboveTheHerosAndExplodesOnHis) {
  StandOn(1, 1000);
  w.scrollY = 0;
  Place(7, 3000, 4, 5);
  ShotRecord& s = w.enemyShots[0][7];
  // The bomb starts 600 above the thrower's floor and carries that floor's limits. To reach the
  // hero it has to pass floors 4, 3 and 2 and take floor 1 as its own.
  s = ShotRecord{-1, 80, 3000, w.floorY[4] - 600, w.floorY[4], w.floorLeft[4], w.floorRight[4], 1, 0, 5};
  int frames = 0;
  while (s.phase == 1 && frames < 300) {
    EnemyShotProc(w);
    ++frames;
  }
  EXPECT_EQ(s.phase, 2);
  EXPECT_EQ(s.floorY, w.floorY[1]);
  EXPECT_GE(s.y, w.floorY[1]);
  // A fall of 80 a frame means that the bomb must stop in the first frame that reaches the floor,
  // or it would be 80 or more below the line.
  EXPECT_LT(s.y, w.floorY[1] + 80);
  EXPECT_EQ(s.x, 3000);
}

TEST_F(EnemyWeaponTest, AKindFiveBlastSwingsWiderFromSideToSide) {
  Place(7, 1000);
  ShotRecord& s = w.enemyShots[0][7];
  s = ShotRecord{1, 0, 3000, w.heroY, 0, 0, 0, 2, 0, 5};
  std::vector<Single> xs;
  std::vector<Integer> pictures;
  for (int i = 0; i < 4; ++i) {
    EnemyShotProc(w);
    xs.push_back(s.x);
    pictures.push_back(s.sprite);
  }
  // The steps are +12, -24, -36 and +48: 12 more each frame, with the side changing in between.
  // The fourth brings the blast back to 3000.
  EXPECT_EQ(xs, (std::vector<Single>{3000 + 12, 3000 + 12 - 24, 3000 + 12 - 24 - 36, 3000 + 12 - 24 - 36 + 48}));
  EXPECT_EQ(pictures, (std::vector<Integer>{18, 17, 17, 17}));
  for (int i = 0; i < 18; ++i) EnemyShotProc(w);
  EXPECT_EQ(s.phase, 0);
}

TEST_F(EnemyWeaponTest, TheSwordWavesFanOutAndSwingBack) {
  w.enemySoundOn = true;
  Place(7, 1000);
  ShotRecord& upper = w.enemyShots[0][7];
  ShotRecord& lower = w.enemyShots[1][7];
  upper = ShotRecord{192, -100, 1000, 0, 0, 1, 0, 1, 0, 7};
  lower = ShotRecord{192, 100, 1000, 0, 0, 1, 0, 1, 0, 7};
  EnemyShotProc(w);
  EXPECT_EQ(upper.sprite, 20);
  EXPECT_EQ(lower.sprite, 21);
  EXPECT_EQ(upper.vy, -90);
  EXPECT_EQ(lower.vy, 90);
  EXPECT_EQ(upper.vx, 176);
  for (int i = 0; i < 6; ++i) EnemyShotProc(w);
  // Seven updates take each wave from phase 1 to 8. The count is of this sound alone, so anything
  // else recorded on the way does not disturb it.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "NIN_KAMA"), 2) << "at phase 8, one per wave";
}

TEST_F(EnemyWeaponTest, AnEnemyBombLandsAndExplodesLikeTheHeros) {
  Place(7, 1000);
  w.scrollY = w.heroY;
  ShotRecord& s = w.enemyShots[0][7];
  // One unit above the floor and moving up at 80, so the bomb must rise and come back before it
  // lands.
  s = ShotRecord{16, -80, 1000, w.floorY[0] - 1, w.floorY[0], 240, 7410, 1, 0, 2};
  sounds.clear();
  while (s.phase == 1) EnemyShotProc(w);
  EXPECT_EQ(s.phase, 2);
  EXPECT_EQ(sounds, Sounds{"NIN_BOM"});
  for (int i = 0; i < 21; ++i) EnemyShotProc(w);
  EXPECT_EQ(s.phase, 23);
  EnemyShotProc(w);
  EXPECT_EQ(s.phase, 0);
}

// --- Fire magic ---

namespace {

void StartFire(World& w, Single x, Single y, bool facingLeft) {
  // Point 0 of arm 0 is the centre that the fire turns about. The sign of fireMagic gives the
  // turning direction and 0 means no fire, so it starts at 1 or -1, and the facing flag has to
  // agree with the sign.
  w.fireTrail[0][0].x = x;
  w.fireTrail[0][0].y = y;
  w.fireMagic = facingLeft ? 1 : -1;
  w.fireFacingLeft = facingLeft;
}

}  // namespace

TEST_F(WeaponTest, TheFireMagicDefeatsWithoutScoreAndCostsBossesHitPoints) {
  ActorRecord& a = Place(3, 4000);
  ActorRecord& boss = PlaceBoss(30, 4000, 200);
  ActorRecord& far = Place(4, 200, 5);
  // Both shots belong to the far actor in slot 4. What counts is where the shot is and not its
  // thrower: the one in the fire goes out and the one 2000 higher stays.
  w.enemyShots[0][4] = ShotRecord{0, 0, 4000, w.heroY, 0, 0, 0, 5, 0, 0};  // near the fire
  w.enemyShots[1][4] = ShotRecord{0, 0, 4000, w.heroY - 2000, 0, 0, 0, 5, 0, 0};
  StartFire(w, 4000, w.heroY, true);
  FireMagicProc(w);
  EXPECT_EQ(a.state, 6);
  EXPECT_EQ(far.state, 2);
  EXPECT_LT(boss.hitPoints, 200);
  EXPECT_EQ(boss.state, 2);
  EXPECT_EQ(w.score, 0);
  EXPECT_EQ(w.enemyShots[0][4].phase, 24);
  EXPECT_EQ(w.enemyShots[1][4].phase, 5);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "NIN_FIRE"), 1);
  EXPECT_EQ(w.fireMagic, 5);
  FireMagicProc(w);
  EXPECT_EQ(w.fireMagic, 9);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "NIN_FIRE"), 1) << "on the first frame only";
}

TEST_F(WeaponTest, AGuardingBossShrugsOffTheFire) {
  ActorRecord& boss = PlaceBoss(30, 4000, 200);
  // A charge value of 40 lies inside the guarded span from 20 to 70, so the fire costs this boss
  // nothing, while the unguarded one in the test above loses points.
  w.bossRush[30] = 40;
  StartFire(w, 4000, w.heroY, false);
  FireMagicProc(w);
  EXPECT_EQ(boss.hitPoints, 200);
}

TEST_F(WeaponTest, TheFireTurnsOneWayOrTheOtherAndMovesThreePointsAFrame) {
  for (bool left : {true, false}) {
    w.titleRayAngle = 100;
    StartFire(w, 4000, w.heroY, left);
    FireMagicProc(w);
    EXPECT_EQ(w.titleRayAngle, left ? 108 : 92);
    for (Single r : w.fireRadius) EXPECT_EQ(r, left ? 5 : -5);
    // Each pass moves the trail one point on; the head is at the radius.
    for (int i = 0; i <= 3; ++i) {
      // The four arms stand 90 degrees apart, at 108, 198, 288 and 378 after a left turn of 8.
      // Turning right uses a negative radius, which puts each head on the opposite side of the
      // centre.
      const double theta = (w.titleRayAngle + 90 * i) * w.degToRad;
      const PointRecord& head = w.fireTrail[0][i];
      EXPECT_NEAR(head.prevX, 4000 + 150 * (left ? 1 : -1) * std::cos(theta), 0.01);
      EXPECT_NEAR(head.prevY, w.heroY + 150 * (left ? 1 : -1) * std::sin(theta), 0.01);
      // Three passes in one frame have filled points 0 to 2 with the new place, and point 3 still
      // holds the centre.
      EXPECT_EQ(w.fireTrail[2][i].prevX, head.prevX);
      EXPECT_EQ(w.fireTrail[3][i].prevX, 4000);
    }
    w.fireMagic = 0;
  }
}

TEST_F(WeaponTest, ALeftTurningFireEndsAtRadius350ARightTurningOneWhenOffScreen) {
  struct Case {
    Single magic;
    bool facingLeft;
    bool ends;
  };
  // The value moves by 4 before it is tested: 345 becomes 349 and goes on, 346 becomes 350 and
  // ends. To the right there is no such limit, so even -2000 goes on while its points are on
  // screen.
  const Case cases[] = {{345, true, false}, {346, true, true}, {-346, false, false}, {-2000, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magic);
    for (auto& row : w.fireTrail) {
      for (PointRecord& p : row) p = PointRecord{4000, w.heroY, 4000, w.heroY};
    }
    w.fireMagic = c.magic;
    w.fireFacingLeft = c.facingLeft;
    Clear();
    const auto before = Pixels();
    FireMagicProc(w);
    EXPECT_EQ(w.fireMagic == 0, c.ends);
    EXPECT_EQ(Pixels() != before, !c.ends) << "drawn while it lasts";
  }
  // All drawn points off the screen: the right-turning fire ends too.
  for (auto& row : w.fireTrail) {
    for (PointRecord& p : row) p = PointRecord{4000, w.heroY, -90000, w.heroY};
  }
  w.fireMagic = -2000;
  FireMagicProc(w);
  EXPECT_EQ(w.fireMagic, 0);
}

TEST_F(WeaponTest, WhileAPanelIsShownTheFireIsDrawnFrozenAndDoesNotEnd) {
  ActorRecord& a = Place(3, 4000);
  StartFire(w, 4000, w.heroY, true);
  w.frameCheatVisible = true;
  Clear();
  FireMagicProc(w);
  FireMagicProc(w);
  EXPECT_EQ(w.fireMagic, 1);
  EXPECT_EQ(a.state, 2);
  EXPECT_TRUE(sounds.empty());
  EXPECT_NE(Pixels(), std::vector<uint32_t>(Pixels().size(), 0u));
  w.frameCheatVisible = false;
  FireMagicProc(w);
  EXPECT_EQ(w.fireMagic, 5);
}

// --- Drawing ---

TEST_F(WeaponTest, ASickleFlyingLeftTurnsThroughItsFourPictures) {
  struct Case {
    Single x;
    int picture;
    bool piclr;
  };
  // x / vx / 2 counts the quarter turns.
  const Case cases[] = {{4096, 6, true}, {4224, 12, true}, {4352, 6, false}, {4480, 13, false}};
  // At a speed of 64 the quarter turns are x / 128: 32, 33, 34 and 35 for the four rows, one for
  // each step of the turn. Picture 6 serves two of them, told apart by the last argument of
  // DrawPicProc.
  for (const Case& c : cases) {
    w.heroShots[0] = ShotRecord{-64, 0, c.x, w.heroY - 1000, 0, 0, 0, 5, 6, 1};
    Clear();
    DrawHeroShotsProc(w);
    const auto drawn = Pixels();
    Clear();
    DrawPicProc(w, Pic(Img::img_syr, c.picture), c.x - w.scrollX, w.heroY - 1000 - w.scrollY + w.groundY, c.piclr);
    EXPECT_EQ(drawn, Pixels()) << c.x;
    // Two empty buffers would also be equal, so this makes sure that something was drawn.
    EXPECT_NE(drawn, std::vector<uint32_t>(drawn.size(), 0u));
  }
}

TEST_F(WeaponTest, EnemyBombsAndWavesAreDrawnAsStoredWhateverTheirDirection) {
  struct Case {
    Integer kind, sprite;
    Single vx;
    bool piclr;
  };
  // Kinds 5, 6, 2 and 7 expect true although they fly right. Kind 0 follows its direction, false
  // to the right and true to the left, and the arrow flying right is false too.
  const Case cases[] = {{5, 15, 16, true}, {6, 17, 64, true}, {2, 3, 20, true},  {7, 19, 100, true},
                        {0, 1, 64, false}, {0, 1, -64, true}, {4, 9, 192, false}};
  for (const Case& c : cases) {
    w.enemyShots[1][20] = ShotRecord{c.vx, 0, 4000, w.heroY - 1000, 0, 0, 0, 3, c.sprite, c.kind};
    Clear();
    DrawEnemyShotsProc(w);
    const auto drawn = Pixels();
    Clear();
    DrawPicProc(w, Pic(Img::img_syr, c.sprite), 4000 - w.scrollX, w.heroY - 1000 - w.scrollY + w.groundY, c.piclr);
    EXPECT_EQ(drawn, Pixels()) << c.kind << " " << c.vx;
  }
}

TEST_F(WeaponTest, TheStrokeIsDrawnOnlyWhileItsHitIsLive) {
  w.swordState = 1;
  w.swordX = 4000;
  w.swordY = w.heroY;
  w.swordReach = -480;
  Clear();
  DrawHeroShotsProc(w);
  EXPECT_EQ(Pixels(), std::vector<uint32_t>(Pixels().size(), 0u));
  w.swordSprite = 14;
  DrawHeroShotsProc(w);
  const auto drawn = Pixels();
  Clear();
  // The picture is expected at swordX itself, since the update has already added the reach to it.
  // The negative reach of a stroke to the left shows in the last argument.
  DrawPicProc(w, Pic(Img::img_syr, 14), 4000 - w.scrollX, w.heroY - w.scrollY + w.groundY, true);
  EXPECT_EQ(drawn, Pixels());
}

TEST_F(WeaponTest, ABossBurstShowsOneSparkMoreEveryTwoThirdsOfAFrame) {
  struct Case {
    Integer clock;
    int sparks;
  };
  // After the destruction the hit points run on below 0 as the burst's clock. At -n there are 1 +
  // 1.5n sparks rounded down, at most 31: n = 4 gives 7, n = 19 gives 29 and n = 20 gives 31.
  const Case cases[] = {{0, 1}, {-1, 2}, {-4, 7}, {-19, 29}, {-20, 31}, {-40, 31}};
  for (bool leader : {false, true}) {
    const int slot = leader ? 35 : 30;
    for (const Case& c : cases) {
      PlaceBoss(slot, 4000, c.clock).state = 6;
      // The number of sparks is read from the generator: a copy moved on by the expected number of
      // draws must end in the same state as the real one.
      RandomGenerator expected = w.random;
      for (int i = 0; i < c.sparks; ++i) expected.Next();  // one colour draw per spark
      DrawBlastProc(w, Integer(slot));
      EXPECT_EQ(w.random.State(), expected.State()) << slot << " at " << c.clock;
      EXPECT_EQ(w.screen.penWidth, 1);
    }
  }
}

TEST_F(WeaponTest, TheFinalBossSparksThickenTowardTheirTails) {
  PlaceBoss(35, 4000, -30).state = 6;
  // The 31 sparks are laid on one another along a level line from x 3000 to 5000, so the height of
  // a column is the thickness of a single trail at that point.
  for (int p = 0; p <= 20; ++p) {
    for (int s = 0; s <= 30; ++s) w.blastTrail[p][s][35] = PointRecord{Single(3000 + 100 * p), 2000, 0, 0};
  }
  w.scrollY = 0;
  Clear();
  DrawBlastProc(w, 35);
  // The tail end (point 0) is drawn 36 units wide, the head end (point 20) 5.
  const auto columnHeight = [&](Single x) {
    // Fifteen units make a pixel: 3050 falls on column 203 near the tail, and 4950 on column 330
    // near the head.
    const int px = RoundHalfEven(x / 15);
    int n = 0;
    for (int y = 0; y < w.screen.back.height; ++y) n += w.screen.back.At(px, y) != 0;
    return n;
  };
  EXPECT_GE(columnHeight(3050), 34);
  EXPECT_LE(columnHeight(4950), 7);
  EXPECT_GT(columnHeight(4950), 0);
}

// --- Through the driver ---

using WeaponDriverTest = DriverFixture;

TEST_F(WeaponDriverTest, TheAttackKeyThrowsAShurikenThatKnocksOutAnEnemy) {
  Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n");
  // Each line starts with the clock in milliseconds. The attack key goes down at 1008000, the
  // state is saved 100 ms later with the shuriken still near the hand, and the run continues to
  // 1009500 to give it time to reach an enemy.
  Write("script.txt", "1001000 key Space down\n1001040 key Space up\n1008000 key X down\n1008040 key X up\n");
  ASSERT_EQ(Run("--input " + Path("script.txt").string() + " --until 1009500 --log " + Path("log.txt").string() +
                " --state 1008100:" + Path("s.json").string()),
            0)
      << Read("err.txt");
  const std::string state = Read("s.json");
  const std::string phaseText = JsonField(state, "heroShots.0.phase");
  // An absent field would leave the text empty, and std::stoi throws on that, so the test stops
  // here first.
  ASSERT_FALSE(phaseText.empty());
  const int phase = std::stoi(phaseText);
  EXPECT_GE(phase, 2) << "in flight";
  EXPECT_LE(phase, 5);
  EXPECT_EQ(JsonField(state, "heroShots.0.kind"), "0");
  const std::string log = Read("log.txt");
  const size_t thrown = log.find("sound NIN_SYR");
  ASSERT_NE(thrown, std::string::npos);
  // The search starts at the throw, so a hit logged earlier in the run does not count.
  EXPECT_NE(log.find("sound NIN_HIT", thrown), std::string::npos);
}
