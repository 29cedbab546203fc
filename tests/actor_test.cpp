// Tests of the actor table, the enemy behaviours and the actor drawing, on
// floors and actors set by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "enemies/enemy_behaviours.h"
#include "play_fixture.h"
#include "render/actor_drawing.h"
#include "render/boss_arms.h"
#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

// GoogleTest builds a new object for each test, so a test starts from its own world and can change
// floors, actors and hero freely. The tests set up records with Put, advance the behaviours with
// EnemyActProc and then read the records back. The derived drawing tests pass the same records to
// DrawActorsProc instead.
class ActorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    w.stageLayout = 1;
    w.floorStep = 3;
    SetTowerFloors(w);
    w.sceneNo = 1;
    w.riddenFrog = -1;
    w.pilotTarget = -1;
    // The hero is in the air above floor 0, so actors there neither drop,
    // climb nor turn to him.
    w.heroState = kHeroStanding;
    w.heroJumpPhase = kHeroAirborne;
    w.heroX = 100;
    w.heroFloorY = w.floorY[0];
    // A delay of 300 keeps attacks from starting, because ready actors merely count it down. Tests
    // that need an attack set it to 0 themselves.
    w.attackDelay = 300;
  }

  // A walking actor standing on a floor, slow to grow ready.
  ActorRecord& Put(int slot, int kind, int floor, Single x) { return PutWalkingActor(w, slot, kind, floor, x); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) EnemyActProc(w);
  }

  // The world must be declared before the reference, since members are initialised in declaration
  // order and w is bound to *t.
  TestWorld t;
  World& w = *t;
};

// ---------------------------------------------------------------- placement

using ActorPlacementTest = ActorFixture;

// Slots are dealt to the nine floors by i mod 9 and walk right when even, left when odd. Slot 11,
// for example, belongs to floor 2 and starts with walkVx -32. The standing height is one unit
// above the floor line, the same height that later decides between walking and falling.
TEST_F(ActorPlacementTest, TowerSlotsStandOnTheirHomeFloors) {
  for (int i = 0; i < kActorSlots; ++i) w.entities[i].state = 2;
  PlaceActorsProc(w);
  const Single width = w.screenWidth;
  for (int i = 0; i < kActorSlots; ++i) {
    const ActorRecord& a = w.entities[i];
    const int f = i % 9;
    SCOPED_TRACE(i);
    EXPECT_EQ(a.state, 2);
    EXPECT_EQ(a.motion, 1);
    EXPECT_EQ(a.pose, 1);
    EXPECT_EQ(a.y, w.floorY[f] - 1);
    EXPECT_EQ(a.floorY, w.floorY[f]);
    EXPECT_EQ(a.floorLeft, w.floorLeft[f]);
    EXPECT_EQ(a.floorRight, w.floorRight[f]);
    EXPECT_EQ(a.walkVx, i % 2 == 0 ? 32 : -32);
    EXPECT_EQ(bool(a.facingLeft), i % 2 == 1);
    EXPECT_EQ(a.sprite, 1);
    if (f == 0) {
      // On floor 0 the distance from the side is fixed by the slot: slot 9 gives (9 mod 5) * 240 +
      // 240 = 1200. Either side of the stage is accepted, so the test does not depend on which one
      // was picked.
      const Single g = Single((i % 5) * 240 + 240);
      EXPECT_TRUE(a.x == g || a.x == width - g) << a.x;
    } else {
      // On the higher floors x may lie anywhere in the middle half of the stage, with the lower
      // bound included and the upper one excluded.
      EXPECT_GE(a.x, width / 4);
      EXPECT_LT(a.x, width / 4 + width / 2);
    }
  }
  EXPECT_EQ(w.attackDelay, 300);
}

TEST_F(ActorPlacementTest, KnockedOutAndEmptySlotsStayEmptyAndDropsAreCleared) {
  // Placement treats the old states in two ways: 6 (knocked out) and 0 (empty) end as 0, while a
  // stunned 8 or a halted 1 becomes a walking 2. The drop and rush values left in a slot are reset
  // whether or not its actor survives.
  w.entities[3].state = 6;
  w.entities[4].state = 0;
  w.entities[5].state = 8;
  w.entities[6].state = 1;
  w.dropKind[3] = 2;
  w.bossRush[5] = 30;
  PlaceActorsProc(w);
  EXPECT_EQ(w.entities[3].state, 0);
  EXPECT_EQ(w.entities[4].state, 0);
  EXPECT_EQ(w.entities[5].state, 2);
  EXPECT_EQ(w.entities[6].state, 2);
  EXPECT_EQ(w.dropKind[3], -1);
  EXPECT_EQ(w.bossRush[5], 0);
}

// One step S is floorStep * 480 units and y grows downward, so heights above the ground are
// negative. In the gorge S is 26 * 480 = 12480; slot 9 starts at 0.8 S, 9984 units up, and one
// more unit for standing gives -9985. The column case of slot 5 has no such extra unit: -12000 -
// 2400 = -14400.
struct StartHeightCase {
  Integer layout;
  Single floorStep;
  int slot;
  Single expected;  // above groundY
};

TEST_F(ActorPlacementTest, StartHeightFollowsTheLayout) {
  const StartHeightCase cases[] = {
      {4, 2.5f, 2, -1200 * 2 - 1},  // storehouse: floor i, at most 3
      {4, 2.5f, 7, -1200 * 3 - 1},
      {8, 26, 0, -11233},             // gorge: floor-0 slots staggered, 0.9 S
      {8, 26, 9, -9985},              // 0.8 S
      {8, 26, 18, -8737},             // 0.7 S
      {8, 26, 5, -12481},             // gorge: others one step up
      {11, 50, 5, -12000 - 5 * 480},  // final stage: in a column
      {11, 50, 35, -24001},
      {11, 50, 27, -14401},  // 0.6 S
  };
  for (const StartHeightCase& c : cases) {
    SCOPED_TRACE(c.slot);
    SCOPED_TRACE(c.layout);
    w.stageLayout = c.layout;
    w.floorStep = c.floorStep;
    w.entities[c.slot].state = 2;
    PlaceActorsProc(w);
    EXPECT_EQ(w.entities[c.slot].y, w.groundY + c.expected);
  }
}

