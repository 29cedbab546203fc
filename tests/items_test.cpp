// Items and pickups, the auto-mode pilot, the attract demo's start and the
// ending after the final boss.
#include "player/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "core/scene_setup.h"
#include "core/scoring.h"
#include "core/title_screen.h"
#include "driver_fixture.h"
#include "platform/virtual_keys.h"
#include "player/auto_pilot.h"
#include "player/hero_motion.h"
#include "render/stage_backgrounds.h"
#include "test_world.h"

namespace {

using Lines = std::vector<std::string>;

// A scene in play with no actors and no items: the hero stands on floor 0
// of the first tower, the camera low.
void EmptySceneProc(World& w, Integer scene = 1) {
  StartGameProc(w, false);
  // One less than the scene asked for, because SetupSceneProc moves on to the next:
  // FinalBossGoneProc likewise sets 19 to play scene 20.
  w.sceneNo = static_cast<Integer>(scene - 1);
  SetupSceneProc(w);
  w.sceneCardTimer = 160;
  w.gameRunning = true;
  // Cleared after SetupSceneProc, so nothing it placed is left over. A drop slot is empty at -1,
  // not at 0, since 0 is a weapon item.
  for (ActorRecord& a : w.entities) a = ActorRecord{};
  for (Integer& kind : w.dropKind) kind = -1;
  w.heroX = 3000;
  w.heroY = w.heroFloorY = w.floorY[0];
  w.scrollX = 0;
  w.scrollY = 3000;
}

// Puts a walking actor on floor f of the tower.
void PlaceActor(World& w, int slot, Single x, int f, Integer kind = 1) {
  ActorRecord& a = w.entities[slot];
  a.kind = kind;
  // The walking state. PickTargetProc passes over state 6, which the knocked-out test writes over
  // this.
  a.state = 2;
  a.x = x;
  a.floorY = w.floorY[f];
  // One unit above the floor, as y grows downward.
  a.y = a.floorY - 1;
  a.floorLeft = w.floorLeft[f];
  a.floorRight = w.floorRight[f];
}

enum class Mount { OnFoot, Car, Frog };

// Sets just the fields that tell the pickup window what the hero rides. On foot changes nothing,
// so the world must be fresh from EmptySceneProc.
void MountHero(World& w, Mount mount) {
  if (mount == Mount::Car) w.carState = 1;
  if (mount == Mount::Frog) {
    w.frogPose = 1;
    w.riddenFrog = 35;
  }
}

// Keeps the names of the sounds played, in order, and drops other log entries. The lambda holds
// log by reference, so the vector must stay alive while frames run.
Lines* RecordSounds(TestWorld& t, Lines& log) {
  LoadSoundBankProc(*t);
  t.platform->SetLog([&log](int64_t, std::string_view what, std::string_view detail) {
    if (what == "sound") log.emplace_back(detail);
  });
  return &log;
}

// For the ending, where other sounds and texts may come in between; the pickup tests compare the
// whole log instead.
bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// ---------------------------------------------------------------- items

TEST(ItemTest, TheJewelAppearsAtTheThousandthFrameAndFallsFortyAFrame) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  // Two frames short of the jewel, to see both sides of the limit: the first call gives 999, the
  // second gives 1000 and places the jewel, and the third is the first to move it.
  w.stageTimer = 998;
  ItemsProc(w);
  EXPECT_EQ(w.stageTimer, 999);
  ItemsProc(w);
  ASSERT_EQ(w.stageTimer, 1000);
  EXPECT_EQ(w.jewelY, -14000);
  // The x is drawn at random, so just its range can be checked: 240 units are kept free at either
  // side.
  EXPECT_GE(w.jewelX, 240);
  EXPECT_LT(w.jewelX, w.screenWidth - 240);
  ItemsProc(w);
  EXPECT_EQ(w.jewelY, -13960);
}

// A jewel that falls past the bottom sets the clock back to 999 and its height to the top, so the
// next frame reaches 1000 again and draws a new x. The test collects the x of each such frame.
TEST(ItemTest, AnUncaughtJewelComesAgainAtOnceFromTheTop) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  // The jewel lands left of screenWidth - 240, so it stays more than 2240 units away, while a
  // catch needs less than 240.
  w.heroX = w.screenWidth + 2000;  // never under it
  w.stageTimer = 999;
  std::vector<Single> places;
  for (int frame = 0; frame < 1200; ++frame) {
    ItemsProc(w);
    // A catch would set the clock to -1, so a value below 999 would show one.
    ASSERT_GE(w.stageTimer, 999) << "the jewel keeps coming until caught";
    if (w.stageTimer == 1000) places.push_back(w.jewelX);
    if (w.stageTimer == 999) {
      EXPECT_EQ(w.jewelY, -14000);
    }
  }
  // Each fall takes (14000 + screen height) / 40 frames: two full ones here.
  ASSERT_GE(places.size(), 2u);
  EXPECT_NE(places[0], places[1]) << "a new x each time";
}

