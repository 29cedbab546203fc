// The operator controls: the cheat shop's purchases and prices, the settings
// panel's controls and their handlers, the panel keys and the mouse, the
// panels drawn over the frame, and control events sent by a driver script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "base/png_codec.h"
#include "driver_fixture.h"
#include "platform/virtual_keys.h"
#include "render/presentation.h"
#include "test_world.h"
#include "ui/attach_controls.h"
#include "ui/cheat_shop.h"
#include "ui/controls.h"
#include "ui/key_commands.h"
#include "ui/settings_panel.h"

namespace {

// Key handlers take 16-bit virtual key codes, so the tests name letter keys by their character and
// convert them here.
constexpr int16_t Key(char c) { return vk::kLetter(c); }

// Window units of a point inside the settings panel or the shop.
constexpr Single kConfigLeft = 2040, kConfigTop = 240;
// Window units are 15 to the pixel, so the settings panel starts at pixel (136, 16) and the shop
// at the same left edge further down. The two frames overlap when both are shown.
constexpr Single kCheatLeft = 2040, kCheatTop = 1000;

// Drives the key, mouse and control handlers directly on one World, with no event queue between.
// The members are public because the lambdas in kPurchaseCases, which are not members, prepare the
// state through a PanelFixture reference.
class PanelFixture : public ::testing::Test {
 public:
  // A fresh game in play in scene 1: the hero on foot facing right, no actors.
  void SetUp() override {
    // The record is replaced first, so a test may call SetUp again between cases and carry nothing
    // over. Start-up then runs on the blank record, and the fields below are set after it so that
    // it cannot overwrite them.
    w = World{};
    StartUpWithControlsProc(w, *t.platform);
    w.gameRunning = true;
    // High enough for play to count as begun: the tests set 40 or 100 to put the scene card back
    // up, and the shop then neither sells nor opens.
    w.sceneCardTimer = 160;
    w.sceneNo = 1;
    w.stageLayout = 1;
    w.lives = 3;
    w.nextExtend = 100;
    // -1 means no frog and, below, no car. The car cannot be bought while either is in use.
    w.riddenFrog = -1;
    w.carState = -1;
    w.weaponKind = 0;
    w.weaponLevel[0] = 1;
    w.heroX = 3000;
    w.heroY = 2000;
    w.heroFacingLeft = false;
  }

  // Live actors in slots 0..n-1.
  void PlaceActors(int n, Integer kind = 1, bool boss = false) {
    // Slots from n upwards keep what they held, and only these three fields are written. Slot 35
    // holds the leader whose state and kind the shop looks at, so n must stay at 35 or less to
    // leave it alone.
    for (int s = 0; s < n; ++s) {
      w.entities[s].state = 1;
      w.entities[s].kind = kind;
      w.entities[s].isBoss = boss;
    }
  }

  // A shift of 0 means no modifier; tests pass kShiftMask, kCtrlMask or kAltMask for combinations.
  void Press(int16_t key, int16_t shift = 0) { KeyDownProc(w, key, shift); }
  // Button 1 is the left one and 2 the right. The coordinates are window units, not pixels.
  void LeftClick(Single x, Single y) { MouseDownProc(w, 1, 0, x, y); }
  // Takes a point relative to the settings panel's corner, so the tests can use the positions at
  // which its controls are laid out.
  void ClickConfig(Single x, Single y) { LeftClick(kConfigLeft + x, kConfigTop + y); }

  TestWorld t;
  World& w = *t;
};

using ShopTest = PanelFixture;
using PanelTest = PanelFixture;
using KeysTest = PanelFixture;

// One purchase attempt: the state and score before it, and the message and score it must leave.
// The score is stored in hundreds of points, so a price of 100 is shown as 10,000 pts.
struct PurchaseCase {
  const char* name;
  char key;
  // Changes the fixture's fresh state for this case; nullptr leaves it as it is.
  std::function<void(PanelFixture&)> prepare;
  Long score;
  // Test mode lets a purchase take the score below zero. It does not lift the other limits, such
  // as nine lives or weapon level 8.
  bool testMode;
  bool sold;
  const char* message;
  Long scoreAfter;
};

// Most purchases are tried with exactly the price, one unit short of it, and on credit in test
// mode. Weak enemies cost 10 units each, so seven need 70. An upgrade costs 200 times the current
// level, so level 5 needs 1000 and level 0 nothing. The frog costs 100, or 1000 while slot 35 is
// alive. Refusals that do not depend on the score are given 5000 and test mode, so that a lack of
// score cannot be the cause.
const PurchaseCase kPurchaseCases[] = {
    {"life", 'O', nullptr, 100, false, true, "1UP: -10,000 pts.", 0},
    {"life short", 'O', nullptr, 99, false, false, "1UP IS NOT AVAILABLE.", 99},
    {"life on credit", 'O', nullptr, 0, true, true, "1UP: -10,000 pts.", -100},
    {"tenth life", 'O', [](PanelFixture& f) { f.w.lives = 9; }, 5000, true, false, "1UP IS NOT AVAILABLE.", 5000},
    {"weak out", 'W', [](PanelFixture& f) { f.PlaceActors(7); }, 70, false, true, "WEAK ENEMYS OUT: -7,000 pts.", 0},
    {"weak out short", 'W', [](PanelFixture& f) { f.PlaceActors(7); }, 69, false, false,
     "WEAK ENEMYS OUT IS NOT AVAILABLE.", 69},
    {"weak out on credit", 'W', [](PanelFixture& f) { f.PlaceActors(2); }, 0, true, true,
     "WEAK ENEMYS OUT: -2,000 pts.", -20},
    {"no weak enemy", 'W', [](PanelFixture& f) { f.PlaceActors(3, 1, true); }, 5000, true, false,
     "WEAK ENEMYS OUT IS NOT AVAILABLE.", 5000},
    {"fire", 'K', nullptr, 200, false, true, "USE KAEN MAGIC: -20,000 pts.", 0},
    {"fire short", 'K', nullptr, 199, false, false, "USE KAEN IS NOT AVAILABLE.", 199},
    {"fire on credit", 'K', nullptr, 0, true, true, "USE KAEN MAGIC: -20,000 pts.", -200},
    {"fire burning", 'K', [](PanelFixture& f) { f.w.fireMagic = 12; }, 5000, true, false, "USE KAEN IS NOT AVAILABLE.",
     5000},
    {"upgrade 1", 'U', nullptr, 200, false, true, "WEAPON UPGRADE: -20,000 pts.", 0},
    {"upgrade 5", 'U', [](PanelFixture& f) { f.w.weaponLevel[0] = 5; }, 1000, false, true,
     "WEAPON UPGRADE: -100,000 pts.", 0},
    {"upgrade 5 short", 'U', [](PanelFixture& f) { f.w.weaponLevel[0] = 5; }, 999, false, false,
     "WEAPON UPGRADE IS NOT AVAILABLE.", 999},
    {"upgrade 2 on credit", 'U', [](PanelFixture& f) { f.w.weaponLevel[0] = 2; }, 0, true, true,
     "WEAPON UPGRADE: -40,000 pts.", -400},
    {"upgrade 8", 'U', [](PanelFixture& f) { f.w.weaponLevel[0] = 8; }, 5000, true, false,
     "WEAPON UPGRADE IS NOT AVAILABLE.", 5000},
    {"upgrade 0 is free", 'U', [](PanelFixture& f) { f.w.weaponLevel[0] = 0; }, 0, false, true,
     "WEAPON UPGRADE: -0,000 pts.", 0},
    {"car", 'L', nullptr, 800, false, true, "RIDE TAMSEL CAR: -80,000 pts.", 0},
    {"car short", 'L', nullptr, 799, false, false, "RIDE TAMSEL CAR IS NOT AVAILABLE.", 799},
    {"car on credit", 'L', nullptr, 0, true, true, "RIDE TAMSEL CAR: -80,000 pts.", -800},
    {"car on a frog", 'L', [](PanelFixture& f) { f.w.riddenFrog = 35; }, 5000, true, false,
     "RIDE TAMSEL CAR IS NOT AVAILABLE.", 5000},
    {"car in the car", 'L', [](PanelFixture& f) { f.w.carState = 1; }, 5000, true, false,
     "RIDE TAMSEL CAR IS NOT AVAILABLE.", 5000},
    {"frog", 'G', nullptr, 100, false, true, "GETBACK FROG: -10,000 pts.", 0},
    {"frog short", 'G', nullptr, 99, false, false, "GETBACK FROG IS NOT AVAILABLE.", 99},
    {"frog with the leader alive", 'G', [](PanelFixture& f) { f.w.entities[35].state = 1; }, 1000, false, true,
     "GETBACK FROG: -100,000 pts.", 0},
    {"frog with the leader alive short", 'G', [](PanelFixture& f) { f.w.entities[35].state = 1; }, 999, false, false,
     "GETBACK FROG IS NOT AVAILABLE.", 999},
    {"frog on credit", 'G', [](PanelFixture& f) { f.w.entities[35].state = 1; }, 0, true, true,
     "GETBACK FROG: -100,000 pts.", -1000},
};

}  // namespace