// The duel boss is not stood on a floor like the others. It begins at the height of floor 8, four
// fifths of the way across, already in motion 3 with a downward speed of 80, so the normal jump
// code can bring it down.
TEST_F(ActorPlacementTest, DuelBossDropsInFromTheTopFloor) {
  w.sceneNo = 12;
  w.bonusStage = true;
  w.stageLayout = 3;
  ActorRecord& boss = w.entities[34];
  boss.state = 2;
  boss.isBoss = true;
  boss.kind = 5;
  PlaceActorsProc(w);
  EXPECT_EQ(boss.x, w.screenWidth / 5 * 4);
  EXPECT_EQ(boss.y, w.floorY[8]);
  EXPECT_EQ(boss.motion, 3);
  EXPECT_EQ(boss.vy, 80);
  EXPECT_TRUE(boss.facingLeft);
}

TEST_F(ActorPlacementTest, ActorsOutsideEveryFloorStandOnTheGround) {
  // Floors all above the start heights: the ground line is found.
  w.stageLayout = 8;
  w.floorStep = 26;
  for (int i = 0; i < 9; ++i) w.floorY[i] = -20000;
  // Slot 9 starts 9985 units above the ground in this layout, so a search downward from there
  // passes none of the floors. The ground then stands in as a floor that spans the whole screen
  // width.
  w.entities[9].state = 2;
  PlaceActorsProc(w);
  EXPECT_EQ(w.entities[9].floorY, w.groundY);
  EXPECT_EQ(w.entities[9].floorLeft, 0);
  EXPECT_EQ(w.entities[9].floorRight, w.screenWidth);
}

// ---------------------------------------------------------------- stun

TEST_F(ActorFixture, ActorStunFreezesInPlace) {
  ActorRecord& a = Put(7, 2, 1, 3000);
  a.motion = 3;
  a.pose = 4;
  a.airVx = 32;
  a.vy = -40;
  // The stun comes in the middle of a jump and an attack pose. Motion, pose and both air speeds
  // have to be reset together, or the actor would carry on with its old movement while it is
  // stunned.
  StunActorProc(w, 7, 25);
  EXPECT_EQ(a.state, 8);
  EXPECT_EQ(a.motion, 1);
  EXPECT_EQ(a.pose, 1);
  EXPECT_EQ(a.timer, 25);
  EXPECT_EQ(a.airVx, 0);
  EXPECT_EQ(a.vy, 0);
}

// The limits are floorLeft - 240 = 0 and floorRight + 240 = 1240, both still on the floor. Floats
// near 1240 are about 0.00012 apart, so 1240.0001f becomes the very next value above the limit and
// checks that the comparison is strict.
TEST(ActorTable, OverhangOfExactly240StillCountsAsOnTheFloor) {
  ActorRecord a;
  a.floorLeft = 240;
  a.floorRight = 1000;
  const struct {
    Single x;
    bool off;
  } cases[] = {{0, false}, {-0.0001f, true}, {1240, false}, {1240.0001f, true}, {600, false}};
  for (const auto& c : cases) {
    a.x = c.x;
    EXPECT_EQ(IsActorOffFloor(a), c.off) << c.x;
  }
}

// ---------------------------------------------------------------- states

using EnemyStateTest = ActorFixture;

TEST_F(EnemyStateTest, ActorOneUnitAboveItsFloorWalksOtherwiseFalls) {
  ActorRecord& walker = Put(10, 0, 1, 3000);
  ActorRecord& floater = Put(12, 0, 1, 4000);
  floater.y -= 200;
  ActorRecord& sinker = Put(14, 0, 1, 5000);
  sinker.y += 1;  // on the floor line itself, which does not hold it
  w.heroFloorY = w.floorY[1];
  // Falling starts in the same frame that notices the gap: the floater sits at floorY[1] - 201 and
  // has already dropped 80 when the frame ends. The sinker is on the line of floor 1, not above
  // it, so the search for its floor goes on to floor 0.
  EnemyActProc(w);
  EXPECT_EQ(walker.state, 2);
  EXPECT_EQ(walker.x, 3032);
  EXPECT_EQ(floater.state, 5);
  EXPECT_EQ(floater.y, w.floorY[1] - 201 + 80);
  EXPECT_EQ(sinker.state, 5);
  EXPECT_EQ(sinker.floorY, w.floorY[0]);
}

// Being 10 units past the end is well within the 240 units of overhang that still count as on the
// floor. The actor therefore turns back and stays in state 2 instead of dropping.
TEST_F(EnemyStateTest, OverhangingActorTurnsTowardTheMiddleWithoutFalling) {
  // Floor 1 ends well inside the stage walls (the ends of floor 0).
  ActorRecord& a = Put(35, 0, 1, w.floorRight[1] + 10);
  ActorRecord& b = Put(34, 0, 1, w.floorLeft[1] - 10);
  b.walkVx = -32;
  b.facingLeft = true;
  w.heroFloorY = w.floorY[1];
  EnemyActProc(w);
  EXPECT_EQ(a.state, 2);
  EXPECT_TRUE(a.facingLeft);
  EXPECT_EQ(a.walkVx, -32);
  EXPECT_EQ(b.state, 2);
  EXPECT_FALSE(b.facingLeft);
  EXPECT_EQ(b.walkVx, 32);
}

TEST_F(EnemyStateTest, WalkingOffAFloorFallsAndLandsOnTheNextOneDown) {
  // 241 units is one more than the permitted overhang. The actor already walks left, and the check
  // after landing shows that the fall keeps this walking speed.
  ActorRecord& a = Put(35, 0, 1, w.floorRight[1] + 241);
  a.facingLeft = true;
  a.walkVx = -32;
  EnemyActProc(w);
  EXPECT_EQ(a.state, 5);
  // The limit of 40 frames keeps the test from hanging if the actor does not land.
  for (int i = 0; i < 40 && a.state == 5; ++i) EnemyActProc(w);
  EXPECT_EQ(a.state, 2);
  EXPECT_EQ(a.floorY, w.floorY[0]);
  EXPECT_EQ(a.y, w.floorY[0] - 1);
  EXPECT_EQ(a.walkVx, -32);
}

TEST_F(EnemyStateTest, KindFourLandingFromItsJumpIsStunnedForTwelveFrames) {
  ActorRecord& a = Put(35, 4, 0, 3000);
  a.motion = 3;
  a.y = w.floorY[0] - 50;
  // From 50 units above the floor a speed of 60 carries the actor through the line, so the landing
  // must put it back to one unit above. The landing frame does not use up any of the stun: the
  // timer still reads 12 after it, 11 more frames leave the actor stunned, and the twelfth sets it
  // walking.
  a.vy = 60;
  EnemyActProc(w);
  ASSERT_EQ(a.state, 8);
  EXPECT_EQ(a.timer, 12);
  EXPECT_EQ(a.motion, 1);
  EXPECT_EQ(a.y, w.floorY[0] - 1);
  Frames(11);
  EXPECT_EQ(a.state, 8);
  EnemyActProc(w);
  EXPECT_EQ(a.state, 2);
  EXPECT_EQ(a.y, w.floorY[0] - 1);
}

