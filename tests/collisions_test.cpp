// Tests of the collisions between hero and actors, the bosses' ground pound
// and burst, the sword arms and the swordsman's frames, on floors set by hand.
#include "enemies/collisions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "enemies/bosses.h"
#include "enemies/enemy_behaviours.h"
#include "play_fixture.h"
#include "render/actor_drawing.h"
#include "render/boss_arms.h"
#include "render/raster/primitives.h"
#include "test_world.h"

namespace {

using Sounds = std::vector<std::string>;

// All suites here stand on this fixture, by alias or by derivation. GoogleTest builds a new one
// for each TEST_F, so nothing leaks from test to test. The rows of a table inside a test do share
// one world, which is why the loops put back the hero, the actor, the timers or the log before
// they run a row.
class CollisionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    w.stageLayout = 1;
    w.floorStep = 3;
    SetTowerFloors(w);
    w.sceneNo = 1;
    // Slot numbers start at 0, so -1 stands for riding no frog. carState uses -1 in the same way,
    // and the blade test expects both to return to -1 once the hero is knocked out of his seat.
    w.riddenFrog = -1;
    w.frogPose = 0;
    w.carState = -1;
    w.carPhase = 0;
    w.pilotTarget = -1;
    w.attackDelay = 300;
    // This switch lets a hit kill the hero: the blade test turns it off and a stunned hero struck
    // by a raised arm is stunned again instead of dying.
    w.layerSwitch[4] = true;
    // The hero stands on floor 0, facing right.
    w.heroState = kHeroStanding;
    w.heroJumpPhase = kHeroGrounded;
    w.heroPose = kHeroNormalPose;
    w.heroSprite = 0;
    StandHeroOn(w, 0, 3000);
    LoadSoundBankProc(w);
    soundLog.Attach(*t.platform);
  }

  // A walking actor standing on a floor.
  ActorRecord& Put(int slot, int kind, int floor, Single x) {
    // The slot is emptied first so that nothing from an earlier row, such as isBoss or a running
    // timer, can survive. The reference handed back points into w.entities, so a later Put on the
    // same slot rewrites the record a test still holds.
    w.entities[slot] = ActorRecord{};
    ActorRecord& a = PutWalkingActor(w, slot, kind, floor, x);
    a.sprite = 1;
    return a;
  }

  // A boss here is kind 5 with isBoss set. The default of 80 hit points matters to the arm tests,
  // where the wrist may roll over below half of it, that is from 39 down. The swordsman tests pass
  // 40 or less instead.
  ActorRecord& PutBoss(int slot, int floor, Single x, Integer hitPoints = 80) {
    ActorRecord& a = Put(slot, 5, floor, x);
    a.isBoss = true;
    a.hitPoints = hitPoints;
    return a;
  }
  // A kelmodo scene of the given level.
  void Kelmodo(Integer level) {
    // The level counts only together with scene 20. The body test shows it: in scene 14 a stored
    // level of 3 gives the same box as level 0.
    w.sceneNo = 20;
    w.kelmodoLevel = level;
  }
  // Reading the log also empties it, so a second call straight after returns nothing. Tests call
  // it once just before the step under test to drop older sounds, and once after it to compare.
  Sounds Take() { return std::exchange(sounds, {}); }

  TestWorld t;
  // Members are initialised in the order they are declared, so t must stay above w, and soundLog
  // above sounds, or these references would be bound through objects that do not exist yet.
  World& w = *t;
  SoundLog soundLog;
  Sounds& sounds = soundLog.names;
};

// ---------------------------------------------------------------- body tests

using CollisionBodyTest = CollisionFixture;

// A touch is read from its effect: contact pushes the hero, so a changed heroX means the boxes
// met. The bound is strict on both axes, 359 touching and 360 not. Even at dx 0, where neither
// side is the nearer one, the hero must be moved.
TEST_F(CollisionBodyTest, OrdinaryActorsTouchWithin360UnitsOfTheHero) {
  const struct {
    Single dx, dy;  // actor position relative to the hero's feet
    bool touches;
  } cases[] = {{360, -1, false}, {359, -1, true},  {-359, -1, true}, {-360, -1, false},
               {0, -359, true},  {0, -360, false}, {0, 359, true},   {0, 360, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    ActorRecord& a = Put(7, 1, 0, w.heroX + c.dx);
    a.y = w.heroY + c.dy;
    const Single heroX = w.heroX;
    CollisionProc(w);
    EXPECT_EQ(w.heroX != heroX, c.touches);
    // Undoes the push, so that each row starts with the hero at 3000 again.
    w.heroX = heroX;
  }
}

// The box is uneven in height. With the boss's feet above the hero's, the limit stays 360; with
// them below, it is the reach of the row. For level 2 in slot 30, dy 1619 touches and 1620 does
// not. Slot 35 at that same level has half the width and a reach of 720.
TEST_F(CollisionBodyTest, BossBoxFollowsTheEffectiveLevelAndTheLeaderSlot) {
  const struct {
    Integer scene, level;
    int slot;
    Single halfWidth, reach;
  } cases[] = {{14, 3, 30, 480, 1080}, {20, 0, 30, 480, 1080}, {20, 1, 30, 480, 1440}, {20, 2, 30, 480, 1620},
               {20, 3, 30, 480, 2160}, {20, 4, 30, 480, 720},  {20, 2, 35, 240, 720}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " level " << c.level << " slot " << c.slot);
    w.sceneNo = c.scene;
    w.kelmodoLevel = c.level;
    const Single heroX = w.heroX;
    const auto touches = [&](Single dx, Single dy) {
      // The whole table is emptied because the last row moves from slot 30 to slot 35. The boss
      // left in slot 30 would otherwise still push the hero and spoil the result.
      for (ActorRecord& e : w.entities) e = ActorRecord{};
      ActorRecord& boss = PutBoss(c.slot, 0, heroX + dx);
      boss.y = w.heroY + dy;
      // An earlier probe may have pushed the hero, and both the placing of the boss and the
      // comparison below count from the saved heroX.
      w.heroX = heroX;
      CollisionProc(w);
      return w.heroX != heroX;
    };
    EXPECT_TRUE(touches(c.halfWidth - 1, 0));
    EXPECT_FALSE(touches(c.halfWidth, 0));
    EXPECT_TRUE(touches(0, c.reach - 1));
    EXPECT_FALSE(touches(0, c.reach));
    EXPECT_TRUE(touches(0, -359));
    EXPECT_FALSE(touches(0, -360));
    w.heroX = heroX;
  }
}