// The cases stand one unit to either side of each edge. On foot the window ends at 240 in each
// direction. A mount raises the upper edge, by 360 to 600 in the car and by 600 to 840 on a frog,
// while a frog rider still catches at the feet, 239 below.
TEST(ItemTest, TheJewelIsCaughtOnlyInsideTheLiftedWindow) {
  // dy is the jewel's height against the hero's feet once it has fallen.
  const struct {
    const char* name;
    Mount mount;
    Single dx, dy;
    bool caught;
  } cases[] = {
      {"on foot, above the head", Mount::OnFoot, 0, -239, true},
      {"on foot, too high", Mount::OnFoot, 0, -240, false},
      {"on foot, at the feet", Mount::OnFoot, 0, 239, true},
      {"on foot, below the feet", Mount::OnFoot, 0, 240, false},
      {"on foot, to the side", Mount::OnFoot, 239, 0, true},
      {"on foot, too far aside", Mount::OnFoot, -240, 0, false},
      {"in the car, lifted", Mount::Car, 0, -599, true},
      {"in the car, too high", Mount::Car, 0, -600, false},
      {"on a frog, lifted", Mount::Frog, 0, -839, true},
      {"on a frog, too high", Mount::Frog, 0, -840, false},
      {"on a frog, at the feet", Mount::Frog, 0, 239, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    World& w = *t;
    EmptySceneProc(w);
    MountHero(w, c.mount);
    w.stageTimer = 1500;
    // With one jewel in hand a catch makes two, which keeps the third jewel out of this test.
    w.jewels = 1;
    w.jewelX = w.heroX + c.dx;
    // ItemsProc lets the jewel fall 40 before it looks for a catch, so it starts 40 higher: for a
    // dy of -239 it is put at -279.
    w.jewelY = w.heroY + c.dy - 40;
    const Long score = w.score;
    ItemsProc(w);
    // A catch stops the clock at -1; a miss lets it count one frame on, from 1500 to 1501.
    EXPECT_EQ(w.stageTimer, c.caught ? -1 : 1501);
    EXPECT_EQ(w.jewels, c.caught ? 2 : 1);
    EXPECT_EQ(w.score - score, c.caught ? 100 : 0);
  }
}

// The other two rows each change one condition of the first: one jewel fewer, or an early scene.
// Either is enough to bring back the usual sound.
TEST(ItemTest, TheThirdJewelOfALateSceneRingsItsOwnSound) {
  const struct {
    Integer scene, jewelsBefore;
    const char* sound;
  } cases[] = {
      {12, 2, "DINGA_PLAYBALL"},
      {12, 1, "NIN_TAMAGET"},
      {5, 2, "NIN_TAMAGET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.jewelsBefore));
    TestWorld t;
    Lines log;
    RecordSounds(t, log);
    World& w = *t;
    EmptySceneProc(w);
    // Written after the setup of scene 1, so the scene number is all that differs between the
    // cases.
    w.sceneNo = c.scene;
    w.stageTimer = 1500;
    w.jewels = c.jewelsBefore;
    w.jewelX = w.heroX;
    w.jewelY = w.heroY - 40;
    ItemsProc(w);
    // Compares the whole log, so a second sound beside the expected one would fail too.
    EXPECT_EQ(log, Lines{c.sound});
  }
}

// Levels climb 0, 1, 2, 5, 8. An item steps the level of its own kind and puts that weapon in
// hand: with weapon 0 at 8, an item of kind 3 takes weapon 3 from 2 to 5 and leaves weapon 0 at 8.
TEST(ItemTest, WeaponItemsStepTheLevelOfTheirOwnKind) {
  const struct {
    Integer heldKind, heldLevel, itemKind, itemLevelBefore, itemLevelAfter;
    Long scoreGain;
  } cases[] = {
      {0, 1, 0, 1, 2, 0}, {0, 2, 0, 2, 5, 0},
      {0, 5, 0, 5, 8, 0}, {0, 8, 0, 8, 8, 10},  // at the top the item scores instead
      {0, 8, 3, 2, 5, 0},                       // another kind: switched to at its own next level
      {2, 1, 4, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.itemKind) + " from " + std::to_string(c.itemLevelBefore));
    TestWorld t;
    World& w = *t;
    EmptySceneProc(w);
    w.weaponKind = c.heldKind;
    w.weaponLevel[c.heldKind] = c.heldLevel;
    // When the item is of the held kind this writes the same entry again, so such rows must give
    // the same level twice.
    w.weaponLevel[c.itemKind] = c.itemLevelBefore;
    w.dropKind[7] = c.itemKind;
    w.dropX[7] = w.heroX + 100;
    w.dropY[7] = w.heroY - 1;
    const Long score = w.score;
    ItemsProc(w);
    EXPECT_EQ(w.dropKind[7], -1);
    EXPECT_EQ(w.weaponKind, c.itemKind);
    EXPECT_EQ(w.weaponLevel[c.itemKind], c.itemLevelAfter);
    if (c.itemKind != c.heldKind) {
      EXPECT_EQ(w.weaponLevel[c.heldKind], c.heldLevel);
    }
    EXPECT_EQ(w.score - score, c.scoreGain);
  }
}

// With no car the item starts one 480 units ahead, on the side the hero faces, moving the same
// way. With a ride under way nothing but the ride's timer is renewed.
TEST(ItemTest, TheCarItemStartsARideAheadOfTheHeroOrOnlyRenewsIt) {
  for (const bool facingLeft : {true, false}) {
    SCOPED_TRACE(facingLeft ? "facing left" : "facing right");
    TestWorld t;
    World& w = *t;
    EmptySceneProc(w);
    w.heroFacingLeft = facingLeft;
    w.dropKind[3] = 6;
    w.dropX[3] = w.heroX;
    w.dropY[3] = w.heroY;
    ItemsProc(w);
    // Not yet 1, the value MountHero uses for a hero who rides: the item brings the car but does
    // not seat him.
    EXPECT_EQ(w.carState, 0);
    EXPECT_EQ(w.carPhase, 2);
    EXPECT_EQ(w.carX, w.heroX + (facingLeft ? -480 : 480));
    EXPECT_EQ(w.carY, w.heroY - 1);
    EXPECT_EQ(w.carVx, facingLeft ? -32 : 32);
    EXPECT_EQ(bool(w.carFacingLeft), facingLeft);
    EXPECT_EQ(w.carRideTimer, 1030);
  }
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  w.carState = 1;
  // A mark: a newly started car would be placed beside the hero and overwrite it.
  w.carX = 1234;
  w.carRideTimer = 12;
  w.dropKind[3] = 6;
  w.dropX[3] = w.heroX;
  // On foot the window ends at 240, so this item is taken only because the car raises the edge to
  // 600.
  w.dropY[3] = w.heroY - 400;  // within the car's lifted window
  ItemsProc(w);
  EXPECT_EQ(w.dropKind[3], -1);
  EXPECT_EQ(w.carState, 1);
  EXPECT_EQ(w.carX, 1234);
  EXPECT_EQ(w.carRideTimer, 1030);
}

// Both items lie within reach, so a single ItemsProc call has to take the two of them, and the log
// must hold two sounds.
TEST(ItemTest, FireMagicSetsOffFromTheItemAndScrollsCount) {
  TestWorld t;
  Lines log;
  RecordSounds(t, log);
  World& w = *t;
  EmptySceneProc(w);
  MountHero(w, Mount::Car);
  w.heroFacingLeft = true;
  w.dropKind[5] = 5;
  w.dropX[5] = w.heroX - 200;
  w.dropY[5] = w.heroY - 100;
  w.dropKind[9] = 17;
  w.dropX[9] = w.heroX + 200;
  w.dropY[9] = w.heroY;
  const Long score = w.score;
  ItemsProc(w);
  EXPECT_EQ(w.fireMagic, 1);
  EXPECT_TRUE(w.fireFacingLeft);
  // The fire starts at the item's x, not at the hero's. Its height is the item's less 360, the
  // same lift that widens the car's window from 240 to 600.
  EXPECT_EQ(w.fireTrail[0][0].x, w.heroX - 200);
  EXPECT_EQ(w.fireTrail[0][0].y, w.heroY - 100 - 360) << "lifted like the hero";
  EXPECT_EQ(w.scrollsTaken, 1);
  EXPECT_EQ(w.score - score, 10);
  EXPECT_EQ(log, (Lines{"NIN_ITEMGET", "NIN_ITEMGET"}));
}

// Items share the jewel's edges of 240, 600 and 840, tried here 10 units to either side. An item
// does not fall before the check, so dy is used as it is, without the jewel's extra 40.
TEST(ItemTest, ItemsAreTakenOnlyInsideTheLiftedWindow) {
  const struct {
    Mount mount;
    Single dy;
    bool taken;
  } cases[] = {
      {Mount::OnFoot, -230, true}, {Mount::OnFoot, -250, false}, {Mount::Car, -590, true},
      {Mount::Car, -610, false},   {Mount::Frog, -830, true},    {Mount::Frog, 250, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    TestWorld t;
    World& w = *t;
    EmptySceneProc(w);
    MountHero(w, c.mount);
    w.dropKind[0] = 12;
    w.dropX[0] = w.heroX;
    w.dropY[0] = w.heroY + c.dy;
    ItemsProc(w);
    EXPECT_EQ(w.dropKind[0] == -1, c.taken);
  }
}

TEST(ItemTest, AnOpenPanelHoldsTheJewelClockButItStillShows) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  // 3800 units from the jewel, so no catch can change the clock or the picture.
  w.heroX = 200;
  w.stageTimer = 1300;
  w.jewelX = 4000;
  w.jewelY = 2000;
  w.frameCheatVisible = true;
  // A copy of the whole picture, needed because ItemsProc draws over the back buffer.
  const Surface before = w.screen.back;
  ItemsProc(w);
  EXPECT_EQ(w.stageTimer, 1300);
  EXPECT_EQ(w.jewelY, 2000);
  // The jewel's picture is on the back buffer at its screen place.
  const int px = RoundHalfEven((w.jewelX - w.scrollX) / 15),
            top = RoundHalfEven((w.jewelY - w.scrollY + w.groundY) / 15);
  // One changed pixel in the 32 by 32 box is enough. At 15 units to a pixel, x 4000 becomes 267,
  // and columns 251 to 282 are searched.
  bool drawn = false;
  for (int y = top; y < top + 32; ++y) {
    for (int x = px - 16; x < px + 16; ++x) drawn |= w.screen.back.At(x, y) != before.At(x, y);
  }
  EXPECT_TRUE(drawn);
}

// ---------------------------------------------------------------- pilot

TEST(PilotTest, TargetsAnActorOnItsOwnFloorFirstThenItemsOnTheWay) {
  // Each case: actors as (slot, x offset, floor), items as (slot, x offset, floor).
  struct Thing {
    int slot;
    Single dx;
    int floor;
  };
  // Actors and items share one range of target numbers, so the cases give them different slots to
  // show which was chosen. The tie lists slot 4 before slot 2, so the answer 2 comes from the slot
  // order and not from the order of placing.
  const struct {
    const char* name;
    std::vector<Thing> actors, items;
    Integer expected;
  } cases[] = {
      {"own floor beats a nearer one above", {{3, 3000, 0}, {5, 0, 1}}, {}, 3},
      {"the first slot wins a tie", {{4, 500, 0}, {2, -500, 0}}, {}, 2},
      {"nearest anywhere when none is on the floor", {{7, 0, 2}, {5, 0, 1}}, {}, 5},
      {"an item on the way beats an actor above", {{5, 0, 1}}, {{9, 500, 0}}, 9},
      {"an item farther than the actor does not", {{5, 0, 1}}, {{9, 3000, 2}}, 5},
      {"items are ignored next to an actor on the floor", {{5, 2000, 0}}, {{9, 0, 0}}, 5},
      {"no live actor: no target even with items", {}, {{9, 0, 0}}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    World& w = *t;
    EmptySceneProc(w);
    for (const Thing& a : c.actors) PlaceActor(w, a.slot, w.heroX + a.dx, a.floor);
    for (const Thing& item : c.items) {
      w.dropKind[item.slot] = 8;
      w.dropX[item.slot] = w.heroX + item.dx;
      // One unit above the floor, as PlaceActor does for actors.
      w.dropY[item.slot] = w.floorY[item.floor] - 1;
    }
    EXPECT_EQ(PickTargetProc(w), c.expected);
  }
}

TEST(PilotTest, KnockedOutAndFarAwayActorsAreNoTarget) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  PlaceActor(w, 1, w.heroX + 100, 0);
  // Nearer than the second actor will be, so nothing but its state rules it out.
  w.entities[1].state = 6;
  PlaceActor(w, 2, w.heroX, 0);
  // Height counts four times in the distance: 4 * 25000 = 100000 is just too far, while 4 * 24999
  // = 99996 is still a target.
  w.entities[2].y = w.heroY - 25000;  // 100000 away
  // Off the hero's floor, so the preference for his own floor plays no part.
  w.entities[2].floorY = w.heroY - 30000;
  EXPECT_EQ(PickTargetProc(w), -1);
  w.entities[2].y = w.heroY - 24999;
  EXPECT_EQ(PickTargetProc(w), 2);
}

TEST(PilotTest, WithNoActorLeftTheHeroStandsWhateverTheKeys) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  ScriptEvent left;
  // Due at the present moment, so the DispatchEvents call below delivers it at once.
  left.ms = t.platform->NowMs();
  left.kind = "key";
  left.key = vk::kLeft;
  left.down = true;
  t.platform->SetScript({left});
  t.platform->DispatchEvents();
  w.autoMode = true;
  // Starts out walking, so that standing at the end is a change made by the pilot.
  w.heroState = kHeroWalking;
  const Single x = w.heroX;
  for (int frame = 0; frame < 10; ++frame) HeroStepProc(w);
  EXPECT_EQ(w.pilotTarget, -1);
  EXPECT_EQ(w.heroState, kHeroStanding);
  EXPECT_EQ(w.heroX, x) << "the held Left key is not read";
  // The counter-check: without it the first half would also pass if the key had never arrived.
  w.autoMode = false;
  HeroStepProc(w);
  HeroStepProc(w);
  EXPECT_LT(w.heroX, x) << "it is, out of auto mode";
}