TEST_F(EnemyStateTest, OwnJumpRisesFallsAndLands) {
  ActorRecord& a = Put(35, 1, 0, 3000);
  EnemyJumpProc(w, 35, true);
  EXPECT_EQ(a.motion, 3);
  EXPECT_EQ(a.vy, -80);
  EXPECT_EQ(a.airVx, 32);
  EnemyActProc(w);
  // A jump moves y by vy + 1 and then adds 2 to vy. Starting from -80 the steps are -79, -77 and
  // so on to -1, which is 40 frames and 40 * 40 = 1600 units of climb.
  EXPECT_EQ(a.y, w.floorY[0] - 1 - 80 + 1);
  EXPECT_EQ(a.x, 3000 + 32 + 1);
  EXPECT_EQ(a.vy, -78);
  EXPECT_EQ(a.sprite, 7);
  // It rises 1600 units, above floor 1, and comes down on it.
  for (int i = 0; i < 100 && a.motion == 3; ++i) EnemyActProc(w);
  EXPECT_EQ(a.motion, 1);
  EXPECT_EQ(a.state, 2);
  EXPECT_EQ(a.y, w.floorY[1] - 1);
}

TEST_F(EnemyStateTest, JumpIsRefusedWhileJumpingOrFalling) {
  ActorRecord& a = Put(20, 0, 1, 3000);
  a.state = 5;
  EnemyJumpProc(w, 20, true);
  EXPECT_EQ(a.motion, 1);
  a.state = 2;
  a.motion = 3;
  // 17 is a marker value. An accepted jump would overwrite it with -80, so finding it unchanged
  // proves that the call did nothing to a jump under way.
  a.vy = 17;
  EnemyJumpProc(w, 20, true);
  EXPECT_EQ(a.vy, 17);
}

TEST_F(EnemyStateTest, StunnedActorWaitsOnItsFloorThenWalks) {
  ActorRecord& a = Put(35, 2, 0, 3000);
  StunActorProc(w, 35, 3);
  EnemyActProc(w);
  EXPECT_EQ(a.state, 8);
  EXPECT_EQ(a.timer, 2);
  EXPECT_EQ(a.x, 3000);
  Frames(2);
  EXPECT_EQ(a.state, 2);
}

TEST_F(EnemyStateTest, StunnedThunderAndBombKindsTurnRoundEveryEightFrames) {
  for (int kind : {3, 6, 0}) {
    ActorRecord& a = Put(35, kind, 0, 3000);
    // The timer is counted down before the turn is decided, so 9 becomes 8 within the frame and
    // reaches a multiple of 8. Kind 0 is the control that must keep its direction, and facingLeft
    // is set after the stun to make the starting direction certain.
    StunActorProc(w, 35, 9);
    a.facingLeft = false;
    EnemyActProc(w);  // timer 8
    EXPECT_EQ(bool(a.facingLeft), kind != 0) << kind;
  }
}

TEST_F(EnemyStateTest, KnockedOutActorFliesOffAndIsRemoved) {
  ActorRecord& a = Put(35, 0, 0, 3000);
  a.state = 6;
  a.vy = -40;
  a.airVx = 64;
  EnemyActProc(w);
  // A knocked-out actor moves by the full vy before 2 is added, without the extra unit of a jump:
  // -40 this frame, then -38.
  EXPECT_EQ(a.y, w.floorY[0] - 1 - 40);
  EXPECT_EQ(a.vy, -38);
  EXPECT_EQ(a.x, 3064);
  EXPECT_EQ(a.sprite, 5);
  EXPECT_EQ(a.state, 6);
  // Removed once past the screen height, though the floors here are higher.
  a.y = w.screenHeight - 10;
  // The actor is 10 units short of the screen's lower edge, and a speed of 20 takes it 10 past in
  // one frame.
  a.vy = 20;
  EnemyActProc(w);
  EXPECT_EQ(a.state, 0);
}

TEST_F(EnemyStateTest, KnockedOutActorLeavingTheStageWallsIsRemoved) {
  // With 10 units left to the wall, the air speed of 64 carries it 54 units beyond in the first
  // frame.
  ActorRecord& a = Put(35, 2, 0, w.floorRight[0] - 10);
  a.state = 6;
  a.airVx = 64;
  EnemyActProc(w);
  EXPECT_EQ(a.state, 0);
}

TEST_F(EnemyStateTest, ActorsOnTheHerosFloorTurnToHimOnlyWhileHeIsGrounded) {
  ActorRecord& a = Put(35, 0, 0, 3000);
  w.heroX = 1000;
  EnemyActProc(w);  // the hero is in the air
  EXPECT_FALSE(a.facingLeft);
  w.heroJumpPhase = kHeroGrounded;
  EnemyActProc(w);
  EXPECT_TRUE(a.facingLeft);
  EXPECT_EQ(a.walkVx, -32);
}

TEST_F(EnemyStateTest, ActorHaltsWhenTheHeroDiesOnItsFloorAndStaysHalted) {
  ActorRecord& a = Put(35, 0, 0, 3000);
  w.heroJumpPhase = kHeroGrounded;
  w.heroState = kHeroDying;
  EnemyActProc(w);
  // State 1 is the halted state. It holds position and picture from frame to frame, and placing
  // the actors again turns it back into walking.
  EXPECT_EQ(a.state, 1);
  EXPECT_EQ(a.walkVx, 0);
  const Single x = a.x;
  const Integer sprite = a.sprite;
  Frames(5);
  EXPECT_EQ(a.state, 1);
  EXPECT_EQ(a.x, x);
  EXPECT_EQ(a.sprite, sprite);
}

TEST_F(EnemyStateTest, ActorsTurnAtTheStageWalls) {
  ActorRecord& a = Put(35, 0, 0, w.floorLeft[0] - 1);
  a.walkVx = -32;
  a.facingLeft = true;
  ActorRecord& boss = Put(34, 5, 0, w.floorRight[0] - 100);
  boss.isBoss = true;
  boss.hitPoints = 40;
  EnemyActProc(w);
  EXPECT_FALSE(a.facingLeft);
  EXPECT_EQ(a.airVx, 32);
  // An ordinary boss keeps 480 units from the wall.
  EXPECT_TRUE(boss.facingLeft);
  // The boss began 100 units from the wall. Within one frame it is moved back to 480 units, turned
  // round and walked 32 to the left, hence both terms.
  EXPECT_EQ(boss.x, w.floorRight[0] - 480 - 32);
}