// One call of CollisionProc is checked for two effects at once: the actor in slot 7, 200 units
// away, pushes the hero, and the one in slot 3 throws. Sprites 11 and 12 or a dying or absent hero
// must suppress both, while the neighbouring sprite 13 suppresses neither.
TEST_F(CollisionBodyTest, NoTouchNorThrowWhileTheHeroShowsAMidAirGuardPictureOrIsDying) {
  const struct {
    Integer sprite;
    HeroState heroState;
    bool acts;
  } cases[] = {{0, kHeroStanding, true},  {11, kHeroStanding, false}, {12, kHeroStanding, false},
               {13, kHeroStanding, true}, {0, kHeroDying, false},     {0, kHeroAbsent, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sprite " << c.sprite << " state " << c.heroState);
    w.heroSprite = c.sprite;
    w.heroState = c.heroState;
    w.heroX = 3000;
    Put(7, 1, 0, 3200);
    ActorRecord& thrower = Put(3, 0, 0, 6000);  // far off, in its attack pose
    thrower.pose = 4;
    // A phase other than 0 marks a shot in flight, so one thrown in an earlier row has to be wiped
    // or it would count as a throw in this row.
    w.enemyShots[0][3] = ShotRecord{};
    CollisionProc(w);
    EXPECT_EQ(w.heroX != 3000, c.acts) << "touch";
    EXPECT_EQ(w.enemyShots[0][3].phase != 0, c.acts) << "throw";
  }
}

// The offsets probe the car's reach one unit inside and on each limit, and the rows facing left
// mirror it. For a boss the scale of 1.2 turns 720 into 864 and 120 into 144, so -863 and 143
// strike while -864 does not.
TEST_F(CollisionBodyTest, TheCarStrikesActorsInsideItsReach) {
  w.carPhase = 2;
  w.carX = 3000;
  w.carY = w.floorY[0];
  w.carVx = 48;
  w.heroX = 100;  // out of the way
  // Facing right the car reaches 720 behind and 120 ahead; a boss's reach is
  // 1.2 times that.
  const struct {
    bool facingLeft, boss;
    Single dx, dy;
    bool struck;
  } cases[] = {{false, false, -719, -1, true}, {false, false, -720, -1, false}, {false, false, 119, -1, true},
               {false, false, 120, -1, false}, {true, false, 719, -1, true},    {true, false, -119, -1, true},
               {false, false, 0, 479, true},   {false, false, 0, 480, false},   {false, false, 0, -120, false},
               {false, true, -863, -1, true},  {false, true, -864, -1, false},  {false, true, 143, -1, true},
               {false, true, 0, -239, true},   {false, true, 0, 1079, true},    {false, true, 0, 1080, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.facingLeft << " boss " << c.boss << " dx " << c.dx << " dy "
                                    << c.dy);
    w.carFacingLeft = c.facingLeft;
    ActorRecord& a = c.boss ? PutBoss(30, 0, w.carX + c.dx, 40) : Put(30, 1, 0, w.carX + c.dx);
    a.y = w.carY + c.dy;
    CollisionProc(w);
    if (c.boss) {
      // A strike shows differently on the two sorts of actor: a boss loses some of its 40 hit
      // points, whereas an ordinary actor goes straight to state 6, knocked out.
      EXPECT_EQ(a.hitPoints != 40, c.struck);
    } else {
      EXPECT_EQ(a.state == 6, c.struck);
    }
  }
}

// The struck band lies strictly between 960 and 240 units behind the car. An actor at the car's
// own place, dx 0, is spared here, although in phase 2 an actor at that distance along the floor
// is struck.
TEST_F(CollisionBodyTest, InPhaseFourTheCarsReachLiesFourStepsBehindIt) {
  w.carPhase = 4;
  w.carFacingLeft = false;
  w.carX = 3000;
  w.carY = w.floorY[0];
  w.heroX = 100;
  const struct {
    Single dx;
    bool struck;
  } cases[] = {{-959, true}, {-960, false}, {-241, true}, {-240, false}, {0, false}};
  for (const auto& c : cases) {
    ActorRecord& a = Put(30, 1, 0, w.carX + c.dx);
    CollisionProc(w);
    EXPECT_EQ(a.state == 6, c.struck) << c.dx;
  }
}

// ---------------------------------------------------------------- contact rules

using CollisionContactTest = CollisionFixture;

// From here on ContactProc is called directly with a slot, so the box test plays no part and the
// rules are seen alone. A boss gives way less than it pushes: the hero goes from 3000 to 2936, the
// boss from 3200 to 3216. A plain meeting stuns nobody and makes no sound.
TEST_F(CollisionContactTest, WalkingIntoAnActorPushesBothApartAndTurnsThemBack) {
  const struct {
    bool boss;
    Single heroPush, actorPush;
  } cases[] = {{false, 32, 32}, {true, 64, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boss);
    w.heroX = 3000;
    w.heroWalkVx = 32;
    ActorRecord& a = c.boss ? PutBoss(30, 0, 3200) : Put(30, 1, 0, 3200);
    a.walkVx = -32;
    ContactProc(w, 30);
    EXPECT_EQ(w.heroX, 3000 - c.heroPush);
    EXPECT_EQ(a.x, 3200 + c.actorPush);
    EXPECT_EQ(w.heroWalkVx, -32);
    EXPECT_EQ(a.walkVx, 32);
    EXPECT_EQ(w.heroState, kHeroStanding);
    EXPECT_EQ(a.state, 2);
    EXPECT_TRUE(Take().empty());
  }
}

// Put leaves the actor walking at +32, so -32 afterwards shows that the actor was turned back
// while the hero, guarding to the right where it stands, keeps his speed.
TEST_F(CollisionContactTest, AGuardFacingTheActorKeepsTheHerosWalk) {
  w.heroPose = kHeroGuardPose;
  w.guardFacingLeft = false;
  w.heroWalkVx = 32;
  ActorRecord& a = Put(30, 1, 0, 3200);
  ContactProc(w, 30);
  EXPECT_EQ(w.heroWalkVx, 32);
  EXPECT_EQ(a.walkVx, -32);
}

// The sign of an airborne speed is set by who stands on which side, and its size is kept. With the
// actor on the left, 16 and -24 already point apart and stay. With it on the right, they become
// -16 and 24.
TEST_F(CollisionContactTest, BouncesPointAwayFromEachOther) {
  w.heroAirVx = 16;
  ActorRecord& a = Put(30, 1, 0, 2900);
  a.airVx = -24;
  ContactProc(w, 30);
  EXPECT_EQ(w.heroAirVx, 16);
  EXPECT_EQ(a.airVx, -24);
  // The first contact has pushed both bodies, so they are placed anew before the sides are
  // swapped.
  w.heroX = 3000;
  a.x = 3100;
  ContactProc(w, 30);
  EXPECT_EQ(w.heroAirVx, -16);
  EXPECT_EQ(a.airVx, 24);
}

// The push of 32 comes first and the limit after it. In the first row the actor would reach 7437
// and is held at 7410, and in the second the hero would reach 218 and is held at 240. In the last
// row the actor's 2062 lies outside its own floor and is raised to 2200. Layouts 1 and 8 ignore
// the floor limits set for the hero here.
TEST_F(CollisionContactTest, PushedBodiesStayInsideTheWallsOfTheLayout) {
  // Tower layouts: the stage walls; storehouse layouts: each one's own floor.
  w.heroFloorLeft = 2000;
  w.heroFloorRight = 2900;
  const struct {
    Integer layout;
    Single heroX, actorX, heroAfter, actorAfter;
  } cases[] = {{1, 7400, 7405, 7368, 7410},
               {1, 250, 260, 240, 292},
               {8, 250, 245, 282, 240},
               {5, 2890, 2895, 2858, 2927},
               {5, 2010, 2030, 2000, 2200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " hero " << c.heroX);
    w.stageLayout = c.layout;
    w.heroX = c.heroX;
    ActorRecord& a = Put(30, 1, 0, c.actorX);
    a.floorLeft = 2200;
    a.floorRight = 6000;
    ContactProc(w, 30);
    EXPECT_EQ(w.heroX, c.heroAfter);
    EXPECT_EQ(a.x, c.actorAfter);
  }
}

// In these rows y grows downward, so a positive heroVy is a descent and a negative one a jump from
// below. stunned expects the actor in state 8 with 100 on its timer; rebound expects the hero
// thrown up again at -20.
struct StompCase {
  const char* what;
  HeroState heroState;
  Single heroVy;
  Single actorDy;  // actor feet relative to the hero's
  bool boss;
  Integer actorState;
  bool stunned, rebound;
};

// The outcome depends on how the hero comes down. When he is falling himself he stuns and
// rebounds, even from an actor in state 5. Out of a jump he stuns without rebound, and an actor in
// state 5 is spared. A boss is not stunned at all but throws him back.
TEST_F(CollisionContactTest, LandingOnOrButtingAnActorStunsIt) {
  const StompCase cases[] = {
      {"falling onto it", kHeroFalling, 40, 100, false, 2, true, true},
      {"jumping down onto it", kHeroWalking, 30, 100, false, 2, true, false},
      {"butting it from below", kHeroWalking, -30, -300, false, 2, true, false},
      {"jumping down onto a falling one", kHeroWalking, 30, 100, false, 5, false, false},
      {"falling onto a falling one", kHeroFalling, 40, 100, false, 5, true, true},
      {"jumping down onto a boss", kHeroWalking, 30, 100, true, 2, false, true},
  };
  for (const StompCase& c : cases) {
    SCOPED_TRACE(c.what);
    w.heroState = c.heroState;
    w.heroJumpPhase = kHeroAirborne;
    w.heroVy = c.heroVy;
    w.heroFacingLeft = true;
    w.heroX = 3000;
    w.heroWalkVx = 32;
    ActorRecord& a = c.boss ? PutBoss(30, 0, 3100) : Put(30, 1, 0, 3100);
    a.y = w.heroY + c.actorDy;
    a.state = c.actorState;
    // The row that stuns no one does not read the log afterwards, so it is emptied here to keep
    // its sounds out of the next comparison.
    Take();
    ContactProc(w, 30);
    EXPECT_EQ(a.state == 8 && a.timer == 100, c.stunned);
    EXPECT_EQ(w.heroVy == -20, c.rebound);
    if (c.rebound) {
      EXPECT_EQ(w.heroJumpPhase, kHeroAirborne);
      EXPECT_EQ(w.heroAirVx, 16);  // facing left, he springs back to the right
    }
    if (c.stunned || c.boss) {
      EXPECT_EQ(Take(), Sounds{"NIN_STUN"});
      EXPECT_EQ(w.heroWalkVx, -32) << "both turn back after a stomp";
    }
    EXPECT_NE(w.heroState, kHeroStunned) << "the hero is not stunned";
  }
}

// The actor is below the hero, in a jump (motion 3) and rising. A guard to the right parries it,
// as it stands at 3100 to his right. A guard to the left fails against one walking at 32 but holds
// against one with no walking speed.
TEST_F(CollisionContactTest, AnActorJumpingUpIntoTheHeroStunsHimUnlessHeGuardsTowardIt) {
  const struct {
    const char* what;
    HeroPose heroPose;
    bool guardLeft;
    Single walkVx;
    bool parried;
  } cases[] = {{"no guard", kHeroNormalPose, false, 32, false},
               {"guard toward it", kHeroGuardPose, false, 32, true},
               {"guard away from it", kHeroGuardPose, true, 32, false},
               {"guard away from a standing one", kHeroGuardPose, true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.heroState = kHeroStanding;
    w.heroPose = c.heroPose;
    w.guardFacingLeft = c.guardLeft;
    w.heroX = 3000;
    ActorRecord& a = Put(30, 1, 0, 3100);
    a.y = w.heroY + 100;
    a.motion = 3;
    a.vy = -40;
    a.walkVx = c.walkVx;
    Take();
    ContactProc(w, 30);
    if (c.parried) {
      EXPECT_EQ(Take(), Sounds{"NIN_KIN"});
      EXPECT_EQ(w.heroState, kHeroStanding);
      EXPECT_EQ(w.heroX, 2968);
    } else {
      EXPECT_EQ(Take(), Sounds{"NIN_STUN"});
      EXPECT_EQ(w.heroState, kHeroStunned);
      EXPECT_EQ(w.heroTimer, 100);
      EXPECT_TRUE(a.facingLeft);  // it faces the hero
      EXPECT_EQ(a.airVx, 16);
      // An unparried hit moves him twice: the ordinary push of 32 and another 32 on top, from 3000
      // to 2936. A parry leaves just the ordinary push.
      EXPECT_EQ(w.heroX, 2968 - 32);
    }
  }
}

// For an actor coming from above, the guard is judged against its walk and not its position. It
// stands to the right in every row, yet a guard to the left parries it when it walks right, even
// at a speed of 8, and fails when it walks left. The stun is 50, half that of an actor jumping up.
TEST_F(CollisionContactTest, AnActorComingDownOnTheHeroStunsHimUnlessHeGuardsAgainstItsWalk) {
  const struct {
    HeroPose heroPose;
    bool guardLeft;
    Single walkVx;
    bool parried;
  } cases[] = {{kHeroNormalPose, false, -32, false}, {kHeroGuardPose, false, -32, true},
               {kHeroGuardPose, false, 32, false},   {kHeroGuardPose, true, 32, true},
               {kHeroGuardPose, true, -32, false},   {kHeroGuardPose, true, 8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pose " << c.heroPose << " left " << c.guardLeft << " vx " << c.walkVx);
    w.heroState = kHeroStanding;
    w.heroPose = c.heroPose;
    w.guardFacingLeft = c.guardLeft;
    w.heroX = 3000;
    w.heroWalkVx = 32;
    ActorRecord& a = Put(30, 1, 0, 3100);
    a.y = w.heroY - 200;
    a.state = 5;
    a.vy = 30;
    a.walkVx = c.walkVx;
    Take();
    ContactProc(w, 30);
    EXPECT_EQ(w.heroWalkVx, 32) << "no turn back";
    if (c.parried) {
      EXPECT_EQ(Take(), Sounds{"NIN_KIN"});
      EXPECT_EQ(w.heroState, kHeroStanding);
    } else {
      EXPECT_EQ(Take(), Sounds{"NIN_STUN"});
      EXPECT_EQ(w.heroState, kHeroStunned);
      EXPECT_EQ(w.heroTimer, 50);
      EXPECT_EQ(a.motion, 3) << "the falling actor bounces off";
      EXPECT_EQ(a.vy, -20);
    }
  }
}

// The limit is strict: a boss at 73 kills and at 72 merely stuns. Speed alone is not enough, since
// an ordinary actor at 100 also just stuns.
TEST_F(CollisionContactTest, OnlyABossComingDownFastCrushesTheHero) {
  const struct {
    bool boss;
    Single vy;
    HeroState heroState;
  } cases[] = {{true, 73, kHeroDying}, {true, 72, kHeroStunned}, {false, 100, kHeroStunned}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "boss " << c.boss << " vy " << c.vy);
    // The first row leaves the hero dying, so his state has to be set again before the next one.
    w.heroState = kHeroStanding;
    ActorRecord& a = c.boss ? PutBoss(30, 0, 3100) : Put(30, 1, 0, 3100);
    a.y = w.heroY - 200;
    a.motion = 3;
    a.vy = c.vy;
    ContactProc(w, 30);
    EXPECT_EQ(w.heroState, c.heroState);
  }
}

// The counter bossRush counts as a charge from 20 to 70, both included. Inside that range contact
// stuns the hero and leaves his walk alone; outside it the usual turn back applies and he is not
// stunned.
TEST_F(CollisionContactTest, TheChargingSwordsmanStrikesInsteadOfTurning) {
  Kelmodo(4);
  const struct {
    Integer rush;
    bool strikes;
  } cases[] = {{19, false}, {20, true}, {70, true}, {71, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rush);
    w.heroState = kHeroStanding;
    w.heroWalkVx = 32;
    PutBoss(30, 0, 3100, 40);
    w.bossRush[30] = c.rush;
    ContactProc(w, 30);
    EXPECT_EQ(w.heroState == kHeroStunned, c.strikes);
    EXPECT_EQ(w.heroWalkVx == -32, !c.strikes);
  }
  // A charge that has left its floor is over.
  w.heroState = kHeroStanding;
  ActorRecord& boss = PutBoss(30, 0, 3100, 40);
  // A count of 70 still strikes on the floor, as the table shows. Lifted 100 units off it, the
  // same count is cleared by ContactProc.
  boss.y -= 100;
  w.bossRush[30] = 70;
  ContactProc(w, 30);
  EXPECT_EQ(w.bossRush[30], 0);
}

// With the entry flag set for slot 35, or with the swallow timer running, not even the push is
// applied. The last call clears both and gets the normal 3000 to 2968, which proves that these two
// values held the rules back and not the placing of the actors.
TEST_F(CollisionContactTest, NoRulesRunForTheRivalsEntranceOrWhileTheFrogSwallows) {
  ActorRecord& rival = Put(35, 0, 0, 3100);
  w.bossEntryFlag = 1;
  ContactProc(w, 35);
  EXPECT_EQ(w.heroX, 3000);
  EXPECT_EQ(rival.x, 3100);
  w.bossEntryFlag = 0;
  w.swallowTimer = 5;
  Put(30, 1, 0, 3100);
  ContactProc(w, 30);
  EXPECT_EQ(w.heroX, 3000);
  w.swallowTimer = 0;
  ContactProc(w, 35);
  EXPECT_EQ(w.heroX, 2968);
}

// ---------------------------------------------------------------- ground pound

using BossPoundTest = CollisionFixture;

// The boss starts 41 units above its floor line in state 5, and one EnemyActProc sets it down at
// floorY - 1 whatever vy says, even 0. So vy decides just the pound: in slot 30 at level 4 it has
// to exceed 50, while slot 35 at that level pounds at 0.
TEST_F(BossPoundTest, BossesPoundOnLandingTheSwordsmanOnlyWhenFast) {
  const struct {
    Integer level;
    int slot;
    Single vy;
    bool pounds;
  } cases[] = {{4, 30, 50, false}, {4, 30, 51, true}, {4, 35, 0, true}, {0, 30, 0, true},
               {1, 30, 0, true},   {3, 30, 0, true},  {2, 35, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " slot " << c.slot << " vy " << c.vy);
    // The slot changes between rows, and a pound also stuns other actors on their floors, so the
    // table is emptied to leave one boss on the stage.
    for (ActorRecord& e : w.entities) e = ActorRecord{};
    Kelmodo(c.level);
    w.shakeTimer = 0;
    ActorRecord& boss = PutBoss(c.slot, 1, 3000);
    boss.y = w.floorY[1] - 41;  // falls onto its floor in this frame
    boss.state = 5;
    boss.vy = c.vy;
    EnemyActProc(w);
    EXPECT_EQ(boss.y, w.floorY[1] - 1);
    EXPECT_EQ(w.shakeTimer == 40, c.pounds);
    EXPECT_EQ(boss.state == 8 && boss.timer == 40, c.pounds) << "the boss is stunned by its own pound";
  }
  // An ordinary actor's landing does not shake the stage.
  for (ActorRecord& e : w.entities) e = ActorRecord{};
  w.shakeTimer = 0;
  ActorRecord& a = Put(20, 1, 1, 3000);
  a.y = w.floorY[1] - 41;
  a.state = 5;
  EnemyActProc(w);
  EXPECT_EQ(a.state, 2);
  EXPECT_EQ(w.shakeTimer, 0);
}

// This landing comes from a jump, motion 3, and not from state 5. At 10 units above the floor line
// a speed of 20 carries the boss past it in one step, after which it is back at motion 1 and the
// stage shakes.
TEST_F(BossPoundTest, ABossLandingFromItsJumpPounds) {
  Kelmodo(1);
  ActorRecord& boss = PutBoss(30, 1, 3000);
  boss.y = w.floorY[1] - 10;
  boss.motion = 3;
  boss.vy = 20;
  EnemyActProc(w);
  EXPECT_EQ(boss.motion, 1);
  EXPECT_EQ(w.shakeTimer, 40);
}

TEST_F(BossPoundTest, TheHeroReelsLongerTheCloserHisFloor) {
  // Reach 3 x 1440 = 4320 in the tower; frames n((R - d) x 100 / R) \ 4.
  const struct {
    int heroFloor;
    bool shakes;
    Integer frames;  // -1: not stunned
  } cases[] = {{1, true, 25}, {0, true, 16}, {2, true, 16}, {3, true, 8}, {4, true, 0}, {5, false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heroFloor);
    w.heroState = kHeroStanding;
    // Starting from -1 lets the row that expects 0 tell a written 0 from a timer that was not
    // touched.
    w.heroTimer = -1;
    w.shakeTimer = 0;
    w.heroY = w.heroFloorY = w.floorY[c.heroFloor];
    ActorRecord& boss = PutBoss(30, 1, 3000);
    Take();
    GroundPoundProc(w, 30);
    EXPECT_EQ(w.shakeTimer == 40, c.shakes);
    EXPECT_EQ(Take(), c.shakes ? Sounds{"EARTHQUAKE"} : Sounds{});
    if (c.frames >= 0) {
      EXPECT_EQ(w.heroState, kHeroStunned);
      EXPECT_EQ(w.heroTimer, c.frames);
    } else {
      EXPECT_EQ(w.heroState, kHeroStanding);
    }
    EXPECT_EQ(boss.state, 8);
  }
}

// Riding is decided by riddenFrog and not by frogPose: a frog beside him, pose 1 with riddenFrog
// -1, gives no protection. The shake is checked in every row because it depends on the distance of
// his floor and not on whether he can be stunned.
TEST_F(BossPoundTest, AHeroInTheAirOnAFrogOrInTheCarIsNotStunnedButTheStageShakes) {
  const struct {
    const char* what;
    Single heroDy;
    Integer frogPose, riddenFrog, carState;
    bool stunned;
  } cases[] = {{"standing", 0, 0, -1, -1, true},
               {"in the air", -100, 0, -1, -1, false},
               {"riding the frog", 0, 1, 35, -1, false},
               {"beside the wild frog", 0, 1, -1, -1, true},
               {"in the car", 0, 0, -1, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.heroState = kHeroStanding;
    w.shakeTimer = 0;
    w.heroY = w.heroFloorY + c.heroDy;
    w.frogPose = c.frogPose;
    w.riddenFrog = c.riddenFrog;
    w.carState = c.carState;
    PutBoss(30, 0, 3000);
    GroundPoundProc(w, 30);
    EXPECT_EQ(w.heroState == kHeroStunned, c.stunned);
    EXPECT_EQ(w.shakeTimer, 40);
  }
}

// In layouts 1 and 7 the reach is floorStep x 1440, so 3 gives 4320 and 2 gives 2880. Layout 11
// does not follow its step of 50 but has 7200, and layouts 8 and 10 have 1440 whatever their step.
// The limit itself is still within reach; one unit more is not.
TEST_F(BossPoundTest, ReachByLayout) {
  const struct {
    Integer layout;
    Single floorStep, reach;
  } cases[] = {{1, 3, 4320}, {7, 2, 2880}, {11, 50, 7200}, {8, 3, 1440}, {10, 5, 1440}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    w.stageLayout = c.layout;
    w.floorStep = c.floorStep;
    ActorRecord& boss = PutBoss(30, 0, 3000);
    for (const Single d : {c.reach, c.reach + 1}) {
      w.shakeTimer = 0;
      // Distance is taken from floor to floor, so the hero can hang 50 units above his floor, safe
      // from the stun, and the shake still measures the reach.
      w.heroFloorY = boss.floorY - d;
      w.heroY = w.heroFloorY - 50;  // in the air
      GroundPoundProc(w, 30);
      EXPECT_EQ(w.shakeTimer == 40, d <= c.reach) << d;
    }
  }
}

// Two ordinary actors are stunned with a random factor, another boss gets a flat 40, and the rest
// must be left alone: kind 6, one in the air, one too far away and the wild frog. The actor
// already stunned keeps its 3 frames and is not given a longer stun.
TEST_F(BossPoundTest, ActorsOnTheirFloorsWithinReachAreStunnedButNotKindSixNorTheWildFrog) {
  w.heroY = w.heroFloorY - 50;  // the hero is in the air
  ActorRecord& boss = PutBoss(30, 1, 3000);
  ActorRecord& near = Put(3, 1, 1, 4000);    // same floor: t = 100
  ActorRecord& below = Put(10, 2, 0, 4000);  // one floor away: t = n(66.7) = 67
  ActorRecord& other = PutBoss(20, 2, 3000);
  ActorRecord& kindSix = Put(5, 6, 1, 4000);
  ActorRecord& jumping = Put(6, 1, 1, 4000);
  jumping.y -= 300;
  ActorRecord& stunned = Put(7, 1, 1, 4000);
  stunned.state = 8;
  stunned.timer = 3;
  ActorRecord& far = Put(8, 1, 5, 4000);  // 4 floors = 5760 away
  w.frogPose = 1;
  ActorRecord& frog = Put(35, 0, 1, 4000);

  // The chance factors are drawn in slot order.
  RandomGenerator draws = w.random;
  // Replays on a copy of the generator what the pound does to t: a digit k from 0 to 9 lengthens
  // it by k tenths, rounded half to even. For 67 this gives from 67 to 127.
  const auto factor = [&draws](int32_t t) {
    const int32_t k = Mod(draws.Next() * 10, 10);
    return Integer(RoundHalfEven(t * (1 + k / 10.0)));
  };
  // Slot 3 is drawn before slot 10, so this call must come before the one for belowFrames. The
  // equal generator states at the end prove that none of the other actors used up a draw.
  const Integer nearFrames = factor(100);
  const Integer belowFrames = factor(67);
  GroundPoundProc(w, 30);
  EXPECT_EQ(near.state, 8);
  EXPECT_EQ(near.timer, nearFrames);
  EXPECT_EQ(below.state, 8);
  EXPECT_EQ(below.timer, belowFrames);
  EXPECT_GE(belowFrames, 67);
  EXPECT_LE(belowFrames, 127);
  EXPECT_EQ(other.state, 8);
  EXPECT_EQ(other.timer, 40);
  EXPECT_EQ(boss.timer, 40);
  EXPECT_EQ(kindSix.state, 2);
  EXPECT_EQ(jumping.state, 2);
  EXPECT_EQ(stunned.timer, 3);
  EXPECT_EQ(far.state, 2);
  EXPECT_EQ(frog.state, 2);
  EXPECT_EQ(w.random.State(), draws.State());
}

// Standing still is what lets the swordsman crouch while the floor shakes, since the crouch test
// needs a walkVx of 0. The boss in slot 35 and a boss of level 3 are stunned as well but keep
// their speed of 32.
TEST_F(BossPoundTest, TheSwordsmanStopsWalkingAfterHisPound) {
  Kelmodo(4);
  ActorRecord& boss = PutBoss(30, 0, 3000, 40);
  GroundPoundProc(w, 30);
  EXPECT_EQ(boss.walkVx, 0);
  ActorRecord& leader = PutBoss(35, 0, 3000, 200);
  GroundPoundProc(w, 35);
  EXPECT_EQ(leader.state, 8);
  EXPECT_EQ(leader.walkVx, 32) << "the final boss walks on after its stun";
  Kelmodo(3);
  ActorRecord& armed = PutBoss(30, 0, 3000);
  GroundPoundProc(w, 30);
  EXPECT_EQ(armed.state, 8);
  EXPECT_EQ(armed.walkVx, 32);
}

// ---------------------------------------------------------------- explosion

class BossExplosionTest : public CollisionFixture {
 protected:
  // A destroyed boss whose sparks all start at height y with speed vx.
  ActorRecord& Destroyed(int slot, Single y, Single vx) {
    // The burst has 31 sparks with 21 trail points each, indexed by point, spark and slot. Every
    // point starts at x 3000, so a spark that has begun to fly is recognised by its changed x. Hit
    // points start at 0 because the burst counts its frames downward in them.
    ActorRecord& boss = PutBoss(slot, 0, 3000, 0);
    boss.state = 6;
    for (int s = 0; s < 31; ++s) {
      for (int p = 0; p < 21; ++p) w.blastTrail[p][s][slot] = PointRecord{3000, y, 3000, y};
      w.blastVx[s][slot] = vx;
      w.blastVy[s][slot] = 0;
    }
    return boss;
  }
};

// After frame f the sparks up to f x 3 / 2, rounded down, are flying: frame 1 moves sparks 0 and
// 1, frame 2 reaches 3, frame 3 reaches 4. At frame 20 the last one, 30, has joined. The frames
// run on from row to row.
TEST_F(BossExplosionTest, ASparkJoinsEveryTwoThirdsOfAFrame) {
  Destroyed(30, 0, 10);
  const struct {
    int frame;
    int lastActive;
  } cases[] = {{1, 1}, {2, 3}, {3, 4}, {4, 6}, {19, 28}, {20, 30}};
  int frame = 0;
  for (const auto& c : cases) {
    while (frame < c.frame) {
      BossExplodeProc(w, 30);
      ++frame;
    }
    EXPECT_EQ(w.entities[30].hitPoints, -c.frame);
    for (int s = 0; s < 31; ++s) {
      EXPECT_EQ(w.blastTrail[0][s][30].x != 3000, s <= c.lastActive) << "frame " << c.frame << " spark " << s;
    }
  }
}

// The speed gains 1 to 4 before the head moves, so the first frame already drops it by gain0. In
// slot 35 the steps are doubled but the gain is not. Positions pass down the trail one point a
// frame, so after two frames point 1 has moved and point 2 still lies at the start.
TEST_F(BossExplosionTest, TrailsFollowTheirHeadsWhichFallFasterEachFrame) {
  for (const int slot : {30, 35}) {
    SCOPED_TRACE(slot);
    Destroyed(slot, 1000, 10);
    const Single m = slot == 35 ? 2 : 1;
    RandomGenerator draws = w.random;
    BossExplodeProc(w, Integer(slot));
    // The first draw belongs to spark 0, so a copy of the generator taken before the call
    // foretells its gain.
    const Single gain0 = Single(1 + Mod(draws.Next() * 4, 4));
    EXPECT_EQ(w.blastVy[0][slot], gain0);
    const PointRecord& head = w.blastTrail[0][0][slot];
    EXPECT_EQ(head.x, 3000 + 10 * m);
    EXPECT_EQ(head.y, 1000 + gain0 * m);
    EXPECT_EQ(head.prevX, 3000);
    EXPECT_EQ(head.prevY, 1000);
    BossExplodeProc(w, Integer(slot));
    const PointRecord& second = w.blastTrail[1][0][slot];
    EXPECT_EQ(second.x, 3000 + 10 * m) << "point 1 takes the head's last values";
    EXPECT_EQ(second.prevX, 3000);
    EXPECT_EQ(w.blastTrail[2][0][slot].x, 3000);
  }
}

// Two conditions must hold before the slot is freed: the last spark has joined, which takes 20
// frames, and the trails are down. Sparks lying on the ground isolate the first condition, sparks
// 5000 units up the second.
TEST_F(BossExplosionTest, TheBossLeavesTheTableOnceAllSparksFlyAndHaveFallen) {
  // Already on the ground: removed in the frame the last spark joins.
  ActorRecord& low = Destroyed(30, w.groundY, 0);
  for (int frame = 1; frame < 20; ++frame) {
    BossExplodeProc(w, 30);
    ASSERT_EQ(low.state, 6) << frame;
  }
  BossExplodeProc(w, 30);
  EXPECT_EQ(low.state, 0);

  // High above: the last spark's tail must reach the ground line too.
  ActorRecord& high = Destroyed(30, w.groundY - 5000, 0);
  int frames = 0;
  while (high.state == 6 && frames < 500) {
    BossExplodeProc(w, 30);
    ++frames;
    if (high.state == 0) break;
    // Checks independently that no removal is overdue: if all 31 x 21 points are at or below the
    // ground line after frame 20, the boss should already be gone. The bound of 500 frames keeps a
    // failing burst from looping without end.
    bool allDown = true;
    for (int s = 0; s < 31; ++s) {
      for (int p = 0; p < 21; ++p) allDown = allDown && w.blastTrail[p][s][30].y >= w.groundY;
    }
    ASSERT_FALSE(allDown && frames >= 20) << "should have been removed at frame " << frames;
  }
  EXPECT_EQ(high.state, 0);
  EXPECT_GT(frames, 40);
}

// Two steps bring the hit points to -2, which is frame 2 of the burst. Spark 3 joins in just that
// frame, so it has made a single step, from 3000 to 3010.
TEST_F(BossExplosionTest, TheBehaviourStepRunsTheBurstOfAKnockedOutBoss) {
  ActorRecord& boss = Destroyed(30, 0, 10);
  EnemyActProc(w);
  EnemyActProc(w);
  EXPECT_EQ(boss.hitPoints, -2);
  EXPECT_EQ(boss.x, 3000) << "a destroyed boss does not fly off";
  EXPECT_EQ(w.blastTrail[0][3][30].x, 3010);
}

// ---------------------------------------------------------------- swordsman frames

class BossSwordsmanTest : public CollisionFixture {
 protected:
  void SetUp() override {
    CollisionFixture::SetUp();
    Kelmodo(4);
    w.heroX = 1000;
  }
  ActorRecord& Swordsman(Integer hitPoints = 40) {
    ActorRecord& boss = PutBoss(30, 1, 4000, hitPoints);
    w.bossRush[30] = 0;
    return boss;
  }
};

// The clock turns him round every 4 counts: 0 to 3 facing right, 4 to 7 left, 8 to 11 right. His
// height changes by the old speed and the speed then gains 8, so the first call adds 10 to y and
// leaves vy at 18. A rush in progress is dropped.
TEST_F(BossSwordsmanTest, KnockedOutHeSpinsAndFalls) {
  ActorRecord& boss = Swordsman();
  boss.state = 6;
  boss.vy = 10;
  w.bossRush[30] = 30;
  for (Integer c = 0; c < 12; ++c) {
    w.chaserClock = c;
    const Single y = boss.y, vy = boss.vy;
    EXPECT_EQ(PickActorFrameProc(w, 30), 8);
    EXPECT_EQ(bool(boss.facingLeft), (c / 4) % 2 != 0) << c;
    EXPECT_EQ(boss.y, y + vy);
    EXPECT_EQ(boss.vy, vy + 8);
    EXPECT_EQ(w.bossRush[30], 0);
  }
}

// Frame 6 is the crouch. On the floor it takes a running timer, a shaking stage and no walking
// speed together. In a drop it takes a vy above 50, the same limit that makes his landing pound.
TEST_F(BossSwordsmanTest, HeCrouchesWhileTheGroundShakesAndWhenDroppingFast) {
  const struct {
    const char* what;
    Single walkVx, vy, dy, dx;
    Integer timer, shake;
    bool crouches;
  } cases[] = {{"braced on a shaking floor", 0, 0, 0, 0, 5, 10, true},
               {"walking on a shaking floor", 32, 0, 0, 0, 5, 10, false},
               {"still floor", 0, 0, 0, 0, 5, 0, false},
               {"dropping fast", 32, 51, -500, 0, 0, 0, true},
               {"dropping slower", 32, 50, -500, 0, 0, 0, false},
               {"fast past the floor's end", 32, 51, 0, 2500, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ActorRecord& boss = Swordsman();
    boss.walkVx = c.walkVx;
    boss.vy = c.vy;
    boss.y += c.dy;
    // In the last row this puts him 2400 units past the floor's right end. He then counts as
    // dropping although his height is still that of the floor.
    boss.x = w.floorRight[1] - 100 + c.dx;
    boss.timer = c.timer;
    w.shakeTimer = c.shake;
    EXPECT_EQ(PickActorFrameProc(w, 30) == 6, c.crouches);
  }
}

TEST_F(BossSwordsmanTest, IdleHeWalksThroughFramesOneTwoThreeTwo) {
  ActorRecord& boss = Swordsman();
  boss.facingLeft = true;
  const Integer frames[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 1};
  for (Integer c = 0; c < 17; ++c) {
    w.chaserClock = c;
    // Any idle call may start a rush at random. Clearing the counter keeps the next call on the
    // idle path, so the 16-count walk cycle can be followed without a break.
    w.bossRush[30] = 0;
    EXPECT_EQ(PickActorFrameProc(w, 30), frames[c]) << c;
    EXPECT_EQ(boss.walkVx, -32);
    EXPECT_GE(w.bossRush[30], 0) << "no sword wave at 40 hit points";
  }
}

// The expected number comes from a copy of the generator kept in step with the real one. An idle
// call takes two draws, one for the rush and one for the wave, even at 40 hit points where no wave
// may follow. Leaving out the second draw would put the copy out of step after one frame.
TEST_F(BossSwordsmanTest, ARushStartsOneTimeInThirty) {
  Swordsman();
  int starts = 0;
  RandomGenerator draws = w.random;
  int expected = 0;
  for (int frame = 0; frame < 300; ++frame) {
    w.bossRush[30] = 0;
    PickActorFrameProc(w, 30);
    if (w.bossRush[30] == 1) ++starts;
    if (OneIn(draws, 30)) ++expected;
    draws.Next();  // the sword-wave draw
  }
  EXPECT_EQ(starts, expected);
  EXPECT_GT(starts, 0);
}

// The wave needs fewer than 40 hit points, so 39 throws and 40 does not. With the hero stunned no
// luck is involved: all 50 calls must set the counter to -1, the mark of a throw. Waves still in
// phase 3 hold back the next one.
TEST_F(BossSwordsmanTest, AWornDownSwordsmanAlwaysThrowsWhileTheHeroIsStunned) {
  const struct {
    Integer hitPoints;
    bool throws;
  } cases[] = {{40, false}, {39, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hitPoints);
    ActorRecord& boss = Swordsman(c.hitPoints);
    boss.x = w.floorRight[1] + 300;  // beyond the overhang: he stands
    w.heroState = kHeroStunned;
    for (int frame = 0; frame < 50; ++frame) {
      // Left at -1, the next call would release the waves instead of deciding afresh.
      w.bossRush[30] = 0;
      EXPECT_EQ(PickActorFrameProc(w, 30), 0);
      EXPECT_EQ(w.bossRush[30] == -1, c.throws);
    }
    // Not while a wave of his is still in flight.
    w.enemyShots[0][30].phase = 3;
    w.enemyShots[1][30].phase = 3;
    w.bossRush[30] = 0;
    PickActorFrameProc(w, 30);
    EXPECT_EQ(w.bossRush[30], 0);
    w.enemyShots[0][30] = w.enemyShots[1][30] = ShotRecord{};
  }
}

// A counter of -1 sends off two shots of kind 7 on the same call, 160 units ahead of him. The
// upper one starts 500 higher and climbs at 100, the lower one sinks at 100. He stays in frame 18
// until both have run out.
TEST_F(BossSwordsmanTest, TheSwordWavesLeaveUpAndDown) {
  ActorRecord& boss = Swordsman(20);
  boss.facingLeft = true;
  w.bossRush[30] = -1;
  EXPECT_EQ(PickActorFrameProc(w, 30), 18);
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const ShotRecord& shot = w.enemyShots[n][30];
    EXPECT_EQ(shot.kind, 7);
    EXPECT_EQ(shot.phase, 1);
    EXPECT_EQ(shot.x, 4000 - 160);
    EXPECT_EQ(shot.y, n == 0 ? boss.y - 500 : boss.y);
    EXPECT_EQ(shot.vx, -192);
    EXPECT_EQ(shot.vy, n == 0 ? -100 : 100);
    EXPECT_EQ(shot.floorLeft, -1);
  }
  EXPECT_EQ(w.bossRush[30], -1) << "he holds the throw while they fly";
  // Phases 24 and 25 both count as run out, so the throw ends although the two shots are not in
  // the same phase.
  w.enemyShots[0][30].phase = 24;
  w.enemyShots[1][30].phase = 25;
  EXPECT_EQ(PickActorFrameProc(w, 30), 18);
  EXPECT_EQ(w.bossRush[30], 0);

  // Over a dying hero the waves vanish at once.
  w.enemyShots[0][30] = w.enemyShots[1][30] = ShotRecord{};
  w.heroState = kHeroDying;
  w.bossRush[30] = -1;
  PickActorFrameProc(w, 30);
  EXPECT_EQ(w.enemyShots[0][30].phase, 25);
  EXPECT_EQ(w.bossRush[30], 0);
}

// The counter goes up by one a call and chooses the stage of the rush, while the clock picks the
// picture within it. From 1 to 19 he winds up on the ground, from 20 to 69 he charges with motion
// 3, and from 70 he recovers at motion 1 until 90 returns to 0. The sounds hang on certain counts,
// so the rows between expect silence.
TEST_F(BossSwordsmanTest, TheRushCounterRunsWindUpChargeAndRecovery) {
  const struct {
    Integer rush, clock;
    Integer frame, rushAfter, motion;
    const char* sound;  // "" none
  } cases[] = {{1, 8, 1, 2, 1, "SWORD"},
               {5, 3, 2, 6, 1, ""},
               {19, 6, 3, 20, 1, ""},
               {20, 6, 12, 21, 3, ""},
               {40, 8, 9, 41, 3, "SWORD_ROLL"},
               {69, 2, 10, 70, 3, ""},
               {70, 4, 14, 71, 1, ""},
               {89, 0, 13, 90, 1, ""},
               {90, 5, 0, 0, 1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rush " << c.rush << " clock " << c.clock);
    ActorRecord& boss = Swordsman();
    boss.walkVx = -32;
    w.bossRush[30] = c.rush;
    w.chaserClock = c.clock;
    Take();
    EXPECT_EQ(PickActorFrameProc(w, 30), c.frame);
    EXPECT_EQ(w.bossRush[30], c.rushAfter);
    EXPECT_EQ(boss.motion, c.motion);
    EXPECT_EQ(Take(), std::string(c.sound).empty() ? Sounds{} : Sounds{c.sound});
    if (c.rush < 20) {
      EXPECT_TRUE(boss.facingLeft) << "winding up he faces his walk";
    }
  }
}

// Near a wall a kick raises his speed to 40 upward but does not slow a faster climb: 20 becomes
// -40, while -60 stays. His facing matters too: at 6700 he kicks off when facing left, and facing
// right he goes on falling in frame 5.
TEST_F(BossSwordsmanTest, InTheAirHeJumpsFallsAndKicksOffTheWalls) {
  const struct {
    const char* what;
    bool facingLeft;
    Single walkVx, x, vy;
    Integer frame;
    Single vyAfter;
  } cases[] = {{"rising", true, -32, 4000, -30, 4, -30},
               {"falling", true, -32, 4000, 20, 5, 20},
               {"at the right wall", true, -32, 6700, 20, 15, -40},
               {"at the left wall", false, 32, 900, -60, 15, -60},
               {"facing away from the wall", false, 32, 6700, 20, 5, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ActorRecord& boss = Swordsman();
    boss.y -= 600;
    boss.motion = 3;
    boss.facingLeft = c.facingLeft;
    boss.walkVx = c.walkVx;
    boss.x = c.x;
    boss.vy = c.vy;
    EXPECT_EQ(PickActorFrameProc(w, 30), c.frame);
    EXPECT_EQ(boss.vy, c.vyAfter);
  }
  // A rush broken off in the air is over, a charge goes on.
  for (const Integer rush : {5, 20, 70, 75}) {
    ActorRecord& boss = Swordsman();
    boss.y -= 600;
    boss.motion = 3;
    boss.vy = -5;
    w.bossRush[30] = rush;
    PickActorFrameProc(w, 30);
    EXPECT_EQ(w.bossRush[30], (rush >= 20 && rush <= 70) ? rush : 0) << rush;
  }
}

// His frame is chosen inside the drawing pass, which also moves the rush on: one draw takes the
// counter from 5 to 6. Drawing twice would therefore advance him twice. With either panel shown,
// both the picture and the counter must stand still.
TEST_F(BossSwordsmanTest, DrawingPicksHisFrameExceptWhileAPanelIsShown) {
  ActorRecord& boss = Swordsman();
  w.scrollY = 3000;
  w.bossRush[30] = 5;
  w.chaserClock = 1;
  DrawActorsProc(w, true);
  EXPECT_EQ(boss.sprite, 2);
  EXPECT_EQ(w.bossRush[30], 6);
  w.frameConfigVisible = true;
  w.chaserClock = 2;
  DrawActorsProc(w, true);
  EXPECT_EQ(boss.sprite, 2);
  EXPECT_EQ(w.bossRush[30], 6);
  w.frameConfigVisible = false;
  w.frameCheatVisible = true;
  DrawActorsProc(w, true);
  EXPECT_EQ(w.bossRush[30], 6);
}

// A dying hero still in view leaves the swordsman in his standing frame 0; past the bottom edge he
// gets frame 16. In the air over a dying hero, frame 17 needs him to rise with no sideways speed,
// and an airVx of 16 brings back the usual frame 4.
TEST_F(BossSwordsmanTest, HeGloatsOverAHeroWhoHasFallenOffTheScreen) {
  ActorRecord& boss = Swordsman();
  boss.x = w.floorRight[1] + 300;
  boss.walkVx = 0;
  w.scrollY = 0;
  w.heroState = kHeroDying;
  w.heroY = w.screenHeight;  // below the bottom edge
  DrawActorsProc(w, true);
  EXPECT_EQ(boss.sprite, 16);
  w.heroY = 0;
  DrawActorsProc(w, true);
  EXPECT_EQ(boss.sprite, 0);
  // Rising on the spot over a dying hero: frame 17 instead of 4.
  boss.y -= 600;
  boss.motion = 3;
  boss.vy = -10;
  boss.airVx = 0;
  DrawActorsProc(w, true);
  EXPECT_EQ(boss.sprite, 17);
  boss.airVx = 16;
  DrawActorsProc(w, true);
  EXPECT_EQ(boss.sprite, 4);
}

// ---------------------------------------------------------------- arms

class ArmTest : public CollisionFixture {
 protected:
  // The hero stands two floors above the boss, so an idle arm finds no target and tests place him
  // in its way on purpose. boss points to slot 30 itself, so it stays valid when a test puts
  // another boss there, but the record is then new.
  void SetUp() override {
    CollisionFixture::SetUp();
    Kelmodo(1);
    w.scrollY = 3000;
    w.heroX = 100;
    w.heroY = w.heroFloorY = w.floorY[2];  // out of reach
    boss = &PutBoss(30, 0, 3000, 80);
    boss->facingLeft = false;
    for (int k = 0; k < 6; ++k) {
      for (int a = 0; a < 2; ++a) w.armAngle[k][a][30] = 360;
    }
  }
  // Angles at which the arm of a state comes to the same place at every
  // move (idle: two degrees above its sway limit, so it turns without
  // drawing its one-in-a-hundred chance).
  void Hold(Integer state, int arm = 0) {
    // BossArmsProc changes the state, the angles and the timer, so this must be called again
    // before every move that is to repeat the last. A timer of 30 is far from the count of 10 at
    // which a raise, a drawing back or a thrust goes on to its next state.
    w.armState[arm][30] = state;
    const Single held[5][5] = {{302, 302, 302, 360, 350},
                               {350, 350, 350, 360, 350},
                               {350, 350, 350, 350, 350},
                               {300, 200, 360, 360, 360},
                               {300, 350, 360, 360, 360}};
    for (int k = 0; k < 5; ++k) w.armAngle[k][arm][30] = held[state][k];
    boss->timer = 30;
  }
  // The idle arm at the bottom of its sway.
  void Bottom() {
    // Takes the timer and the lower segments from Hold and then lowers the three upper ones to
    // 270, the point at which an idle arm may decide to raise or swing.
    Hold(0);
    for (int k = 0; k < 3; ++k) w.armAngle[k][0][30] = 270;
  }
  // The end of a segment after one move of the held arm.
  PointRecord Segment(int k, int arm = 0) {
    // This makes a real move with its effects on targets, state and angles. The point is returned
    // as a copy, so later moves do not alter it. In these records x and y are the segment's start,
    // and prevX and prevY its far end.
    BossArmsProc(w, 30, Integer(arm));
    return w.armPoints[k][arm][30];
  }
  ActorRecord* boss = nullptr;
};

// Around the end at 2000 the box spans 160 to either side, limits included: 2160 hits and 2161
// does not. In height it runs from 40 above the line to 280 below. Toward the start the hits end
// at 1040, so the start at 1000 has no box. The scroll position must make no difference.
TEST_F(ArmTest, HitBoxesSampleTheSegmentFromItsEndTowardItsStart) {
  w.armPoints[3][0][30] = PointRecord{1000, 1000, 2000, 1000};
  const struct {
    Single x, y;
    bool hits;
  } cases[] = {{2160, 1280, true},  {2161, 1000, false}, {1840, 960, true},   {1500, 959, false},
               {1500, 1281, false}, {1040, 1100, true},  {1039, 1100, false}, {1000, 1000, false}};
  for (const Single scroll : {0.0f, 1234.0f}) {
    w.scrollX = scroll;
    w.scrollY = -scroll;
    for (const auto& c : cases) {
      EXPECT_EQ(bool(ArmHitTestProc(w, 30, 0, 3, c.x, c.y)), c.hits) << c.x << ", " << c.y << " scroll " << scroll;
    }
  }
}

// The hit test itself paints its boxes while showFps is on, red for arm 0 and blue for arm 1.
// Pixels are read at units / 15. A height of 1600 lies inside the box, which runs from 1460 to
// 1780, and 1400 lies above it.
TEST_F(ArmTest, WithTheFpsReadOutTheTestedBoxesAreShown) {
  SetBackColourProc(w, Rgb(1, 2, 3));
  w.scrollX = 0;
  w.scrollY = 0;
  w.showFps = true;
  const Single y = -w.groundY + 1500;  // 1500 units down the screen
  w.armPoints[3][0][30] = PointRecord{1000, y, 3000, y};
  w.armPoints[3][1][30] = PointRecord{4000, y, 6000, y};
  ArmHitTestProc(w, 30, 0, 3, 0, 0);
  ArmHitTestProc(w, 30, 1, 3, 0, 0);
  const auto at = [&](Single ux, Single uy) { return w.screen.back.At(int(ux / 15), int(uy / 15)); };
  EXPECT_EQ(at(3000, 1600), Rgb(255, 0, 0));
  EXPECT_EQ(at(1400, 1600), Rgb(255, 0, 0));
  EXPECT_EQ(at(1000, 1600), Rgb(1, 2, 3)) << "the start is not sampled";
  EXPECT_EQ(at(6000, 1600), Rgb(0, 0, 255));
  EXPECT_EQ(at(3000, 1400), Rgb(1, 2, 3));
}

// Level 2 has the first three lengths of level 1 divided by 1.5: 12, 15 and 2 become 8, 10 and
// 1.33. Lengths and points are zeroed first so that a level without arms cannot pass or fail on
// values from the row before.
TEST_F(ArmTest, OnlyBossesOfLevelsOneToThreeHaveArms) {
  const struct {
    Integer level;
    bool arms;
    Single lengths[5];
  } cases[] = {{0, false, {}},
               {1, true, {12, 15, 2, 24, 8}},
               {2, true, {8, 10, 2 / 1.5f, 24, 4}},
               {3, true, {12, 15, 2, 24, 4}},
               {4, false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    w.kelmodoLevel = c.level;
    for (int k = 0; k < 6; ++k) w.armLength[k][0][30] = 0;
    w.armPoints[0][0][30] = PointRecord{};
    BossArmsProc(w, 30, 0);
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(w.armLength[k][0][30], c.arms ? c.lengths[k] : 0) << k;
    EXPECT_EQ(w.armPoints[0][0][30].x != 0, c.arms);
  }
}

// Angles add up along the chain, so a segment's direction depends on those before it, and a
// segment starts where the last one ended. A length of 12 is 12 x 30 = 360 units. For arm 0 the
// first direction is 70 - 358 = -288 degrees; arm 1 starts from 10 with 90 added.
TEST_F(ArmTest, SegmentsChainFromTheShoulderAndTheSecondArmIsTurnedAQuarter) {
  Kelmodo(3);
  boss->facingLeft = true;
  BossArmsProc(w, 30, 0);
  BossArmsProc(w, 30, 1);
  // Idle from 360 the upper segments sway down by 2 degrees; the blade hangs at 360.
  const double rad = w.degToRad;
  for (int arm = 0; arm < 2; ++arm) {
    SCOPED_TRACE(arm);
    const Single base = arm == 0 ? 70 : 10;
    const Single q = 90.0f * arm;
    const Single h = arm == 0 ? 240 : -320;
    const PointRecord& upper = w.armPoints[0][arm][30];
    EXPECT_EQ(upper.x, 3000 - h);
    EXPECT_EQ(upper.y, boss->y - 1200);
    const double d0 = base - 358 + q;
    EXPECT_NEAR(upper.prevX, upper.x + std::cos(d0 * rad) * 12 * 30, 0.01);
    EXPECT_NEAR(upper.prevY, upper.y + std::sin(d0 * rad) * 12 * 30, 0.01);
    for (int k = 1; k < 5; ++k) {
      EXPECT_EQ(w.armPoints[k][arm][30].x, w.armPoints[k - 1][arm][30].prevX);
      EXPECT_EQ(w.armPoints[k][arm][30].y, w.armPoints[k - 1][arm][30].prevY);
    }
    // The cross-guard spans the blade's base 50 degrees to either side.
    const double dEnd = base - 3 * 358 - 360 - 360 + q;
    const PointRecord& blade = w.armPoints[3][arm][30];
    const PointRecord& guard = w.armPoints[5][arm][30];
    EXPECT_NEAR(guard.prevX, blade.x + 120 * std::cos((dEnd + 50) * rad), 0.01);
    EXPECT_NEAR(guard.x, blade.x + 120 * std::cos((dEnd - 50) * rad), 0.01);
    EXPECT_NEAR(guard.y, blade.y + 120 * std::sin((dEnd - 50) * rad), 0.01);
  }
}

// The rule compares floors and not positions: heroFloorY is set to the boss's floor while his body
// is still two floors up, and the arm swings all the same. The timer keeps its 30.
TEST_F(ArmTest, AnIdleArmStrikesAStunnedHeroOnItsFloorAtOnce) {
  Bottom();
  w.heroState = kHeroStunned;
  w.heroFloorY = boss->floorY;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armState[0][30], 2);
  EXPECT_EQ(boss->timer, 30);
}

// Bottom is called every frame to give the arm its choice again. Three segments at about one in a
// hundred make some 90 starts in 3000 frames, so the limit of 300 is wide enough for chance and
// still catches a rate that is far too high.
TEST_F(ArmTest, AnIdleArmStartsToRaiseOrSwingNowAndThen) {
  int raised = 0, swung = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    Bottom();
    BossArmsProc(w, 30, 0);
    raised += w.armState[0][30] == 1;
    swung += w.armState[0][30] == 2;
  }
  // About one chance in a hundred for each of the three upper segments.
  EXPECT_GT(raised, 0);
  EXPECT_GT(swung, 0);
  EXPECT_LT(raised + swung, 300);
  Hold(0);
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armAngle[0][0][30], 300) << "above its limit it sways down";
}

// A timer of 9 is below the count of 10, so the next move ends the raise: the arm goes back to
// state 0 and the timer is set to 10.
TEST_F(ArmTest, RaisingTurnsEightDegreesAFrameThenRests) {
  Hold(1);
  for (int k = 0; k < 3; ++k) w.armAngle[k][0][30] = 300;
  BossArmsProc(w, 30, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(w.armAngle[k][0][30], 308) << k;
  Hold(1);
  boss->timer = 9;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armState[0][30], 0);
  EXPECT_EQ(boss->timer, 10);
}

// The turn grows by 15 degrees per segment: 0, 15 and 30. The second move would bring the wrist
// from 330 to 360, which is refused at 80 hit points. At 39 it is allowed, wraps to 0 and sounds
// the roll.
TEST_F(ArmTest, SwingingTurnsFurtherDownTheArmAndAWeakenedWristRollsOver) {
  Hold(2);
  for (int k = 0; k < 3; ++k) w.armAngle[k][0][30] = 300;
  Take();
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armAngle[0][0][30], 300);
  EXPECT_EQ(w.armAngle[1][0][30], 315);
  EXPECT_EQ(w.armAngle[2][0][30], 330);
  EXPECT_EQ(w.armAngle[3][0][30], 350);
  // Only below half his hit points may the wrist pass 360.
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armAngle[2][0][30], 330);
  EXPECT_TRUE(Take().empty());
  boss->hitPoints = 39;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armAngle[2][0][30], 0);
  EXPECT_EQ(Take(), Sounds{"SWORD_ROLL"});
}