// The jewel steers the hero although pilotTarget still names the actor. A jewel 2000 to the side
// is walked to, and one 100 to the side counts as overhead.
TEST(PilotTest, AFallingJewelOnScreenComesFirst) {
  const struct {
    const char* name;
    Single jewelDx, jewelY;
    HeroState state;
    bool facingLeft;
    bool dropped;
  } cases[] = {
      {"walks toward it", -2000, 0, kHeroWalking, true, false},
      {"waits under it", 100, 0, kHeroStanding, false, false},
      {"drops through the floor when it is below", 2000, 0, kHeroStanding, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    World& w = *t;
    EmptySceneProc(w);
    // Floor 2, so that there is a floor below to drop to.
    w.heroY = w.heroFloorY = w.floorY[2];
    w.heroFloorLeft = w.floorLeft[2];
    w.heroFloorRight = w.floorRight[2];
    w.scrollY = 0;
    w.heroX = 4000;
    w.heroState = kHeroStanding;
    PlaceActor(w, 4, w.heroX + 500, 2);  // an actor close by on the same floor
    w.stageTimer = 1200;
    w.jewelX = w.heroX + c.jewelDx;
    // 100 below the feet for the drop, otherwise 3000 above them and still falling.
    w.jewelY = c.dropped ? w.heroY + 100 : w.heroY - 3000;
    AutoPilotProc(w);
    EXPECT_EQ(w.pilotTarget, 4);
    if (c.dropped) {
      // The floor under him changes from 2 to 1 within the one call, before any fall is played
      // out.
      EXPECT_EQ(w.heroFloorY, w.floorY[1]);
    } else {
      EXPECT_EQ(w.heroState, c.state);
      EXPECT_EQ(bool(w.heroFacingLeft), c.facingLeft);
      EXPECT_EQ(w.heroFloorY, w.floorY[2]);
    }
  }
}

// One call takes 2 off the timer but stops at 1: 10 becomes 8, and 2 becomes 1 instead of 0. An
// actor on the left and a jewel on the right give the pilot reasons to turn or walk, and he must
// follow neither.
TEST(PilotTest, AStunnedHeroOnlyShakesTheStunOffTwiceAsFast) {
  for (const Integer timer : {Integer(10), Integer(2)}) {
    TestWorld t;
    World& w = *t;
    EmptySceneProc(w);
    PlaceActor(w, 4, w.heroX - 2000, 0);
    w.stageTimer = 1200;
    w.jewelX = w.heroX + 2000;
    w.jewelY = w.heroY - 2000;
    w.heroState = kHeroStunned;
    w.heroTimer = timer;
    w.heroFacingLeft = false;
    w.jumpCharge = 0;
    AutoPilotProc(w);
    EXPECT_EQ(w.heroTimer, timer == 10 ? 8 : 1) << "never below 1";
    EXPECT_EQ(w.heroState, kHeroStunned);
    EXPECT_FALSE(w.heroFacingLeft);
    EXPECT_EQ(w.jumpCharge, 0);
  }
}

// Over 1500 frames the charge must stay at 6 or less, which covers the charging, and the steepest
// rise seen covers the jumps that come of it.
TEST(PilotTest, NeverChargesAFullJumpTowardAnActorOnItsOwnFloor) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  w.autoMode = true;
  w.weaponKind = 0;
  PlaceActor(w, 6, w.heroX + 1500, 0, 0);
  Single steepest = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    HeroStepProc(w);
    // Nothing moves the shots in this test, so they are cleared by hand; otherwise they would stay
    // in flight for good.
    w.heroShots[0].phase = w.heroShots[1].phase = 0;  // the shots are not flown here
    ASSERT_LE(w.jumpCharge, 6);
    // Upward speed is negative, so the minimum is the fastest rise. A hop shows as -38 and a full
    // jump would show as -78. The exact value below also proves that at least one hop took place,
    // since steepest starts at 0.
    steepest = std::min(steepest, w.heroVy);
  }
  // Seen after the frame's gravity: a hop starts at -40, a full jump at -80.
  EXPECT_EQ(steepest, -40 + 2) << "it hops, low, when a charge is released early";
}