TEST_F(EnemyStateTest, SwallowedActorIsFrozen) {
  ActorRecord& a = Put(8, 1, 0, 3000);
  w.riddenFrog = 8;
  w.swallowTimer = 5;
  // Hanging 500 units above its floor, an ordinary actor would begin to fall and change to state
  // 5. Unchanged y and state show that the swallow suspends its behaviour, while the slot still
  // counts as occupied and keeps the scene going.
  a.y -= 500;
  EnemyActProc(w);
  EXPECT_EQ(a.y, w.floorY[0] - 501);
  EXPECT_EQ(a.state, 2);
  EXPECT_FALSE(w.sceneOver);
}

// ---------------------------------------------------------------- readiness

using EnemyReadinessTest = ActorFixture;

struct ReadinessCase {
  int kind;
  int actorFloor;
  int heroFloor;
  bool grows;
};

// The reach depends on the kind. Kind 0 grows ready with the hero one floor above or below but not
// two; kind 3 also reaches two floors down, yet not two up or three down; kind 6 does so even from
// six floors above him.
TEST_F(EnemyReadinessTest, GrowsReadyWhileTheHeroIsNearInHeight) {
  const ReadinessCase cases[] = {
      {0, 1, 0, true},  {0, 0, 1, true},  {0, 2, 0, false}, {0, 0, 2, false}, {3, 2, 0, true},
      {3, 3, 0, false}, {3, 0, 2, false}, {6, 6, 0, true},  {4, 1, 1, true},
  };
  for (const ReadinessCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " floor " << c.actorFloor << " hero " << c.heroFloor);
    ActorRecord& a = Put(35, c.kind, c.actorFloor, 3000);
    a.timer = 0;
    w.heroFloorY = w.floorY[c.heroFloor];
    // A copy of the generator foretells the draw without using it up, so it has to be taken before
    // EnemyActProc advances the real one. The growth in a frame is twice a draw of 0, 1 or 2, that
    // is 0, 2 or 4.
    RandomGenerator draws = w.random;
    const Integer step = Integer(2 * Mod(draws.Next() * 3, 3));
    EnemyActProc(w);
    EXPECT_EQ(a.timer, c.grows ? step : 0);
  }
}

TEST_F(EnemyReadinessTest, SharedAttackDelayHoldsBackTheFirstAttack) {
  // Three actors of threshold 0 are ready at once; each counts the delay down.
  for (int s : {35, 33, 31}) Put(s, 0, 0, Single(1000 + 1000 * (s - 30))).readyMax = 0;
  EnemyActProc(w);
  EXPECT_EQ(w.attackDelay, 297);

  // From 300 a single ready actor lowers it to 299, and no draw gets past that.
  w.entities[33].state = 0;
  w.entities[31].state = 0;
  ActorRecord& a = w.entities[35];
  for (int i = 0; i < 50; ++i) {
    w.attackDelay = 300;
    // The actor may have jumped in the previous pass. Putting it back on its floor each time gives
    // every pass a walking, ready actor and a fresh draw against the delay.
    a.motion = 1;
    a.y = a.floorY - 1;
    EnemyActProc(w);
    ASSERT_EQ(a.pose, 1);
    ASSERT_EQ(w.attackDelay, 299);
  }
}

TEST_F(EnemyReadinessTest, ReadyActorAttacksOnceTheDelayIsOver) {
  ActorRecord& a = Put(35, 0, 0, 3000);
  a.readyMax = 0;
  w.attackDelay = 0;
  // The attack need not come in the very first frame, so up to 20 are allowed. The loop stops as
  // soon as the pose changes, which lets the check see the first phase of the attack.
  for (int i = 0; i < 20 && a.pose == 1; ++i) {
    a.motion = 1;
    EnemyActProc(w);
  }
  EXPECT_EQ(a.pose, 4);
  EXPECT_EQ(a.attackFrame, 0);
}

TEST_F(EnemyReadinessTest, ActorWithBothShotsInFlightNeverAttacksAndStaysFullyReady) {
  ActorRecord& a = Put(35, 0, 0, 3000);
  a.readyMax = 10;
  w.attackDelay = 0;
  // An actor slot has one shot in each of the two rows, under its own index. Phases 5 and 9 both
  // count as in flight, so neither shot is free and the readiness stops at readyMax instead of
  // turning into an attack.
  w.enemyShots[0][35].phase = 5;
  w.enemyShots[1][35].phase = 9;
  for (int i = 0; i < 100; ++i) {
    EnemyActProc(w);
    a.motion = 1;
    a.y = a.floorY - 1;
    ASSERT_EQ(a.pose, 1);
    ASSERT_LE(a.timer, 10);
  }
  EXPECT_EQ(a.timer, 10);
}

TEST_F(EnemyReadinessTest, AttackPoseRunsTwoPhasesThenRestartsTheCount) {
  ActorRecord& a = Put(35, 3, 0, 3000);
  a.pose = 4;
  a.shotFired = true;
  w.heroFloorY = w.floorY[0];  // near: the count grows again after the pose
  Frames(8);
  EXPECT_EQ(a.attackFrame, 0);
  EXPECT_EQ(a.sprite, 23);
  EXPECT_TRUE(a.shotFired);
  EXPECT_EQ(a.x, 3000);  // stands while throwing
  // Each phase lasts nine frames: the ninth switches to attackFrame 1 and clears shotFired, so a
  // shot from the first phase does not block the second. The eighteenth frame ends the pose.
  EnemyActProc(w);
  EXPECT_EQ(a.attackFrame, 1);
  EXPECT_EQ(a.sprite, 24);
  EXPECT_FALSE(a.shotFired);
  Frames(8);
  EXPECT_EQ(a.pose, 4);
  EnemyActProc(w);
  EXPECT_EQ(a.pose, 1);
  EXPECT_EQ(a.attackFrame, 0);
  // The count restarts at -20 and may grow by 0, 2 or 4 in the same frame, which gives the range
  // from -20 to -16.
  EXPECT_GE(a.timer, -20);
  EXPECT_LE(a.timer, -16);
}