TEST_F(ShopTest, EveryPurchaseWithAndWithoutTheScoreInAndOutOfTestMode) {
  for (const PurchaseCase& c : kPurchaseCases) {
    SCOPED_TRACE(c.name);
    // The cases change lives, actors, weapon levels and more, so each starts from a fresh game.
    SetUp();
    // Calling an empty std::function throws, hence the test for nullptr cases.
    if (c.prepare) c.prepare(*this);
    w.score = c.score;
    w.testMode = c.testMode;
    Press(Key(c.key));
    EXPECT_EQ(w.messageText, c.message);
    // A sale keeps its message up for 100, a refusal for 30, so the timer tells the two apart as
    // well as the text does.
    EXPECT_EQ(w.messageTimer, c.sold ? 100 : 30);
    EXPECT_EQ(w.score, c.scoreAfter);
  }
}

TEST_F(ShopTest, PurchasesOnCreditStopAtTheEndOfTheScoresRange) {
  // A suspended game or test mode can leave any value in the record.
  for (const char key : {'O', 'W', 'K', 'U', 'L', 'G'}) {
    SCOPED_TRACE(key);
    SetUp();
    // Gives the W key something to sell; with no weak enemy it would be refused and the timer
    // would be 30.
    PlaceActors(3);
    w.testMode = true;
    // From the lowest value any subtraction would overflow, so the price must be taken with a stop
    // at INT32_MIN. The life purchase also lowers nextExtend, which needs the same stop.
    w.score = INT32_MIN;
    w.nextExtend = INT32_MIN;
    Press(Key(key));
    EXPECT_EQ(w.messageTimer, 100);
    EXPECT_EQ(w.score, INT32_MIN);
    EXPECT_EQ(w.nextExtend, INT32_MIN);
  }
}

TEST_F(ShopTest, WhatEachPurchaseGives) {
  // Enough for the whole list below, which costs 2520 units in all, so no purchase here depends on
  // test mode.
  w.score = 100000;
  Press(Key('O'));
  EXPECT_EQ(w.lives, 4);
  // The life costs 100 units of score, and nextExtend drops by the same 100, from 100 to 0.
  // Without that the player would have to earn the price again before the next free life.
  EXPECT_EQ(w.nextExtend, 0);  // the next free life stays as near as it was

  PlaceActors(5);
  w.entities[1].kind = 6;       // kind 6 is not weak
  w.entities[2].isBoss = true;  // nor is a boss
  w.entities[3].state = 6;      // nor one already knocked out
  Press(Key('W'));
  // Of the five actors placed, slots 1, 2 and 3 are ruled out, which leaves two at 10 units each.
  EXPECT_EQ(w.messageText, "WEAK ENEMYS OUT: -2,000 pts.");
  for (int s : {0, 4}) EXPECT_EQ(w.entities[s].state, 6) << s;
  for (int s : {1, 2}) EXPECT_EQ(w.entities[s].state, 1) << s;

  Press(Key('K'));
  EXPECT_EQ(w.fireMagic, -1);  // facing right
  EXPECT_FALSE(w.fireFacingLeft);
  // The first trail point is the hero's own position at the moment of purchase.
  EXPECT_EQ(w.fireTrail[0][0].x, 3000);
  EXPECT_EQ(w.fireTrail[0][0].y, 2000);

  w.weaponLevel[0] = 2;
  Press(Key('U'));
  // One upgrade adds three levels, 2 to 5 and then 5 to 8, where the next would be refused. The
  // price follows the level before the upgrade: 400 units, then 1000.
  EXPECT_EQ(w.weaponLevel[0], 5);
  Press(Key('U'));
  EXPECT_EQ(w.weaponLevel[0], 8);

  w.heroFacingLeft = true;
  Press(Key('L'));
  EXPECT_EQ(w.carState, 0);
  EXPECT_EQ(w.carPhase, 2);
  // The hero's facing picks the side and direction: facing left, the car is placed 480 units to
  // his left and moves left at 32.
  EXPECT_EQ(w.carX, 3000 - 480);
  EXPECT_EQ(w.carY, 1999);
  EXPECT_EQ(w.carVx, -32);
  EXPECT_TRUE(w.carFacingLeft);
  EXPECT_EQ(w.carRideTimer, 1030);
}