TEST(PilotTest, AFarArcherIsGuardedAgainstRatherThanShotAt) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  PlaceActor(w, 6, w.heroX - 2000, 0, 4);
  w.weaponKind = 0;
  bool guarded = false;
  // The guard may take some frames to come, so up to 200 are allowed, and the loop ends at the
  // first one.
  for (int frame = 0; frame < 200 && !guarded; ++frame) {
    // Cleared every frame, so that a latch left set cannot be the reason why nothing is thrown.
    w.shotLatch = false;
    AutoPilotProc(w);
    guarded = w.attackHeld == 8;
    ASSERT_EQ(w.heroShots[0].phase, 0) << "nothing is thrown at it";
  }
  ASSERT_TRUE(guarded);
  // The archer stands 2000 to the left, so both the hero and his guard must face that way.
  EXPECT_TRUE(w.heroFacingLeft);
  EXPECT_TRUE(w.guardFacingLeft);
}

TEST(PilotTest, TheDebugViewFollowsAndFramesTheItemItGoesFor) {
  TestWorld t;
  World& w = *t;
  EmptySceneProc(w);
  w.dropKind[12] = 9;
  w.dropX[12] = w.heroX + 3000;
  w.dropY[12] = w.floorY[1] - 1;
  // Chosen by hand, because ItemsProc is called alone and no pilot step runs to pick it. No actor
  // is alive, so 12 can only mean the drop slot.
  w.pilotTarget = 12;
  w.autoMode = true;
  ItemsProc(w);
  EXPECT_EQ(w.cameraTarget, -1) << "only while the FPS read-out is on";
  w.showFps = true;
  ItemsProc(w);
  EXPECT_EQ(w.cameraTarget, 12);
  // The blue frame's left side, 400 units left of the item.
  const int x = RoundHalfEven((w.dropX[12] - 400) / 15);
  // The x above leaves out scrollX, which EmptySceneProc set to 0: the item is at 6000, and 5600 /
  // 15 gives column 373. The 240 added here is 16 pixels down.
  const int y = RoundHalfEven((w.dropY[12] - w.scrollY + w.groundY + 240) / 15);
  EXPECT_EQ(w.screen.back.At(x, y), Rgb(0, 0, 255));
}