TEST_F(EnemyReadinessTest, KindSixHoldsItsBombsWhileTheHeroIsBelow) {
  ActorRecord& a = Put(35, 6, 3, 3000);
  a.readyMax = 0;
  w.attackDelay = 0;
  w.chaserClock = 0;
  for (int i = 0; i < 30; ++i) {
    EnemyActProc(w);
    a.motion = 1;
    a.state = 2;
    a.y = a.floorY - 1;
    ASSERT_EQ(a.pose, 1);
  }
  // With the clock at 0 the bombs are held back while the hero is three floors below; at 200 that
  // hold is over. Nothing else that decides the attack is changed between the two loops.
  w.chaserClock = 200;
  for (int i = 0; i < 30 && a.pose == 1; ++i) {
    EnemyActProc(w);
    a.motion = 1;
    a.y = a.floorY - 1;
  }
  EXPECT_EQ(a.pose, 4);
}

// ---------------------------------------------------------------- jumps

struct JumpCase {
  int slot;
  int kind;
  bool boss;
  // The jump comes once in this many draws on average. Slot matters as well as kind: kind 0 has 1
  // in 20 in slot 10 but 1 in 5 in slot 35.
  int chance;
};

// A seed whose first draw succeeds at 1 in n and fails at 1 in m (or the reverse).
int64_t SeedWhere(int n, bool atN, int m, bool atM, int skip) {
  for (int64_t seed = 1; seed < 200000; ++seed) {
    RandomGenerator g;
    g.Seed(seed);
    // Draws that the frame makes before the jump decision are thrown away here, so that the draw
    // being judged is the one the jump will use.
    for (int i = 0; i < skip; ++i) g.Next();
    // Copying the generator lets both odds be tested on the same draw.
    RandomGenerator h = g;
    if (OneIn(g, n) == atN && OneIn(h, m) == atM) return seed;
  }
  return -1;
}

TEST_F(ActorFixture, EnemyJumpChanceFollowsTheKind) {
  const JumpCase cases[] = {
      {10, 0, false, 20},  {10, 1, false, 40}, {10, 2, false, 100}, {10, 3, false, 10},
      {10, 4, false, 200}, {10, 5, false, 40}, {10, 6, false, 30},  {35, 0, false, 5},
      {35, 1, false, 40},  {10, 5, true, 15},  {35, 5, true, 15},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " kind " << c.kind << " boss " << c.boss);
    // Kind 6 always grows ready, which draws once before the jump.
    const int skip = c.kind == 6 ? 1 : 0;
    // Each case runs with two seeds. For a chance of 20, the first draw succeeds at 1 in 20 but
    // not at 1 in 40, so a rarer chance in the code would miss the jump. The second fails at 1 in
    // 20 but succeeds at 1 in 10, so a more frequent chance would give a jump too many.
    for (bool jumps : {true, false}) {
      for (int i = 0; i < kActorSlots; ++i) w.entities[i] = ActorRecord{};
      ActorRecord& a = Put(c.slot, c.kind, 0, 3000);
      a.isBoss = c.boss;
      a.hitPoints = 40;
      a.readyMax = 100;
      // 60 of 100 is past the half readiness that a jump needs, and a single frame's growth of at
      // most 4 cannot bring it to 100, where an attack could compete with the jump.
      a.timer = 60;
      w.entities[c.slot + (c.slot < 35 ? 1 : -1)] = a;  // no climb toward the hero
      w.entities[c.slot + (c.slot < 35 ? 1 : -1)].state = 1;
      // The hero is put eight floors up, out of reach for the readiness of kinds other than 6.
      // They make no growth draw, and the first draw of the frame is the one for the jump.
      w.heroFloorY = w.floorY[8];
      w.heroJumpPhase = kHeroGrounded;
      // A seed that tells n apart from its neighbours 2n and n/2.
      const int64_t seed = jumps ? SeedWhere(c.chance, true, c.chance * 2, false, skip)
                                 : SeedWhere(c.chance, false, std::max(c.chance / 2, 1), true, skip);
      ASSERT_GT(seed, 0);
      w.random.Seed(seed);
      EnemyActProc(w);
      EXPECT_EQ(a.motion, jumps ? 3 : 1) << (jumps ? "should jump" : "should not jump");
    }
  }
}

TEST_F(ActorFixture, EnemyJumpNeedsHalfReadiness) {
  ActorRecord& a = Put(35, 0, 0, 3000);
  a.readyMax = 100;
  // 49 is just short of half of 100, and with the hero on floor 8 it does not grow. The seed would
  // allow a jump even at 1 in 10, so the readiness alone prevents it.
  a.timer = 49;
  w.heroFloorY = w.floorY[8];
  w.random.Seed(SeedWhere(5, true, 10, true, 0));
  EnemyActProc(w);
  EXPECT_EQ(a.motion, 1);
}

// The slot below is the record with the next lower index, not an actor on the floor underneath. A
// permitted drop shows as 80 units of fall within the same frame.
struct DropCase {
  Integer layout;
  int slot;
  bool slotBelowEmpty;
  bool drops;
};

TEST_F(ActorFixture, EnemyDropsTowardAHeroBelow) {
  // In the final stage a permitted drop always happens; elsewhere a slot with
  // an occupied slot below it never drops, and slot 35 never in the final stage.
  const DropCase cases[] = {
      {11, 0, true, true}, {11, 5, false, true}, {11, 35, true, false}, {1, 5, false, false}, {1, 35, false, false},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " slot " << c.slot);
    for (int i = 0; i < kActorSlots; ++i) w.entities[i] = ActorRecord{};
    w.stageLayout = c.layout;
    ActorRecord& a = Put(c.slot, 0, 3, 3000);
    if (c.slot > 0 && !c.slotBelowEmpty) {
      w.entities[c.slot - 1] = a;
      w.entities[c.slot - 1].state = 1;
    }
    w.heroFloorY = w.floorY[0];
    w.heroJumpPhase = kHeroGrounded;
    const Single y = a.y;
    EnemyActProc(w);
    EXPECT_EQ(a.y, c.drops ? y + 80 : y);
  }
}

// ---------------------------------------------------------------- sprites

struct SpriteCase {
  int kind;
  ActorLook look;
  Integer walkFrame;
  Integer attackFrame;
  Integer timer;
  Integer expected;
};