// Shows that the frog the player ends up on depends on the check box: a changed box runs its
// handler, which puts the hero on frog 0, while an unchanged box runs nothing.
TEST_F(ShopTest, GetbackFrogSetsTheCaptureBoxWhoseHandlerMakesTheFrogZero) {
  w.score = 1000;
  w.swallowTimer = 40;
  Press(Key('G'));
  EXPECT_EQ(w.checkgamapValue, 1);
  EXPECT_EQ(w.riddenFrog, 0);  // the box changed, so its handler ran
  EXPECT_EQ(w.frogX, w.heroX);
  EXPECT_EQ(w.frogY, w.heroY);
  EXPECT_EQ(w.swallowTimer, 0);
  Press(Key('G'));  // getting off is free and silent
  EXPECT_EQ(w.riddenFrog, -1);
  EXPECT_EQ(w.checkgamapValue, 0);
  // The first press cost 100 of the 1000 units, as slot 35 is not alive, and the second cost
  // nothing.
  EXPECT_EQ(w.score, 900);

  // A box still checked from before does not change, so the frog stays 35.
  SetCheckBoxProc(w, kCheckgamap, 1);
  // Written straight into the field, so the hero is off the frog while the box stays checked. The
  // next press then finds the box already at the value it sets.
  w.riddenFrog = -1;
  Press(Key('G'));
  EXPECT_EQ(w.riddenFrog, 35);
}

TEST_F(ShopTest, GuardedPurchasesWaitForTheFinalBossInSceneTwenty) {
  w.testMode = true;
  w.sceneNo = 20;
  PlaceActors(3);
  for (const char key : {'O', 'K', 'U', 'L', 'G'}) {
    Press(Key(key));
    // In this scene the guarded keys do nothing at all, not even show the refusal message that a
    // lack of score would give.
    EXPECT_EQ(w.messageText, "") << key;
  }
  EXPECT_EQ(w.score, 0);
  Press(Key('W'));  // not guarded
  EXPECT_EQ(w.messageText, "WEAK ENEMYS OUT: -3,000 pts.");
  // Kind 5 in slot 35 is what lifts the guard; the slot's state is left untouched here.
  w.entities[35].kind = 5;
  Press(Key('O'));
  EXPECT_EQ(w.messageText, "1UP: -10,000 pts.");
}

TEST_F(ShopTest, NothingIsSoldOutsidePlay) {
  w.testMode = true;
  PlaceActors(3);
  const std::function<void(World&)> states[] = {
      [](World& x) { x.sceneCardTimer = 40; },
      [](World& x) { x.bonusStage = true; },
      [](World& x) { x.gameRunning = false; },
  };
  for (const auto& state : states) {
    SetUp();
    PlaceActors(3);
    state(w);
    for (const char key : {'O', 'W', 'K', 'U', 'L', 'G'}) Press(Key(key));
    // A refused purchase also leaves a message, so an empty text shows that the keys were ignored
    // outright.
    EXPECT_EQ(w.messageText, "");
    EXPECT_EQ(w.score, 0);
  }
}

TEST_F(ShopTest, PricesAndSoldOutFollowTheState) {
  w.lives = 9;
  PlaceActors(7);
  w.weaponLevel[0] = 5;
  // Captions and enabled flags are stored, and change when the shop is refreshed, so fields
  // written directly by a test need this call before the check.
  RefreshShopProc(w);
  EXPECT_EQ(w.label1Caption[0], "SOLD OUT ");
  EXPECT_FALSE(w.command1Enabled[0]);
  EXPECT_EQ(w.label1Caption[1], "-7,000 pts.");
  EXPECT_EQ(w.label1Caption[2], "-20,000 pts.");
  EXPECT_EQ(w.label1Caption[3], "-100,000 pts.");
  EXPECT_EQ(w.label1Caption[4], "-80,000 pts.");
  EXPECT_EQ(w.label1Caption[5], "-10,000 pts.");
  // Buttons 6 to 10 stand for weapons 0 to 4, and the one in use is disabled. All five share the
  // price in caption 6.
  EXPECT_FALSE(w.command1Enabled[6]);  // the weapon in use
  for (int i = 7; i <= 10; ++i) EXPECT_TRUE(w.command1Enabled[i]) << i;
  EXPECT_EQ(w.label1Caption[6], "-10,000 pts.");

  // With no weak enemy left, the first of these items sells out. The fire in progress, level 8 and
  // the ridden frog close the others; riding a frog closes both the car and the frog.
  for (ActorRecord& a : w.entities) a = ActorRecord{};
  w.entities[35].state = 1;
  w.fireMagic = 4;
  w.weaponLevel[0] = 8;
  w.riddenFrog = 35;
  RefreshShopProc(w);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(w.label1Caption[i], "SOLD OUT ") << i;
    EXPECT_FALSE(w.command1Enabled[i]) << i;
  }
  w.riddenFrog = -1;
  RefreshShopProc(w);
  EXPECT_EQ(w.label1Caption[5], "-100,000 pts.");  // the leader is alive

  // A purchase refused for lack of score still refreshes the prices.
  PlaceActors(4);
  Press(Key('W'));
  // The score is 0 and four enemies cost 40 units, so nothing was sold, yet the caption follows
  // the new count.
  EXPECT_EQ(w.label1Caption[1], "-4,000 pts.");
}