// Two steps of 10 a frame draw the arm back, opening segment 0 from 300 to 320 and closing segment
// 1 from 350 to 330. The thrust undoes this with two steps of 20 in the opposite directions, and
// it carries the boss along the way he faces.
TEST_F(ArmTest, DrawingBackAndThrustingMoveTheUpperArmTwicePerFrame) {
  Hold(3);
  w.armAngle[1][0][30] = 350;
  w.armAngle[2][0][30] = 300;
  boss->walkFrame = 1;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armAngle[0][0][30], 320);
  EXPECT_EQ(w.armAngle[1][0][30], 330);
  EXPECT_EQ(w.armAngle[2][0][30], 330);
  EXPECT_EQ(boss->walkFrame, 0);

  Hold(4);
  w.armAngle[1][0][30] = 200;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armAngle[0][0][30], 260);
  EXPECT_EQ(w.armAngle[1][0][30], 240);
  EXPECT_EQ(boss->x, 3128) << "a thrust carries the boss 128 units a frame";
  EXPECT_EQ(boss->walkFrame, 1);
}

// State 4 follows state 3 when the timer has run below 10. With the other arm already in state 4
// this one stays drawn back, so the two do not thrust together.
TEST_F(ArmTest, DrawnBackTheArmThrustsUnlessTheOtherArmIsThrusting) {
  Hold(3);
  boss->timer = 9;
  Take();
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armState[0][30], 4);
  EXPECT_EQ(boss->timer, 10);
  EXPECT_EQ(Take(), Sounds{"NIN_SWORD"});

  Hold(3);
  boss->timer = 9;
  w.armState[1][30] = 4;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armState[0][30], 3);
}