TEST(EnemySprites, SpriteTableByKindAndLook) {
  using L = ActorLook;
  // The stunned pictures of kinds 2 and 4 alternate on whether round(timer / 8) is odd or even,
  // with halves going to the even number. For kind 2 the timers 12 (1.5) and 20 (2.5) both round
  // to 2 and give 16, while 8 gives 1 and picture 15. Rounding halves up would turn 20 into 3 and
  // pick the wrong picture.
  const SpriteCase cases[] = {
      {0, L::Walking, 1, 0, 0, 3},     {0, L::Attack, 0, 1, 0, 2},      {0, L::Attack, 0, 0, 0, 19},
      {0, L::Jump, 0, 0, 0, 1},        {0, L::Fall, 0, 0, 0, 0},        {0, L::KnockedOut, 0, 0, 0, 5},
      {0, L::Stunned, 0, 0, 13, 4},    {0, L::Stunned, 0, 0, 12, 18},   {1, L::Walking, 0, 0, 0, 6},
      {1, L::Attack, 0, 1, 0, 99},     {1, L::Jump, 0, 0, 0, 7},        {1, L::Fall, 0, 0, 0, 7},
      {1, L::KnockedOut, 0, 0, 0, 9},  {1, L::Stunned, 0, 0, 3, 8},     {2, L::Walking, 1, 0, 0, 13},
      {2, L::Attack, 0, 1, 0, 14},     {2, L::Jump, 0, 0, 0, 11},       {2, L::Fall, 0, 0, 0, 10},
      {2, L::KnockedOut, 0, 0, 0, 17}, {2, L::Stunned, 0, 0, 12, 16},   {2, L::Stunned, 0, 0, 20, 16},
      {2, L::Stunned, 0, 0, 8, 15},    {3, L::Walking, 1, 0, 0, 25},    {3, L::Attack, 0, 0, 0, 23},
      {3, L::Jump, 0, 0, 0, 26},       {3, L::Fall, 0, 0, 0, 27},       {3, L::KnockedOut, 0, 0, 0, 21},
      {3, L::Stunned, 0, 0, 5, 22},    {4, L::Walking, 0, 0, 0, 32},    {4, L::Attack, 0, 1, 0, 31},
      {4, L::Jump, 0, 0, 0, 33},       {4, L::Fall, 0, 0, 0, 34},       {4, L::KnockedOut, 0, 0, 0, 20},
      {4, L::Stunned, 0, 0, 8, 28},    {4, L::Stunned, 0, 0, 16, 29},   {5, L::Walking, 1, 0, 0, 37},
      {5, L::Attack, 0, 1, 0, 35},     {5, L::Attack, 0, 0, 0, 38},     {5, L::Jump, 0, 0, 0, 36},
      {5, L::Fall, 0, 0, 0, 35},       {5, L::KnockedOut, 0, 0, 0, 39}, {5, L::Stunned, 0, 0, 0, 99},
      {6, L::Walking, 0, 0, 0, 36},    {6, L::Attack, 0, 1, 0, 35},     {6, L::Stunned, 0, 0, 0, 39},
  };
  for (const SpriteCase& c : cases) {
    ActorRecord a;
    a.kind = Integer(c.kind);
    a.walkFrame = c.walkFrame;
    a.attackFrame = c.attackFrame;
    a.timer = c.timer;
    // 99 stands for the picture the actor already has. Combinations without one of their own, such
    // as kind 1 attacking or kind 5 stunned, must hand it back unchanged.
    a.sprite = 99;
    EXPECT_EQ(ActorSpriteFor(a, c.look), c.expected)
        << "kind " << c.kind << " look " << int(c.look) << " timer " << c.timer;
  }
}

TEST_F(ActorFixture, EnemyStepsSetTheSpriteOfTheirState) {
  ActorRecord& faller = Put(35, 2, 3, 3000);
  faller.y -= 300;
  ActorRecord& stunned = Put(34, 4, 0, 5000);
  StunActorProc(w, 34, 9);
  EnemyActProc(w);
  EXPECT_EQ(faller.state, 5);
  // The first frame turns the walker into a faller; the next one starts in state 5, and its fall
  // picture is what gets checked. The stun timer has gone from 9 to 7 by then.
  EnemyActProc(w);
  EXPECT_EQ(faller.sprite, 10);
  EXPECT_EQ(stunned.timer, 7);
  EXPECT_EQ(stunned.sprite, 28);  // round(7 / 8) = 1 is odd
}

// ---------------------------------------------------------------- scene over

TEST_F(ActorFixture, EnemySceneOverOnceEverySlotIsEmpty) {
  EnemyActProc(w);
  EXPECT_TRUE(w.sceneOver);
  // The flag is worked out afresh each frame, so an actor that appears after the scene was over
  // makes it false again.
  Put(0, 0, 0, 3000);
  EnemyActProc(w);
  EXPECT_FALSE(w.sceneOver);
  ActorRecord& last = w.entities[0];
  last.state = 6;
  last.vy = 200;
  last.y = w.screenHeight;
  EnemyActProc(w);  // leaves the screen: emptied, but it was met this frame
  EXPECT_EQ(last.state, 0);
  EXPECT_FALSE(w.sceneOver);
  EnemyActProc(w);
  EXPECT_TRUE(w.sceneOver);
}

// ---------------------------------------------------------------- drawing

class ActorDrawingTest : public ActorFixture {
 protected:
  // Drawn counts the pixels that differ from this colour, so it must also be the colour the back
  // buffer is cleared to.
  static constexpr uint32_t kBack = Rgb(1, 2, 3);

  void SetUp() override {
    ActorFixture::SetUp();
    // Floor 0 then lies near the bottom of the screen.
    w.scrollX = 0;
    w.scrollY = 3000;
    SetBackColourProc(w, kBack);
  }
  std::vector<uint32_t> Pixels() const { return w.screen.back.pixels; }
  int Drawn() const {
    return int(
        std::count_if(w.screen.back.pixels.begin(), w.screen.back.pixels.end(), [](uint32_t p) { return p != kBack; }));
  }
  // Draws the given pictures by hand for comparison, then clears again.
  template <typename Draw>
  std::vector<uint32_t> Expected(Draw draw) {
    ClearBackBufferProc(w);
    draw();
    std::vector<uint32_t> pixels = Pixels();
    ClearBackBufferProc(w);
    return pixels;
  }
};

TEST_F(ActorDrawingTest, OrdinaryActorDrawsItsSpriteAndIsCulledOffScreen) {
  ActorRecord& a = Put(7, 0, 0, 3000);
  a.sprite = 3;
  a.facingLeft = true;
  // This turns a world height into a screen height, and the later tests use the same sum. No such
  // step is needed for x, because scrollX is 0.
  const Single sy = a.y - w.scrollY + w.groundY;
  const auto expected = Expected([&] { DrawPicProc(w, Pic(Img::img_enemy, 3), 3000, sy, true); });
  DrawActorsProc(w, false);
  EXPECT_EQ(Pixels(), expected);
  EXPECT_GT(Drawn(), 0);

  ClearBackBufferProc(w);
  DrawActorsProc(w, true);  // the boss pass leaves it out
  EXPECT_EQ(Drawn(), 0);

  // Compared with the usual scroll of 3000, these values shift the actor by 6000 units, which is
  // 400 pixels, once below the screen and once above it.
  for (Single scroll : {-3000.0f, 9000.0f}) {
    w.scrollY = scroll;
    DrawActorsProc(w, false);
    EXPECT_EQ(Drawn(), 0) << scroll;
  }
}