TEST_F(ShopTest, WeaponChangeKeepsTheLevelsAndNeedsTheScoreOutsideTestMode) {
  w.weaponLevel[2] = 5;
  w.score = 99;
  // Button 8 is weapon 2. The price is 100 units, so a score of 99 changes neither weapon nor
  // score.
  ShopButtonProc(w, 8);
  EXPECT_EQ(w.weaponKind, 0);
  EXPECT_EQ(w.score, 99);
  w.score = 150;
  ShopButtonProc(w, 8);
  EXPECT_EQ(w.weaponKind, 2);
  EXPECT_EQ(w.score, 50);
  // Levels are kept per weapon, so the new weapon has the level stored for it and the old one
  // keeps its own for a later change back.
  EXPECT_EQ(w.weaponLevel[2], 5);
  EXPECT_EQ(w.weaponLevel[0], 1);
  EXPECT_EQ(w.messageText, "WEAPON CHANGE: -10,000 pts.");
  EXPECT_EQ(w.messageTimer, 100);
  EXPECT_FALSE(w.command1Enabled[8]);
  ShopButtonProc(w, 8);  // already in use
  EXPECT_EQ(w.score, 50);
  w.testMode = true;
  w.score = 0;
  ShopButtonProc(w, 10);
  EXPECT_EQ(w.weaponKind, 4);
  // On credit the same price takes the score from 0 to -100.
  EXPECT_EQ(w.score, -100);
}

TEST_F(ShopTest, ButtonsRunTheirKeysAndDisabledOnesTakeNoClick) {
  w.score = 1000;
  Press(Key('C'));
  ASSERT_TRUE(w.frameCheatVisible);
  // Command1(0), "One up", at (120, 290) in the shop.
  LeftClick(kCheatLeft + 200, kCheatTop + 400);
  EXPECT_EQ(w.lives, 4);
  EXPECT_EQ(w.messageText, "1UP: -10,000 pts.");
  // Riding a frog makes the car unavailable, and the refresh below turns that into a disabled
  // button.
  w.riddenFrog = 35;
  RefreshShopProc(w);
  ASSERT_FALSE(w.command1Enabled[4]);
  // The event returns true even though the button is disabled; it is carState, still -1, that
  // shows no purchase ran.
  EXPECT_TRUE(PanelControlEventProc(w, "click", "Command1(4)", 0));
  EXPECT_EQ(w.carState, -1);
  // The weapon buttons: Command1(7), the sickle, at (540, 2440).
  LeftClick(kCheatLeft + 600, kCheatTop + 2500);
  EXPECT_EQ(w.weaponKind, 1);
  // Hidden, the shop takes no click at all.
  Press(Key('C'));
  ASSERT_FALSE(w.frameCheatVisible);
  // Button 9 would select weapon 3, so the kind staying at 1 shows that the event was dropped with
  // the shop hidden.
  PanelControlEventProc(w, "click", "Command1(9)", 0);
  EXPECT_EQ(w.weaponKind, 1);
}

// A check box's caption starts 17 pixels in, after the box; the captions in
// the control face fit the rest of the box's width. The frame wait's label
// (1545 units, 103 pixels, up to the scroll bar) is set tighter where it
// must, at both ends of the scroll bar's range and at the default.
TEST_F(PanelTest, EveryCaptionFitsItsControl) {
  for (int box = 0; box < kCheckBoxCount; ++box) {
    SCOPED_TRACE(CheckBoxCaption(box));
    // Divides by 15 to turn window units into pixels, rounding halves to even.
    const int widthPx = RoundHalfEven(CheckBoxRect(box).width / 15.0);
    EXPECT_LE(ControlTextWidthPx(w, CheckBoxCaption(box)) + 17, widthPx);
  }
  for (const Integer wait : {10, 34, 100}) {
    SetLoopIntScrollProc(w, wait);
    SCOPED_TRACE(w.labelLoopIntCaption);
    const int natural = ControlTextWidthPx(w, w.labelLoopIntCaption);
    const int fitted = ControlTextWidthPx(w, w.labelLoopIntCaption, 103);
    EXPECT_LE(fitted, 103);
    // Together with the check above this fixes the width: a caption naturally 110 pixels wide must
    // come out at exactly 103, while one of 90 must not fall below 90.
    EXPECT_GE(fitted, std::min(natural, 103)) << "tightened no more than needed";
  }
}

TEST_F(PanelTest, FrameWaitScrollBarRunsFromTenToAHundred) {
  // The bar starts at 10 under the label "ウェイト 100(FPS:10)"; the first sync moves it.
  SetLoopIntScrollProc(w, 10);
  // The bar already holds 10, so setting it to 10 changes nothing and its handler does not rewrite
  // the label.
  EXPECT_EQ(w.labelLoopIntCaption, "ウェイト 100(FPS:10)");
  SyncPanelProc(w);
  EXPECT_EQ(w.labelLoopIntCaption, "ウェイト 34(FPS:29)");
  struct Case {
    Integer value;
    const char* label;
  };
  // The rate in the label is 1000 divided by the wait with the fraction dropped: 34 gives 29 and
  // 60 gives 16. Each value differs from the one before it, so the handler runs each time. The
  // last, 60, is what the refused values below must leave in place.
  for (const Case& c : {Case{10, "ウェイト 10(FPS:100)"}, Case{100, "ウェイト 100(FPS:10)"},
                        Case{34, "ウェイト 34(FPS:29)"}, Case{60, "ウェイト 60(FPS:16)"}}) {
    SetLoopIntScrollProc(w, c.value);
    EXPECT_EQ(w.loopInterval, c.value);
    EXPECT_EQ(w.labelLoopIntCaption, c.label);
  }
  // Code outside the range is refused; the operator cannot scroll past the ends.
  SetLoopIntScrollProc(w, 9);
  SetLoopIntScrollProc(w, 101);
  EXPECT_EQ(w.loopInterval, 60);
  w.frameConfigVisible = true;
  // Unlike a value set by code, an operator's scroll is limited to the range: 500 becomes 100 and
  // 0 becomes 10.
  PanelControlEventProc(w, "scroll", "HScrollLoopInt", 500);
  EXPECT_EQ(w.loopInterval, 100);
  PanelControlEventProc(w, "scroll", "HScrollLoopInt", 0);
  EXPECT_EQ(w.loopInterval, 10);
}

TEST_F(PanelTest, ScrollBarClicksStepAndLeaveTheKeyboardToTheGame) {
  w.frameConfigVisible = true;
  SetLoopIntScrollProc(w, 34);
  SetWeaponListIndexProc(w, 0);
  // While the list has the focus, digit keys pick weapons. The clicks on the bar must take the
  // focus away so that the digits reach the layers again.
  w.comboWeaponFocused = true;
  // The bar lies at (1680, 200), 1695 wide: arrows at the ends, the thumb near 34.
  struct Click {
    Single x;
    Long after;
  };
  // The clicks build on each other, so their order matters. The left arrow takes 34 to 33 and the
  // right arrow back to 34. A click on the track right of the thumb adds 10, giving 44, and one
  // left of it takes 10 off again.
  for (const Click& c : {Click{1700, 33}, Click{1680 + 1690, 34}, Click{1680 + 1050, 44}, Click{1680 + 375, 34}}) {
    ClickConfig(c.x, 300);
    EXPECT_EQ(w.loopInterval, c.after) << c.x;
  }
  EXPECT_FALSE(w.comboWeaponFocused);
}