// ---------------------------------------------------------------- demo

namespace {

// The values are copied out because the world they come from is gone once RunTitleIntoDemo
// returns.
struct DemoStart {
  Integer sceneNo, jewels, weaponKind, kelmodoLevel, demoKind, jumpCharge;
  Boolean bonusStage;
  std::vector<Integer> levels;
  int64_t titleFrames;
};

// Runs the title until it starts the demo; delayMs moves the clock first,
// which seeds the demo's draws.
DemoStart RunTitleIntoDemo(Integer demoKind, bool testMode, int delayMs) {
  // A new world for each call, so two runs with the same delay start alike and can be compared.
  TestWorld t;
  World& w = *t;
  t.platform->Sleep(delayMs);
  w.testMode = testMode;
  w.demoKind = demoKind;
  // Read after the sleep, so the difference counts just the frames of the title.
  const int64_t before = t.platform->FramesPresented();
  Boolean endingMode = false;
  TitleScreenProc(w, endingMode);
  // These checks sit in the helper, so they hold for each kind of demo the tests start.
  EXPECT_TRUE(w.gameRunning);
  EXPECT_TRUE(w.autoMode);
  EXPECT_EQ(w.titleTimer, 10);
  return {w.sceneNo,
          w.jewels,
          w.weaponKind,
          w.kelmodoLevel,
          w.demoKind,
          w.jumpCharge,
          w.bonusStage,
          std::vector<Integer>(std::begin(w.weaponLevel), std::end(w.weaponLevel)),
          t.platform->FramesPresented() - before};
}

}  // namespace