TEST_F(ActorDrawingTest, LowerSlotsAreDrawnOverHigherOnes) {
  ActorRecord& top = Put(20, 1, 0, 3000);
  top.sprite = 6;
  ActorRecord& low = Put(3, 2, 0, 3000);
  low.sprite = 12;
  const Single sy = w.floorY[0] - 1 - w.scrollY + w.groundY;
  const auto expected = Expected([&] {
    DrawPicProc(w, Pic(Img::img_enemy, 6), 3000, sy, false);
    DrawPicProc(w, Pic(Img::img_enemy, 12), 3000, sy, false);
  });
  DrawActorsProc(w, false);
  EXPECT_EQ(Pixels(), expected);
}

struct BossLookCase {
  Integer sceneNo;
  Integer kelmodoLevel;
  Img set;
  int lower;
  // Both offsets are in world units. The sideways one is added when the boss faces right and
  // subtracted when it faces left; the heights are subtracted, so a larger value lies further up.
  Single o, lowerDy;
  int upper;  // -1 none
  Single upperDy;
  int arms;  // sword arms drawn with the pictures
};

TEST_F(ActorDrawingTest, BossesDrawTheLookOfTheirLevelWithBothHalves) {
  const BossLookCase cases[] = {
      {14, 3, Img::img_bigd, 1, 560, 640, -1, 0, 0},  // normal scenes: level-0 look
      {20, 0, Img::img_bigd, 1, 560, 640, -1, 0, 0},
      {20, 1, Img::img_bigg, 1, 720, 960, -1, 0, 1},
      {20, 2, Img::img_bigm, 1, 560, 240, 2, 1680, 1},
      {20, 3, Img::img_kel, 3 + 1 + 3, 560, 560, 1, 2000, 2},  // tick30 0, slot 12: upper picture 1
  };
  // With a panel shown the arms hold still, so drawing them again by hand
  // gives the same picture.
  w.frameConfigVisible = true;
  for (const BossLookCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.sceneNo << " level " << c.kelmodoLevel);
    w.sceneNo = c.sceneNo;
    w.kelmodoLevel = c.kelmodoLevel;
    w.tick30 = 0;
    for (int i = 0; i < kActorSlots; ++i) w.entities[i] = ActorRecord{};
    ActorRecord& boss = Put(12, 5, 0, 3000);
    boss.isBoss = true;
    boss.hitPoints = 40;
    // Walk frame 1 and sprite 37 belong together for a walking kind 5. In img_kel this step adds 3
    // to the lower picture: upper picture 1 + 3 + 3 = 7, where the test of the upper body's cycle
    // expects just upper + 3.
    boss.walkFrame = 1;
    boss.sprite = 37;
    boss.facingLeft = false;
    const Single y = boss.y - w.scrollY + w.groundY;
    const auto expected = Expected([&] {
      // The level-1 arm lies behind the body; the others between the halves
      // and, for a second arm, over both.
      if (c.kelmodoLevel == 1) BossArmsProc(w, 12, 0);
      DrawPicProc2(w, Pic(c.set, c.lower), 3000 + c.o, y - c.lowerDy, false, 0, 0, 1440, 1440);
      if (c.arms > 0 && c.kelmodoLevel != 1) BossArmsProc(w, 12, 0);
      if (c.upper >= 0) DrawPicProc2(w, Pic(c.set, c.upper), 3000 + c.o, y - c.upperDy, false, 0, 0, 1440, 1440);
      if (c.arms > 1) BossArmsProc(w, 12, 1);
    });
    DrawActorsProc(w, false);
    EXPECT_EQ(Drawn(), 0);  // not in the ordinary pass
    DrawActorsProc(w, true);
    EXPECT_EQ(Pixels(), expected);
    EXPECT_GT(Drawn(), 0);
    ClearBackBufferProc(w);
  }
}

TEST_F(ActorDrawingTest, LevelThreeUpperBodyCyclesPerSlot) {
  w.sceneNo = 20;
  w.kelmodoLevel = 3;
  // p = ((tick30 + slot \ 3 + 30) mod 30) \ 3, upper picture p below 3, else 0.
  const struct {
    Integer tick30;
    int slot;
    int upper;
  } cases[] = {{3, 0, 1}, {6, 0, 2}, {9, 0, 0}, {0, 9, 1}, {27, 6, 0}, {29, 3, 0}};
  w.frameConfigVisible = true;  // the arms hold still
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tick " << c.tick30 << " slot " << c.slot);
    for (int i = 0; i < kActorSlots; ++i) w.entities[i] = ActorRecord{};
    w.tick30 = c.tick30;
    ActorRecord& boss = Put(c.slot, 5, 0, 3000);
    boss.isBoss = true;
    boss.hitPoints = 40;
    boss.facingLeft = true;
    const Single y = boss.y - w.scrollY + w.groundY;
    const auto expected = Expected([&] {
      DrawPicProc2(w, Pic(Img::img_kel, c.upper + 3), 3000 - 560, y - 560, true, 0, 0, 1440, 1440);
      BossArmsProc(w, Integer(c.slot), 0);
      DrawPicProc2(w, Pic(Img::img_kel, c.upper), 3000 - 560, y - 2000, true, 0, 0, 1440, 1440);
      BossArmsProc(w, Integer(c.slot), 1);
    });
    DrawActorsProc(w, true);
    EXPECT_EQ(Pixels(), expected);
    ClearBackBufferProc(w);
  }
}

TEST_F(ActorDrawingTest, DestroyedBossBlinksTwoFramesOnTwoOff) {
  ActorRecord& boss = Put(30, 5, 0, 3000);
  boss.isBoss = true;
  boss.sprite = 36;
  // At 0 and -10 the boss is still shown. Below that its negated hit points mod 4 decide: 0 and 1
  // are drawn, 2 and 3 are not, so -12 and -13 show while -14 and -15 do not. By that rule -10
  // would be hidden, which makes it the case that fixes where the blinking begins.
  const struct {
    Integer hitPoints;
    bool drawn;
  } cases[] = {{0, true},    {-10, true}, {-11, false}, {-12, true},  {-13, true}, {-14, false},
               {-15, false}, {-16, true}, {-29, true},  {-30, false}, {-31, false}};
  for (const auto& c : cases) {
    boss.hitPoints = c.hitPoints;
    ClearBackBufferProc(w);
    DrawActorsProc(w, true);
    EXPECT_EQ(Drawn() > 0, c.drawn) << c.hitPoints;
  }
}