TEST_F(PanelTest, CheckBoxClicksWriteTheirFields) {
  w.frameConfigVisible = true;
  // Brings the boxes in line with the fields first, since a click flips the box and its handler
  // then writes the field from it.
  SyncPanelProc(w);
  w.companion1State = 3;
  w.companion2State = 4;
  PanelControlEventProc(w, "click", "CheckGorr", 0);
  EXPECT_TRUE(w.companionOn);
  // Changing the companion box restarts both companions, whatever state they were in.
  EXPECT_EQ(w.companion1State, 0);
  EXPECT_EQ(w.companion2State, 0);
  PanelControlEventProc(w, "click", "Checkgamap", 0);
  EXPECT_EQ(w.riddenFrog, 0);
  PanelControlEventProc(w, "click", "Checkgamap", 0);
  EXPECT_EQ(w.riddenFrog, -1);
  struct Box {
    const char* name;
    // A pointer to member lets one loop read and check a different World field for each box.
    Boolean World::*field;
  };
  for (const Box& box : {Box{"CheckFps", &World::showFps}, Box{"CheckEternal", &World::eternalCheck},
                         Box{"CheckSound", &World::soundOn}, Box{"CheckEnSE", &World::enemySoundOn}}) {
    const bool before = w.*box.field;
    PanelControlEventProc(w, "click", box.name, 0);
    EXPECT_EQ(bool(w.*box.field), !before) << box.name;
  }
  // Check1(4) by the mouse, at (240, 1560) in the panel.
  ClickConfig(400, 1650);
  // The layers start switched on, so the first click turns this one off and the named event below
  // turns it on again.
  EXPECT_FALSE(w.layerSwitch[4]);
  PanelControlEventProc(w, "click", "Check1(4)", 0);
  EXPECT_TRUE(w.layerSwitch[4]);
  // Where Check1(1) and Check1(6) overlap, the later box takes the click.
  ClickConfig(2200, 800);
  EXPECT_TRUE(w.layerSwitch[1]);
  EXPECT_FALSE(w.layerSwitch[6]);
}

TEST_F(PanelTest, WeaponListChangesTheWeapon) {
  w.frameConfigVisible = true;
  SyncPanelProc(w);
  // A select event carries the item index, which is also the weapon kind, and leaves the focus on
  // the list.
  PanelControlEventProc(w, "select", "ComboWeapon", 3);
  EXPECT_EQ(w.weaponKind, 3);
  EXPECT_TRUE(w.comboWeaponFocused);
  // By the mouse: open the list at (2160, 1440), then pick the second item.
  ClickConfig(2400, 1550);
  EXPECT_TRUE(w.comboWeaponDropped);
  // Works out the dropped list's rectangle from the closed control's, for five items. It is in
  // panel coordinates, so ClickConfig can use it as it is.
  const ControlRect list = ComboListRect({2160, 1440, 1215, 300}, 5);
  // 1.5 fifths of the height is the middle of the second row, which is index 1.
  ClickConfig(2400, list.top + list.height * 1.5f / 5);
  EXPECT_FALSE(w.comboWeaponDropped);
  EXPECT_EQ(w.weaponKind, 1);
  EXPECT_EQ(w.comboWeaponListIndex, 1);
  // A click elsewhere only closes a dropped list.
  ClickConfig(2400, 1550);
  // This point lies left of and above the panel, so the click can hit none of its controls.
  LeftClick(100, 100);
  EXPECT_FALSE(w.comboWeaponDropped);
  EXPECT_EQ(w.weaponKind, 1);
}

TEST_F(PanelTest, SyncSetsTheControlsAndRunsTheHandlersOfChangedOnes) {
  w.loopInterval = 50;
  w.riddenFrog = 35;
  w.weaponKind = 2;
  w.layerSwitch[3] = false;
  w.companionOn = true;
  w.companion1State = 5;
  SyncPanelProc(w);
  EXPECT_EQ(w.hScrollLoopIntValue, 50);
  EXPECT_EQ(w.labelLoopIntCaption, "ウェイト 50(FPS:20)");
  EXPECT_EQ(w.checkgamapValue, 1);
  // A sync compares each control with its field and, on a change, runs the same handler as a click
  // would. That handler writes frog 0 over the 35 that caused the change.
  EXPECT_EQ(w.riddenFrog, 0);  // the capture box changed to checked
  EXPECT_EQ(w.comboWeaponListIndex, 2);
  EXPECT_EQ(w.check1Value[3], 0);
  EXPECT_EQ(w.check1Value[2], 1);
  EXPECT_EQ(w.checkGorrValue, 1);
  EXPECT_EQ(w.companion1State, 0);  // restarted with the box
  // Unchanged controls run nothing.
  w.companion1State = 5;
  // The boxes are already checked, so a second sync must leave both values alone; running the
  // handlers again would reset them.
  w.riddenFrog = 35;
  SyncPanelProc(w);
  EXPECT_EQ(w.companion1State, 5);
  EXPECT_EQ(w.riddenFrog, 35);
}

TEST_F(PanelTest, PanelsAreDrawnOverTheFrameOnlyWhenShown) {
  Surface& back = w.screen.back;
  // A marker colour lets each check tell a pixel the panels have painted from one they have left
  // alone.
  std::fill(back.pixels.begin(), back.pixels.end(), Rgb(1, 2, 3));
  SyncPanelProc(w);
  DrawPanelsProc(w);
  // Pixel (370, 200) is inside the settings panel, which covers 136 to 376 across and 16 to 208
  // down. Pixel (360, 290) is below it, in the shop.
  EXPECT_EQ(back.At(370, 200), Rgb(1, 2, 3));
  EXPECT_EQ(back.At(360, 290), Rgb(1, 2, 3));
  w.frameConfigVisible = true;
  w.frameCheatVisible = true;
  RefreshShopProc(w);
  DrawPanelsProc(w);
  // An empty spot of each frame: the settings panel's face, the shop's black.
  EXPECT_EQ(back.At(370, 200), control_colour::kFace);
  EXPECT_EQ(back.At(360, 290), Rgb(0, 0, 0));
  EXPECT_EQ(back.At(135, 100), Rgb(1, 2, 3));  // left of both
  // The tick of Check1(0): its box at (240, 480) in the panel.
  EXPECT_EQ(back.At(157, 58), control_colour::kText);
  PanelControlEventProc(w, "click", "Check1(0)", 0);
  DrawPanelsProc(w);
  EXPECT_EQ(back.At(157, 58), control_colour::kWindow);
}