// The demo is drawn at random, so the checks are ranges, and the scene's range depends on whether
// a bonus stage came up. The second run with the same delay shows that the clock alone decides the
// draw.
TEST(DemoTest, TheOrdinaryDemoIsARandomSceneWithRandomWeapons) {
  for (const int delay : {0, 37}) {
    SCOPED_TRACE(delay);
    const DemoStart d = RunTitleIntoDemo(0, false, delay);
    EXPECT_GE(d.titleFrames, 215);
    EXPECT_EQ(d.demoKind, 0);
    if (d.bonusStage) {
      EXPECT_GE(d.sceneNo, 11);  // three jewels in a late scene: its duel
      EXPECT_LE(d.sceneNo, 18);
    } else {
      EXPECT_GE(d.sceneNo, 1);
      EXPECT_LE(d.sceneNo, 19);
    }
    // The same steps that weapon items climb.
    for (const Integer level : d.levels)
      EXPECT_TRUE(level == 0 || level == 1 || level == 2 || level == 5 || level == 8);
    EXPECT_GE(d.levels[d.weaponKind], 1) << "the weapon in hand has a level";
    EXPECT_TRUE(d.jumpCharge == 0 || d.jumpCharge == 10);
    const DemoStart again = RunTitleIntoDemo(0, false, delay);
    EXPECT_EQ(again.sceneNo, d.sceneNo) << "the same clock gives the same demo";
    EXPECT_EQ(again.levels, d.levels);
    EXPECT_EQ(again.weaponKind, d.weaponKind);
  }
}