// Level 3 is used because its bosses move two arms. The timer drops by 2 a move, from 12 to 10,
// and the other arm turns 2 x 10 degrees, from 270 to 250. On the next move the wait is over: this
// arm swings and the other one goes to state 3.
TEST_F(ArmTest, AFinishedThrustWaitsThenSwingsAndDrawsTheOtherArmBack) {
  Kelmodo(3);
  Hold(4);
  Hold(2, 1);
  w.armAngle[1][1][30] = 270;
  boss->timer = 12;
  // One count, and one turn of the other arm, for each of the two upper segments.
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armState[0][30], 4);
  EXPECT_EQ(boss->timer, 10);
  EXPECT_EQ(w.armAngle[1][1][30], 250);
  EXPECT_EQ(w.armState[1][30], 2);
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.armState[1][30], 3);
  EXPECT_EQ(w.armState[0][30], 2);
  EXPECT_EQ(boss->timer, 10);
}

// The first move finds where the segment's end will lie, and after Hold is repeated the second
// move strikes there. A raise or a thrust defeats and keeps its state. An idle or swinging arm
// stuns and falls back to state 0, and an arm being drawn back stuns and stays in state 3.
TEST_F(ArmTest, StruckActorsAreFlungAwayByARaiseOrThrustElseStunned) {
  const struct {
    Integer state;
    bool defeated;
    Integer stateAfter;
  } cases[] = {{1, true, 1}, {4, true, 4}, {0, false, 0}, {2, false, 0}, {3, false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Hold(c.state);
    const PointRecord end = Segment(0);
    Hold(c.state);
    ActorRecord& a = Put(12, 1, 0, end.prevX);
    a.y = end.prevY + 100;
    const Long score = w.score;
    Take();
    BossArmsProc(w, 30, 0);
    if (c.defeated) {
      EXPECT_EQ(a.state, 6);
      EXPECT_EQ(a.vy, -40);
      EXPECT_EQ(a.airVx, 128);
      EXPECT_EQ(w.score, score) << "no score";
    } else {
      EXPECT_EQ(a.state, 8);
      EXPECT_EQ(a.timer, 25);
      // Each segment that meets it knocks it a further 240 along.
      EXPECT_GE(a.x, end.prevX + 240);
      // More than one segment can meet the actor in a single move, so the number of knocks is left
      // open and the way it has gone is checked to be a whole multiple of 240.
      const double steps = (a.x - end.prevX) / 240.0;
      EXPECT_NEAR(steps, std::round(steps), 1e-3);
      const Sounds heard = Take();
      EXPECT_FALSE(heard.empty());
      EXPECT_EQ(std::count(heard.begin(), heard.end(), "NIN_STUN"), std::ssize(heard));
    }
    EXPECT_EQ(w.armState[0][30], c.stateAfter);
    a = ActorRecord{};
  }
  // Other bosses are not struck.
  Hold(1);
  const PointRecord end = Segment(0);
  ActorRecord& other = PutBoss(12, 0, end.prevX);
  other.y = end.prevY + 100;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(other.state, 2);
}

// Death needs three things together: a hero already stunned, a raised arm and the collision switch
// on. He is then not pushed, and the arm stays raised. In the other rows, the parry included, he
// is pushed 240 and the arm drops to state 0.
TEST_F(ArmTest, TheBladeStunsKillsOrIsParriedByTheHero) {
  const struct {
    const char* what;
    Integer armState;
    HeroState heroState;
    HeroPose heroPose;
    bool guardLeft, collisions;
    HeroState heroAfter;
    Single push;
    Integer armAfter;
    const char* sound;
  } cases[] = {
      {"struck while swinging", 2, kHeroStanding, kHeroNormalPose, false, true, kHeroStunned, 240, 0, "NIN_STUN"},
      {"struck while raised", 1, kHeroStanding, kHeroNormalPose, false, true, kHeroStunned, 240, 0, "NIN_STUN"},
      {"guard toward the boss", 1, kHeroStanding, kHeroGuardPose, true, true, kHeroStanding, 240, 0, "NIN_KIN"},
      {"guard away from it", 2, kHeroStanding, kHeroGuardPose, false, true, kHeroStunned, 240, 0, "NIN_STUN"},
      {"stunned, by a raised arm", 1, kHeroStunned, kHeroNormalPose, false, true, kHeroDying, 0, 1, "NIN_OUT"},
      {"stunned, collisions off", 1, kHeroStunned, kHeroNormalPose, false, false, kHeroStunned, 240, 0, "NIN_STUN"},
      {"stunned, by a swing", 2, kHeroStunned, kHeroNormalPose, false, true, kHeroStunned, 240, 0, "NIN_STUN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hold(c.armState);
    const PointRecord blade = Segment(3);
    Hold(c.armState);
    w.heroX = blade.prevX;
    w.heroY = blade.prevY + 100;
    // His floor is kept apart from the boss's so that the rule for a stunned hero on the same
    // floor plays no part, and just the blade's touch counts.
    w.heroFloorY = w.floorY[2];  // not the boss's floor
    w.heroState = c.heroState;
    w.heroPose = c.heroPose;
    w.guardFacingLeft = c.guardLeft;
    w.layerSwitch[4] = c.collisions;
    Take();
    BossArmsProc(w, 30, 0);
    EXPECT_EQ(w.heroState, c.heroAfter);
    EXPECT_EQ(w.heroX, blade.prevX + c.push);
    EXPECT_EQ(w.armState[0][30], c.armAfter);
    EXPECT_EQ(Take(), Sounds{c.sound});
    if (c.heroAfter == 8) {
      EXPECT_EQ(w.heroTimer, 25);
    }
  }
}

// Being struck in a seat takes the seat's height off his position: 600 on the frog and 360 in the
// car. In both halves he ends at prevY + 100. The placing adds that height first because the touch
// is tested at his raised line.
TEST_F(ArmTest, TheBladeKnocksTheHeroOffHisFrogOrOutOfTheCar) {
  Hold(2);
  const PointRecord blade = Segment(3);
  Hold(2);
  w.heroX = blade.prevX;
  w.heroY = blade.prevY + 100 + 600;  // his top line is 600 up on the frog
  w.frogPose = 1;
  w.riddenFrog = 35;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.riddenFrog, -1);
  EXPECT_EQ(w.heroY, blade.prevY + 100);
  EXPECT_EQ(w.heroState, kHeroStunned);

  Hold(2);
  w.heroState = kHeroStanding;
  w.heroX = blade.prevX;
  w.heroY = blade.prevY + 100 + 360;  // 360 up in the car
  w.carState = 1;
  w.carRideTimer = 50;
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.carState, -1);
  EXPECT_EQ(w.carRideTimer, 0);
  EXPECT_EQ(w.heroY, blade.prevY + 100);
}