// Panels shown again are laid back from their last drawing while nothing
// they show has changed: after each change they match panels drawn afresh.
TEST_F(PanelTest, KeptPanelsFollowEveryChangeTheyShow) {
  // The changes add up in order, so each is made on the state left by those before it. Several
  // write a caption or flag directly, without its handler, to show that the drawing itself notices
  // the new value.
  const std::pair<const char*, std::function<void(World&)>> changes[] = {
      {"both shown", [](World& x) { x.frameConfigVisible = x.frameCheatVisible = true; }},
      {"unchanged", [](World&) {}},
      {"a check box", [](World& x) { PanelControlEventProc(x, "click", "Check1(4)", 0); }},
      {"a named box", [](World& x) { PanelControlEventProc(x, "click", "CheckGorr", 0); }},
      {"the frame wait", [](World& x) { SetLoopIntScrollProc(x, 37); }},
      {"the wait's caption", [](World& x) { x.labelLoopIntCaption = "ウェイト 99"; }},
      {"the list dropped", [](World& x) { PanelControlEventProc(x, "click", "ComboWeapon", 0); }},
      {"an item picked", [](World& x) { PanelControlEventProc(x, "select", "ComboWeapon", 3); }},
      {"the list's focus", [](World& x) { x.comboWeaponFocused = false; }},
      {"a button disabled", [](World& x) { x.command1Enabled[7] = false; }},
      {"a price", [](World& x) { x.label1Caption[2] = "SOLD OUT "; }},
      {"the shop alone", [](World& x) { x.frameConfigVisible = false; }},
      {"the settings alone", [](World& x) { x.frameConfigVisible = true, x.frameCheatVisible = false; }},
  };
  SyncPanelProc(w);
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(w);
    World f = w;  // the same state, with no panels kept
    // Clearing the key and the stored overlay forces the copy to draw its panels anew, while w may
    // reuse what it kept.
    f.screen.panelKey.clear();
    f.screen.panels = Overlay{};
    for (World* x : {&w, &f}) {
      std::fill(x->screen.back.pixels.begin(), x->screen.back.pixels.end(), Rgb(9, 8, 7));
      DrawPanelsProc(*x);
    }
    // Compared inside EXPECT_TRUE, so a failure does not print two whole pixel arrays.
    EXPECT_TRUE(w.screen.back.pixels == f.screen.back.pixels);
  }
}