TEST_F(ActorDrawingTest, FinalBossUsesItsOwnPictures) {
  w.sceneNo = 20;
  w.kelmodoLevel = 2;
  // Scene and level match the earlier case that draws img_bigm in two halves with an arm. In slot
  // 35 the boss gets a single img_nmz picture instead, with no sword arm.
  ActorRecord& boss = Put(35, 5, 0, 3000);
  boss.isBoss = true;
  boss.hitPoints = 200;
  boss.pose = 4;
  boss.facingLeft = true;
  const Single y = boss.y - w.scrollY + w.groundY;
  const auto expected =
      Expected([&] { DrawPicProc2(w, Pic(Img::img_nmz, 2), 3000 - 560, y - 640, true, 0, 0, 1440, 1440); });
  DrawActorsProc(w, true);
  EXPECT_EQ(Pixels(), expected);
}

TEST_F(ActorDrawingTest, RivalPicturesFromItsSprite) {
  // The sprite numbers of kind 0 are translated into the numbering of the hero's picture sets.
  // Sprite 1 becomes 7 instead of 1 when frogPose is set, and sprite 2 also looks at the pose.
  // Sprites 6 and 12, which belong to other kinds, fall back to picture 0.
  ActorRecord rival;
  rival.kind = 0;
  const struct {
    Integer sprite;
    Integer pose;
    bool frog;
    Integer picture;
  } cases[] = {{0, 1, false, 5},  {1, 1, false, 1}, {1, 1, true, 7},  {2, 4, true, 4},  {2, 1, true, 3},
               {2, 1, false, 1},  {3, 1, false, 2}, {4, 1, false, 6}, {5, 1, false, 8}, {18, 1, false, 6},
               {19, 1, false, 3}, {6, 1, false, 0}, {12, 1, false, 0}};
  for (const auto& c : cases) {
    rival.sprite = c.sprite;
    rival.pose = c.pose;
    w.frogPose = c.frog ? 1 : 0;
    EXPECT_EQ(RivalPictureFor(w, rival), c.picture) << c.sprite;
  }
}

TEST_F(ActorDrawingTest, RivalIsDrawnFromTheHerosPicturesAndItsSecondLookCallsOnce) {
  ActorRecord& rival = Put(35, 0, 0, 3000);
  rival.sprite = 18;  // picture 6 turned round
  rival.facingLeft = true;
  const Single sy = rival.y - w.scrollY + w.groundY;
  // Sprites 4 and 18, the two stunned pictures of kind 0, share picture 6 and differ in direction.
  // For 18 the facing is reversed, so a rival facing left is drawn with false.
  auto expected = Expected([&] { DrawPicProc(w, Pic(Img::img_zenkubo, 6), 3000, sy, false); });
  DrawActorsProc(w, false);
  EXPECT_EQ(Pixels(), expected);
  EXPECT_EQ(w.bossEntryFlag, 0);

  w.fireMagic = 1;
  rival.sprite = 3;
  expected = Expected([&] { DrawPicProc(w, Pic(Img::img_tome, 2), 3000, sy, true); });
  DrawActorsProc(w, false);
  EXPECT_EQ(Pixels(), expected);
  // The flag goes from 0 to 1 when the second look is taken and to 2 once the call has been made.
  // It stays at 2 on later draws, so the call is not repeated.
  EXPECT_EQ(w.bossEntryFlag, 2);
  DrawActorsProc(w, false);
  EXPECT_EQ(w.bossEntryFlag, 2);

  // Off screen the look is taken but the call waits.
  w.bossEntryFlag = 0;
  w.scrollY = 9000;
  DrawActorsProc(w, false);
  EXPECT_EQ(w.bossEntryFlag, 1);
}

TEST_F(ActorDrawingTest, WildFrogSlotIsDrawnLifted) {
  ActorRecord& frog = Put(35, 1, 0, 3000);
  frog.sprite = 6;
  w.frogPose = 1;
  // The lift of 600 units is 40 pixels and affects the drawing alone; the record keeps its
  // standing height.
  const Single sy = frog.y - 600 - w.scrollY + w.groundY;
  const auto expected = Expected([&] { DrawPicProc(w, Pic(Img::img_enemy, 6), 3000, sy, false); });
  DrawActorsProc(w, false);
  EXPECT_EQ(Pixels(), expected);
}

TEST_F(ActorDrawingTest, SwallowedActorShowsItsFrozenPoseThenVanishes) {
  ActorRecord& a = Put(9, 2, 0, 3000);
  a.sprite = 12;
  a.timer = 12;  // round(12 / 8) = 2 is even
  w.riddenFrog = 9;
  w.swallowTimer = 4;
  // For a swallowed actor the drawing itself chooses the sprite, since its behaviour is suspended.
  // At first it shows the stunned picture of its kind, and later in the swallow -1, which draws
  // nothing.
  DrawActorsProc(w, false);
  EXPECT_EQ(a.sprite, 16);
  w.swallowTimer = 20;
  ClearBackBufferProc(w);
  DrawActorsProc(w, false);
  EXPECT_EQ(a.sprite, -1);
  EXPECT_EQ(Drawn(), 0);
}

TEST_F(ActorDrawingTest, PilotTargetGetsTheDebugBoxAndTheCamera) {
  ActorRecord& a = Put(4, 0, 0, 3000);
  a.sprite = -1;
  w.pilotTarget = 4;
  w.showFps = true;
  w.autoMode = true;
  DrawActorsProc(w, false);
  EXPECT_EQ(w.cameraTarget, 4);
  // One pixel is 15 world units, so x is 3000 / 15 = 200. With sprite -1 there is no picture at
  // this spot, and the blue pixel 680 units below the actor's y can come from the box alone.
  const int px = RoundHalfEven(3000 / 15.0);
  const int py = RoundHalfEven((a.y - w.scrollY + w.groundY + 680) / 15.0);
  EXPECT_EQ(w.screen.back.At(px, py), Rgb(0, 0, 255));
  EXPECT_EQ(w.screen.penWidth, 1);

  w.cameraTarget = -1;
  // The pilot target is still slot 4 here, so the unchanged camera shows that following it depends
  // on autoMode.
  w.autoMode = false;
  DrawActorsProc(w, false);
  EXPECT_EQ(w.cameraTarget, -1);
}

}  // namespace