// Kind 1 draws from scene 11 upward and then falls back to 0, with or without test mode. Kind 2,
// in the next test, stays set.
TEST(DemoTest, TheLateSceneDemoIsShownOnce) {
  for (const bool testMode : {false, true}) {
    SCOPED_TRACE(testMode);
    const DemoStart d = RunTitleIntoDemo(1, testMode, 5);
    EXPECT_EQ(d.demoKind, 0) << "back to the ordinary demo next time";
    EXPECT_GE(d.sceneNo, 11);
    EXPECT_LE(d.sceneNo, d.bonusStage ? 19 : 20);
  }
}

// This kind does not wait for the title to run out: one frame, against at least 215 for the
// ordinary demo.
TEST(DemoTest, TheBonusStageDemoStartsAtOnceWithEveryWeaponAtTheTop) {
  const DemoStart d = RunTitleIntoDemo(2, false, 11);
  EXPECT_EQ(d.titleFrames, 1) << "the title ends after one frame";
  EXPECT_EQ(d.demoKind, 2) << "kept for the next title";
  EXPECT_TRUE(d.bonusStage);
  EXPECT_EQ(d.sceneNo, 19);
  EXPECT_EQ(d.jewels, 0) << "the three jewels were spent on the bonus stage";
  EXPECT_EQ(d.levels, (std::vector<Integer>{8, 8, 8, 8, 8}));
  EXPECT_GE(d.kelmodoLevel, 1);
  EXPECT_LE(d.kelmodoLevel, 4);
}

using DemoDriverTest = DriverFixture;

TEST_F(DemoDriverTest, TheTitleRunsOutIntoADemoThatSkipsTheCardAndScoresNothing) {
  // An empty script: no key is pressed, so the title has to run out by itself.
  Write("script.txt", "");
  ASSERT_EQ(
      Run("--input " + Path("script.txt").string() + " --until 1030000 --state 1012000:" + Path("a.json").string() +
          " --state 1017000:" + Path("b.json").string() + " --state 1029000:" + Path("c.json").string()),
      0)
      << Read("err.txt");
  EXPECT_EQ(JsonField(Read("a.json"), "gameRunning"), "false") << "still the title";
  const std::string b = Read("b.json");
  EXPECT_EQ(JsonField(b, "gameRunning"), "true");
  EXPECT_EQ(JsonField(b, "autoMode"), "true");
  EXPECT_EQ(JsonField(b, "sceneCardTimer"), "160") << "no scene card in the demo";
  const std::string c = Read("c.json");
  // The demo may have ended by this time, with the title back, so the score is checked only if a
  // game is still running.
  if (JsonField(c, "gameRunning") == "true") {
    EXPECT_EQ(JsonField(c, "score"), "0");
  }
}

// ---------------------------------------------------------------- ending

namespace {

// Scene 20 in play, its final boss gone and nothing else left.
void FinalBossGoneProc(World& w) {
  StartGameProc(w, false);
  // Becomes scene 20 in SetupSceneProc.
  w.sceneNo = 19;
  SetupSceneProc(w);
  PrepareStagePicturesProc(w);
  w.sceneCardTimer = 160;
  w.gameRunning = true;
  // Only the state is cleared; unlike EmptySceneProc, the rest of each record stays as the setup
  // left it.
  for (ActorRecord& a : w.entities) a.state = 0;
}

// The ending runs until the hero is lost; the tests choose when.
void KeepHeroAliveProc(World& w) {
  // Called on each presented frame, so a hit does not end the ending before the test's chosen
  // frame.
  if (w.heroState == kHeroDying) w.heroState = kHeroStanding;
}

}  // namespace