// The presentation shows the panels over the frame without writing them into
// the back buffer: over two different frames the shown pictures agree inside
// the panels' frames (overlapping where both are open) and show each frame
// as it is everywhere else.
TEST_F(PanelTest, PanelsAreShownOverTheFrameWhileTheBackBufferKeepsIt) {
  const ControlCanvas shop = ShopCanvas(), config = FrameCanvas({kConfigLeft, kConfigTop, 3615, 2895});
  // The right and bottom edges are exclusive, so neighbouring pixels are not counted as part of
  // the panel.
  auto inside = [](const ControlCanvas& c, int x, int y) {
    return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
  };
  const std::pair<bool, bool> shown[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& [cheat, settings] : shown) {
    SCOPED_TRACE(std::string(cheat ? "shop " : "") + (settings ? "settings" : ""));
    w.frameCheatVisible = cheat;
    w.frameConfigVisible = settings;
    RefreshShopProc(w);
    Surface frames[2], pictures[2];
    for (int i = 0; i < 2; ++i) {
      Surface& back = w.screen.back;
      // The factors 3 and 4 make the two frames differ at every pixel but the first, so a panel
      // pixel that let the frame through would differ between the two pictures. The mask keeps the
      // top byte zero.
      for (size_t p = 0; p < back.pixels.size(); ++p) back.pixels[p] = static_cast<uint32_t>(p * (i + 3)) & 0xFFFFFF;
      // Copied before presenting, so the check after it can show that the back buffer was not
      // written.
      frames[i] = back;
      PresentFrame(w);
      EXPECT_TRUE(back.pixels == frames[i].pixels);
      // A copy of the picture, since the next round presents another one.
      pictures[i] = *t.platform->LastPresented();
    }
    int differing = 0;
    for (int y = 0; y < frames[0].height; ++y) {
      for (int x = 0; x < frames[0].width; ++x) {
        const bool panel = (cheat && inside(shop, x, y)) || (settings && inside(config, x, y));
        for (int i = 0; i < 2; ++i) {
          // Inside a panel both pictures must match the first one; outside, each must match its
          // own frame.
          const uint32_t expected = panel ? pictures[0].At(x, y) : frames[i].At(x, y);
          // Counts mismatches so that a failure gives one report for the whole picture, not one
          // per pixel.
          differing += pictures[i].At(x, y) != expected;
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(KeysTest, TabAndQToggleThePanelInTestModeOnly) {
  for (const int16_t key : {vk::kTab, Key('Q')}) {
    SetUp();
    w.testMode = false;
    Press(key);
    EXPECT_FALSE(w.frameConfigVisible);
    w.testMode = true;
    w.frameCheatVisible = true;
    // Differs from the bar's current value, so the check below can show that opening the panel
    // runs a sync.
    w.loopInterval = 20;
    Press(key);
    EXPECT_TRUE(w.frameConfigVisible);
    EXPECT_FALSE(w.frameCheatVisible);
    EXPECT_EQ(w.hScrollLoopIntValue, 20);  // synced on opening
    Press(key);
    EXPECT_FALSE(w.frameConfigVisible);
  }
  // Opening it from the zoomed window leaves the zoom.
  Press(vk::kReturn, kAltMask);
  ASSERT_EQ(w.windowMode, 2);
  Press(vk::kTab);
  EXPECT_TRUE(w.frameConfigVisible);
  // Mode 2 is the zoom reached by Alt+Enter; opening the panel puts the window back to 0.
  EXPECT_EQ(w.windowMode, 0);
}

// Each press does one thing: it closes the settings panel, then the shop, and only with both
// closed does it give up the game.
TEST_F(KeysTest, EscapeClosesThePanelsFirst) {
  w.frameConfigVisible = true;
  w.frameCheatVisible = true;
  Press(vk::kEscape);
  EXPECT_FALSE(w.frameConfigVisible);
  EXPECT_TRUE(w.frameCheatVisible);
  EXPECT_FALSE(w.heroLost);
  Press(vk::kEscape);
  EXPECT_FALSE(w.frameCheatVisible);
  EXPECT_FALSE(w.heroLost);
  Press(vk::kEscape);
  EXPECT_TRUE(w.heroLost);
  EXPECT_EQ(w.lives, -1);
}

TEST_F(KeysTest, ShiftAFlipsAutoModeAndAResetsTheSettings) {
  Press(Key('A'));
  EXPECT_EQ(w.messageText, "");  // test mode only
  w.testMode = true;
  Press(Key('A'), kShiftMask);
  EXPECT_TRUE(w.autoMode);
  EXPECT_EQ(w.messageText, "AUTO MODE True");
  Press(Key('A'), kShiftMask);
  EXPECT_FALSE(w.autoMode);
  EXPECT_EQ(w.messageText, "AUTO MODE False");

  // These four are set opposite to what the reset gives, so each check below sees a real change.
  w.eternalCheck = true;
  w.soundOn = false;
  w.enemySoundOn = false;
  w.companionOn = true;
  Press(Key('A'), kCtrlMask);
  for (const Boolean on : w.layerSwitch) EXPECT_FALSE(on);
  EXPECT_EQ(w.messageText, "ALL SETTING False");
  EXPECT_EQ(w.messageTimer, 30);
  EXPECT_FALSE(w.eternalCheck);
  // Sound and enemy sound come back on although the layers were switched off: the reset gives
  // these fixed values and only the layers take the True or False of the message.
  EXPECT_TRUE(w.soundOn);
  EXPECT_TRUE(w.enemySoundOn);
  EXPECT_FALSE(w.companionOn);

  // With the panel open it is reopened, its boxes showing the new values.
  Press(Key('Q'));
  ASSERT_TRUE(w.frameConfigVisible);
  EXPECT_EQ(w.check1Value[5], 0);
  Press(Key('A'));
  EXPECT_EQ(w.messageText, "ALL SETTING True");
  EXPECT_TRUE(w.frameConfigVisible);
  // The boxes are checked as well as the message, because the open panel must show the new layer
  // values without a further sync by the test.
  for (int k = 0; k <= 9; ++k) EXPECT_EQ(w.check1Value[k], 1) << k;
}

TEST_F(KeysTest, CTogglesTheShopOnlyWhereItMayOpen) {
  Press(Key('C'));
  EXPECT_TRUE(w.frameCheatVisible);
  EXPECT_EQ(w.label1Caption[0], "-10,000 pts.");  // refreshed on opening
  Press(Key('C'));
  EXPECT_FALSE(w.frameCheatVisible);
  struct Case {
    const char* name;
    std::function<void(World&)> state;
  };
  const Case closers[] = {
      {"panel open", [](World& x) { x.frameConfigVisible = true; }},
      {"title", [](World& x) { x.gameRunning = false; }},
      {"bonus stage", [](World& x) { x.bonusStage = true; }},
      {"scene card", [](World& x) { x.sceneCardTimer = 100; }},
      {"before the final boss", [](World& x) { x.sceneNo = 20; }},
  };
  for (const Case& c : closers) {
    SetUp();
    w.frameCheatVisible = true;
    c.state(w);
    Press(Key('C'));
    EXPECT_FALSE(w.frameCheatVisible) << c.name;
  }
  SetUp();
  Press(Key('C'), kShiftMask);
  EXPECT_FALSE(w.frameCheatVisible);
  // Without test mode, Shift+C neither opens the shop nor ends the scene; with it, the scene ends.
  EXPECT_FALSE(w.sceneOver);
  w.testMode = true;
  Press(Key('C'), kShiftMask);
  EXPECT_TRUE(w.sceneOver);
}

TEST_F(KeysTest, CheckBoxesFollowTheirKeys) {
  struct Case {
    int16_t key;
    int box;
    std::function<bool(const World&)> field;
  };
  const Case cases[] = {
      {Key('B'), kCheckGorr, [](const World& x) { return bool(x.companionOn); }},
      {Key('E'), kCheckEternal, [](const World& x) { return bool(x.eternalCheck); }},
      {Key('F'), kCheckFps, [](const World& x) { return bool(x.showFps); }},
      {Key('M'), kCheckSound, [](const World& x) { return bool(x.soundOn); }},
      {Key('N'), kCheckEnSE, [](const World& x) { return bool(x.enemySoundOn); }},
      {static_cast<int16_t>(vk::k0 + 0), 0, [](const World& x) { return bool(x.layerSwitch[0]); }},
      {static_cast<int16_t>(vk::k0 + 7), 7, [](const World& x) { return bool(x.layerSwitch[7]); }},
  };
  w.testMode = true;
  // Boxes and fields must agree before the first press, or a box could already hold the value that
  // the press should give it.
  SyncPanelProc(w);
  // The layer boxes are numbered by their index into check1Value, so the default branch can use
  // the number directly. All branches must return the same type, as the lambda's return type is
  // deduced.
  const auto boxValue = [this](int box) {
    switch (box) {
      case kCheckGorr:
        return w.checkGorrValue;
      case kCheckEternal:
        return w.checkEternalValue;
      case kCheckFps:
        return w.checkFpsValue;
      case kCheckSound:
        return w.checkSoundValue;
      case kCheckEnSE:
        return w.checkEnSEValue;
      default:
        return w.check1Value[box];
    }
  };
  for (const Case& c : cases) {
    // Two presses take each setting both ways, so the box is seen to follow on and off alike.
    for (int press = 0; press < 2; ++press) {
      const bool before = c.field(w);
      Press(c.key);
      EXPECT_NE(c.field(w), before) << CheckBoxName(c.box);
      EXPECT_EQ(boxValue(c.box), c.field(w) ? 1 : 0) << CheckBoxName(c.box);
    }
  }
}

TEST_F(KeysTest, DigitMessagesNameTheLayerAndTheListTakesDigitsWhenFocused) {
  w.testMode = true;
  struct Case {
    int digit;
    const char* message;
  };
  // Each digit is pressed once, and the layers start on, so each message ends in False. Digit 3 is
  // left out and its layer is still on for the checks further down.
  for (const Case& c :
       {Case{0, "背景表示(0) False"}, Case{5, "敵の武器(5) False"}, Case{6, "プレイヤーの動作表示(6) False"},
        Case{8, "プレイヤーの武器表示(8) False"}, Case{9, "敵の武器表示(9) False"}}) {
    Press(static_cast<int16_t>(vk::k0 + c.digit));
    EXPECT_EQ(w.messageText, c.message);
    EXPECT_EQ(w.messageTimer, 30);
  }
  // With the weapon list focused the digit picks an item and leaves the layer.
  Press(Key('Q'));
  // Selecting an item gives the list the focus, which is what sends the next digit to it.
  PanelControlEventProc(w, "select", "ComboWeapon", 0);
  Press(static_cast<int16_t>(vk::k0 + 3));
  EXPECT_TRUE(w.layerSwitch[3]);
  EXPECT_EQ(w.weaponKind, 3);
  // The message still names layer 3 and reports its unchanged value, even though the digit went to
  // the weapon list.
  EXPECT_EQ(w.messageText, "プレイヤーの武器(3) True");  // shown all the same
  PanelControlEventProc(w, "click", "Check1(2)", 0);     // the box takes the focus
  Press(static_cast<int16_t>(vk::k0 + 3));
  // The same key now switches the layer, and the weapon stays as the list left it.
  EXPECT_FALSE(w.layerSwitch[3]);
  EXPECT_EQ(w.weaponKind, 3);
}

TEST_F(KeysTest, RightButtonOpensThePanelOnTheTitleAndInAutoModeOnly) {
  MouseDownProc(w, 2, 0, 0, 0);
  EXPECT_FALSE(w.frameConfigVisible);  // in play it steers the hero
  w.autoMode = true;
  MouseDownProc(w, 2, 0, 0, 0);
  EXPECT_TRUE(w.frameConfigVisible);
  MouseDownProc(w, 2, 0, 0, 0);
  EXPECT_FALSE(w.frameConfigVisible);
  w.autoMode = false;
  // With the game not running the title is up, where the right button works without auto mode.
  w.gameRunning = false;
  w.frameCheatVisible = true;
  MouseDownProc(w, 2, 0, 0, 0);
  EXPECT_TRUE(w.frameConfigVisible);
  EXPECT_TRUE(w.frameCheatVisible);  // unlike Tab, the mouse leaves the shop alone
  // A right click on the open panel belongs to the panel.
  MouseDownProc(w, 2, 0, kConfigLeft + 1000, kConfigTop + 1000);
  // A right click outside the panel would have closed it, as the second click in auto mode did.
  EXPECT_TRUE(w.frameConfigVisible);
}

using PanelDriverTest = DriverFixture;

TEST_F(PanelDriverTest, ScriptControlEventsReachThePanelsInPlay) {
  // Tab opens the panel in test mode only, so the script depends on this setting.
  Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n");
  Write("script.txt",
        "1000500 key Space down\n1000540 key Space up\n"
        "1001500 key X down\n1001540 key X up\n"
        "1003000 key Tab down\n1003040 key Tab up\n"
        "1003100 scroll HScrollLoopInt 10\n"
        "1003200 select ComboWeapon 4\n"
        "1003300 click Check1(2)\n"
        "1003400 click NoSuchControl\n");
  // Script times are in milliseconds on the clock that starts at 1000000. State and picture are
  // both taken at 1004000, after the last event and before the run ends. The exit code of 0 also
  // shows that the unknown control does not stop the run.
  ASSERT_EQ(Run("--input " + Path("script.txt").string() + " --until 1004500 --state 1004000:" +
                Path("s.json").string() + " --shot 1004000:" + Path("s.png").string()),
            0);
  const std::string state = Read("s.json");
  EXPECT_EQ(JsonField(state, "FrameConfigVisible"), "true");
  EXPECT_EQ(JsonField(state, "loopInterval"), "10");
  EXPECT_EQ(JsonField(state, "labelLoopIntCaption"), "ウェイト 10(FPS:100)");
  EXPECT_EQ(JsonField(state, "weaponKind"), "4");
  EXPECT_EQ(JsonField(state, "layerSwitch.0"), "true");
  EXPECT_EQ(JsonField(state, "layerSwitch.1"), "true");
  EXPECT_EQ(JsonField(state, "layerSwitch.2"), "false");
  // An unknown name is reported on the error output and the script goes on.
  EXPECT_NE(Read("err.txt").find("no control named NoSuchControl"), std::string::npos);
  const std::string png = Read("s.png");
  const auto image = DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  ASSERT_TRUE(image.has_value());
  // The mask drops the top byte of the decoded pixel, leaving the colour alone to compare.
  EXPECT_EQ(image->At(370, 200) & 0xFFFFFF, control_colour::kFace);
}

TEST_F(PanelDriverTest, AnOpenPanelHoldsPlayStillAndClosingItResumesAtOnce) {
  Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n");
  // Right goes down after the panel has opened and is not released, so any movement seen later
  // comes from a key held throughout.
  Write("script.txt",
        "1000500 key Space down\n1000540 key Space up\n"
        "1001500 key X down\n1001540 key X up\n"
        "1003000 key Tab down\n1003040 key Tab up\n"
        "1003100 key Right down\n"
        "1005000 key Q down\n1005040 key Q up\n");
  // Builds one state request whose file is named after its offset in milliseconds, so 3500 is
  // taken at 1003500 and read back as "3500".
  const auto at = [this](int ms) {
    return " --state " + std::to_string(1000000 + ms) + ":" + Path(std::to_string(ms)).string();
  };
  ASSERT_EQ(Run("--input " + Path("script.txt").string() + " --until 1006500" + at(3500) + at(4900) + at(6000)), 0);
  EXPECT_EQ(JsonField(Read("3500"), "FrameConfigVisible"), "true");
  // Right is held at both moments, 1.4 seconds apart, so an equal position shows that play stands
  // still behind the panel.
  EXPECT_EQ(JsonField(Read("3500"), "heroX"), JsonField(Read("4900"), "heroX"));
  EXPECT_EQ(JsonField(Read("6000"), "FrameConfigVisible"), "false");
  // The panel closes at 1005000, and a second later the hero has moved with no new key press.
  EXPECT_NE(JsonField(Read("6000"), "heroX"), JsonField(Read("4900"), "heroX"));
}