// Phases 1 to 23 are weapons in flight and jump to 24 on touching the arm. An empty slot, phase 0,
// and one already at 24 are left as they are and make no sound, which is why two clinks are
// expected for four slots. The boss takes no damage from them.
TEST_F(ArmTest, ThrownWeaponsThatTouchTheArmVanish) {
  Hold(2);
  const PointRecord end = Segment(1);
  Hold(2);
  const Integer phases[] = {0, 1, 23, 24};
  for (int i = 0; i < 4; ++i) {
    w.heroShots[i].phase = phases[i];
    w.heroShots[i].x = end.prevX;
    w.heroShots[i].y = end.prevY + 100;
  }
  Take();
  BossArmsProc(w, 30, 0);
  EXPECT_EQ(w.heroShots[0].phase, 0);
  EXPECT_EQ(w.heroShots[1].phase, 24);
  EXPECT_EQ(w.heroShots[2].phase, 24);
  EXPECT_EQ(w.heroShots[3].phase, 24);
  EXPECT_EQ(Take(), (Sounds{"NIN_KIN", "NIN_KIN"}));
  EXPECT_EQ(boss->hitPoints, 80);
}

// A swing would turn segment 1 from 300 to 315. In all three cases the angle and the stored points
// must stay as they were, and the arm is still painted, as the pixels differing from the cleared
// background show.
TEST_F(ArmTest, AKnockedOutBossOrAnOpenPanelHoldsTheArmStillButItIsDrawn) {
  Hold(2);
  const PointRecord before = Segment(1);
  SetBackColourProc(w, Rgb(1, 2, 3));
  for (const int which : {0, 1, 2}) {
    SCOPED_TRACE(which);
    Hold(2);
    boss->state = which == 0 ? 6 : 2;
    w.frameConfigVisible = which == 1;
    w.frameCheatVisible = which == 2;
    w.armAngle[1][0][30] = 300;
    ClearBackBufferProc(w);
    BossArmsProc(w, 30, 0);
    EXPECT_EQ(w.armAngle[1][0][30], 300);
    EXPECT_EQ(w.armPoints[1][0][30].prevX, before.prevX);
    const auto& px = w.screen.back.pixels;
    EXPECT_NE(std::count_if(px.begin(), px.end(), [](uint32_t p) { return p != Rgb(1, 2, 3); }), 0);
  }
}

// BossArmsProc fills in the lengths when it moves an arm, so a length that is no longer 0 shows
// that the drawing pass moved it. Levels 1 and 2 move one arm, level 3 both, and the other two
// levels none.
TEST_F(ArmTest, BossDrawingMovesTheArmsOfLevelsOneToThree) {
  const struct {
    Integer level;
    bool arm0, arm1;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, true, true}, {4, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    w.kelmodoLevel = c.level;
    for (int a = 0; a < 2; ++a) w.armLength[0][a][30] = 0;
    DrawActorsProc(w, true);
    EXPECT_EQ(w.armLength[0][0][30] != 0, c.arm0);
    EXPECT_EQ(w.armLength[0][1][30] != 0, c.arm1);
  }
}

}  // namespace