// A jewel pays 100, a life 1000 and a scroll 10, with 1000 more when all scrolls were taken. The
// first row has 4 of 4 and gets 200 + 3000 + 40 + 1000 = 4240; the second has 3 of 5 and gets 1000
// + 30 = 1030.
TEST(EndingTest, TheFinalBonusIsPaidBeforeTheEndingScoresNothing) {
  const struct {
    Integer jewels, lives, taken, total;
    Long bonus;
  } cases[] = {
      {2, 3, 4, 4, 200 + 3000 + 40 + 1000},
      {0, 1, 3, 5, 1000 + 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bonus);
    TestWorld t;
    World& w = *t;
    FinalBossGoneProc(w);
    w.jewels = c.jewels;
    w.lives = c.lives;
    w.scrollsTaken = c.taken;
    w.scrollsTotal = c.total;
    // Far above any bonus here, so that paying it does not reach the next extend.
    w.nextExtend = 1000000;
    const Long score = w.score;
    int frames = 0;
    // DrawBackgroundProc does not return until the ending is over, so this callback is the test's
    // one way to act during it.
    t.platform->onPresent = [&](int64_t, int64_t) {
      KeepHeroAliveProc(w);
      if (++frames == 30) w.heroLost = true;
    };
    DrawBackgroundProc(w);
    // Measured after the ending has run, so it also shows that its 31 frames added nothing to the
    // bonus.
    EXPECT_EQ(w.score - score, c.bonus);
    EXPECT_TRUE(w.autoMode);
    EXPECT_EQ(frames, 31) << "the frame after the hero is lost ends the ending";
    EXPECT_TRUE(w.heroLost) << "left for the main loop, which returns to the title";
  }
}

// A ridden frog, a car and a walking actor are left over on purpose, to see that the ending clears
// each of them.
TEST(EndingTest, EverythingIsClearedAndAFigureDropsIn) {
  TestWorld t;
  Lines sounds;
  RecordSounds(t, sounds);
  std::vector<std::string> texts;
  t.platform->textLog = &texts;
  World& w = *t;
  FinalBossGoneProc(w);
  PlaceActor(w, 3, 2000, 0, 2);
  w.riddenFrog = 35;
  w.frogPose = 2;
  w.carState = 1;
  w.carPhase = 2;
  ActorRecord firstFigure;
  int frames = 0;
  t.platform->onPresent = [&](int64_t, int64_t) {
    KeepHeroAliveProc(w);
    // Copied on the first frame, because the figure moves afterwards and its starting height would
    // be lost.
    if (++frames == 1) firstFigure = w.entities[35];
    if (frames == 20) w.heroLost = true;
  };
  DrawBackgroundProc(w);
  EXPECT_EQ(w.riddenFrog, -1);
  EXPECT_EQ(w.frogPose, 0);
  EXPECT_EQ(w.carState, -1);
  EXPECT_EQ(w.carPhase, 0);
  EXPECT_NE(w.entities[3].state, 2) << "the actor left over was knocked out";
  EXPECT_EQ(firstFigure.kind, 0);
  EXPECT_EQ(firstFigure.state, 2);
  EXPECT_FALSE(firstFigure.isBoss);
  EXPECT_EQ(firstFigure.y, w.groundY - w.screenHeight) << "from the sky";
  EXPECT_GE(firstFigure.x, 0);
  EXPECT_LT(firstFigure.x, w.screenWidth);
  // The hero is lost on frame 20 and one more frame follows, so the clock stands at -1000 + 21 =
  // -979.
  EXPECT_EQ(w.chaserClock, -1000 + 21) << "the ship's clock counts the ending's frames";
  EXPECT_TRUE(Has(sounds, "NIN_FALL"));
  EXPECT_TRUE(Has(sounds, "NIN_ed"));
  // Has compares whole strings, so the blank at the end counts.
  EXPECT_TRUE(Has(texts, "THANKS FOR PLAYING "));
  EXPECT_TRUE(Has(texts, "THE END "));
}

// Until the clock reaches -299 the two ending actors share one of four deck heights. From then on
// the ship sails, and the first actor must keep its height and stay between 1800 and 6200.
TEST(EndingTest, TheShipSailsInOnceItsClockComesRound) {
  TestWorld t;
  World& w = *t;
  FinalBossGoneProc(w);
  const Single deck[4] = {900, 1370, 1840, 2310};
  int frames = 0;
  // Not a deck height, so sailing without having boarded first would fail the comparison.
  Single boardedAt = -1;
  t.platform->onPresent = [&](int64_t, int64_t) {
    ++frames;
    if (w.chaserClock < -299) {
      EXPECT_EQ(w.endingActors[0].y, w.endingActors[1].y);
      EXPECT_NE(std::find(std::begin(deck), std::end(deck), w.endingActors[0].y), std::end(deck));
      // Overwritten every frame before the sailing, so it ends up as the height of the last one,
      // which the ship must keep.
      boardedAt = w.endingActors[0].y;
    } else {
      EXPECT_EQ(w.endingActors[0].y, boardedAt) << "the deck height stays while the ship sails";
      EXPECT_GE(w.endingActors[0].x, 1800);
      EXPECT_LE(w.endingActors[0].x, 6200);
    }
    KeepHeroAliveProc(w);
    // With the one frame that follows the loss, 1001 frames are played, and -1000 + 1001 gives the
    // clock of 1 expected below.
    if (frames == 1000) w.heroLost = true;
  };
  DrawBackgroundProc(w);
  EXPECT_EQ(w.chaserClock, 1) << "the ship's clock ran up from -1000 once a frame";
}
