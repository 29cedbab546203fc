// The cheat shop: help bought with score. The six purchases are key
// commands, which the buttons run; the weapon change exists only here.
#include "ui/cheat_shop.h"

#include <algorithm>
#include <string>

#include "base/numeric.h"
#include "platform/virtual_keys.h"
#include "player/hero_motion.h"
#include "player/items.h"
#include "render/raster/catalogue.h"
#include "ui/controls.h"
#include "ui/key_commands.h"
#include "ui/settings_panel.h"

namespace {

// Each opening puts the frame at (2040, 1000) in the window.
constexpr ControlRect kFrameCheat{2040, 1000, 3495, 3495};
// Sells help for score and draws the shop that offers it. A mouse click passes from
// ShopMouseDownProc through ShopControlClickProc to ShopButtonProc, which sends a purchase on as
// its key and handles a weapon change itself. PurchaseProc checks that buying is allowed, runs one
// Buy procedure and refreshes the shop. RefreshShopProc writes the enabled flags and price
// captions that DrawShopProc and AppendShopKey read, so it has to follow a change of state for the
// shop to show it.
constexpr const char* kFrameCheatCaption = "<<Cheat Shop>>";

// Buttons 0 to 5 with their keys and price labels.
struct PurchaseRow {
  const char* caption;
  int16_t key;
  ControlRect button;
  ControlRect label;
};
// The row order is the index shared by command1Enabled, label1Caption and the offers in
// RefreshShopProc, so these must be reordered together.
constexpr PurchaseRow kPurchases[6] = {
    {"&One up", vk::kLetter('O'), {120, 290, 2055, 300}, {2040, 360, 1200, 180}},
    {"&Weak Enemys Out", vk::kLetter('W'), {120, 640, 2055, 300}, {2040, 720, 1200, 180}},
    {"Use &KAEN MAGIC", vk::kLetter('K'), {120, 1000, 2055, 300}, {2340, 1080, 900, 180}},
    {"Weapon &Upgrade", vk::kLetter('U'), {120, 1360, 2055, 300}, {2340, 1440, 900, 180}},
    {"Ride TAMSE&L CAR", vk::kLetter('L'), {120, 1720, 2055, 300}, {2340, 1800, 900, 180}},
    {"Getback FRO&G", vk::kLetter('G'), {120, 2080, 2055, 300}, {2040, 2160, 1200, 180}},
};

// Buttons 6 to 10: one per weapon kind, showing the weapon's item picture.
constexpr Single kWeaponButtonLeft[5] = {120, 540, 960, 1380, 1800};
constexpr Single kWeaponButtonTop = 2440;
constexpr Single kWeaponButtonWidth = 375;
constexpr Single kWeaponButtonHeight = 300;
constexpr ControlRect kWeaponPriceLabel{2340, 2520, 900, 180};
constexpr ControlRect kImage1{1320, 2880, 960, 960};

constexpr const char* kSoldOut = "SOLD OUT ";

// The index must be 0 to 10; from 6 on it selects a weapon column, so 8 gives the left edge 960.
ControlRect ButtonRect(int index) {
  if (index < 6) return kPurchases[index].button;
  return {kWeaponButtonLeft[index - 6], kWeaponButtonTop, kWeaponButtonWidth, kWeaponButtonHeight};
}

// State 6 is what a weak enemy is put in when bought out, so such an actor stops counting at once.
bool Live(const ActorRecord& actor) { return actor.state != 0 && actor.state != 6; }

// Live ordinary actors in slots 0..34 that are not of kind 6.
bool Weak(const ActorRecord& actor) { return Live(actor) && !actor.isBoss && actor.kind != 6; }

int WeakEnemyCount(const World& world) {
  int n = 0;
  for (int s = 0; s <= 34; ++s) n += Weak(world.entities[s]) ? 1 : 0;
  return n;
}

// In test mode the price is taken whatever the score.
bool CanPay(const World& world, Long price) { return world.testMode || world.score >= price; }

// The clamp keeps the index inside the five weapon levels. The reference lets an upgrade write
// straight into the array.
Integer& CurrentWeaponLevel(World& world) { return world.weaponLevel[std::clamp<int>(world.weaponKind, 0, 4)]; }

// Takes a price; on credit in test mode the score stops at the end of its range.
void PayProc(World& world, Long price) { world.score = SaturateToLong(int64_t{world.score} - price); }

void Sold(World& world, const std::string& message) { ShowMessageProc(world, message, 100); }
void Refused(World& world, const char* message) { ShowMessageProc(world, message, 30); }

void BuyExtraLifeProc(World& world) {
  // The limit matches the offer in RefreshShopProc: nine lives is the most the shop sells up to.
  // One unit of score is shown as 100 points, so 100 reads as 10,000.
  if (world.lives > 8 || !CanPay(world, 100)) return Refused(world, "1UP IS NOT AVAILABLE.");
  PayProc(world, 100);
  world.nextExtend = SaturateToLong(int64_t{world.nextExtend} - 100);  // the next free life stays as near as it was
  world.lives += 1;
  Sold(world, "1UP: -10,000 pts.");
}

void BuyWeakEnemiesOutProc(World& world) {
  const int n = WeakEnemyCount(world);
  // Each enemy costs 10, shown as 1,000 points: three cost 30 and read "-3,000 pts." With none
  // left the purchase is refused, not sold for nothing.
  if (n < 1 || !CanPay(world, 10 * n)) return Refused(world, "WEAK ENEMYS OUT IS NOT AVAILABLE.");
  // Knocked out on the spot: no points, no items, no sound.
  for (int s = 0; s <= 34; ++s) {
    // This makes Weak false for the actor, so the price below uses the n counted before the loop.
    if (Weak(world.entities[s])) world.entities[s].state = 6;
  }
  PayProc(world, 10 * n);
  Sold(world, "WEAK ENEMYS OUT: -" + std::to_string(n) + ",000 pts.");
}

void BuyFireMagicProc(World& world) {
  // A non-zero fireMagic means one is already under way, so a second can't be bought on top of it.
  if (world.fireMagic != 0 || !CanPay(world, 200)) return Refused(world, "USE KAEN IS NOT AVAILABLE.");
  world.fireTrail[0][0].x = world.heroX;
  world.fireTrail[0][0].y = world.heroY - HeroLiftProc(world);
  // The sign carries the direction, and both values are non-zero, which is what closes the offer.
  world.fireMagic = world.heroFacingLeft ? 1.0f : -1.0f;
  world.fireFacingLeft = world.heroFacingLeft;
  PayProc(world, 200);
  Sold(world, "USE KAEN MAGIC: -20,000 pts.");
}

void BuyWeaponUpgradeProc(World& world) {
  Integer& level = CurrentWeaponLevel(world);
  // The price follows the current level: 200 at level 1, 400 at 2 and 1000 at 5. Level 8 is the
  // last and is refused below.
  const Long price = 200 * level;
  if (level > 7 || !CanPay(world, price)) return Refused(world, "WEAPON UPGRADE IS NOT AVAILABLE.");
  PayProc(world, price);
  // level is a reference into the array, so the message has to be built before the steps below
  // change it.
  Sold(world, "WEAPON UPGRADE: -" + std::to_string(20 * level) + ",000 pts.");
  // Level 0 costs nothing and stays 0.
  if (level == 1)
    level = 2;
  else if (level == 2)
    level = 5;
  else if (level == 5)
    level = 8;
}

void BuyCarProc(World& world) {
  // Both -1 values mean "none": the car is sold only while no frog is ridden and no car is out.
  if (world.riddenFrog != -1 || world.carState != -1 || !CanPay(world, 800)) {
    return Refused(world, "RIDE TAMSEL CAR IS NOT AVAILABLE.");
  }
  // Put 480 units ahead of the hero and driving his way, as the car item does.
  const bool left = world.heroFacingLeft;
  world.carPhase = 2;
  world.carFacingLeft = left;
  world.carY = world.heroY - 1;
  world.carX = left ? world.heroX - 480 : world.heroX + 480;
  // Leaving -1 marks the car as out, which disables its button at the next refresh.
  world.carState = 0;
  world.carVx = left ? -32.0f : 32.0f;
  world.carVy = 0;
  world.carRideTimer = 1030;
  PayProc(world, 800);
  Sold(world, "RIDE TAMSEL CAR: -80,000 pts.");
}

void GetbackFrogProc(World& world) {
  if (world.riddenFrog == -1) {
    // The frog costs ten times as much while the actor in slot 35 is live: 1000 against 100, shown
    // as 100,000 and 10,000 points.
    const Long price = Live(world.entities[35]) ? 1000 : 100;
    if (!CanPay(world, price)) {
      // A refusal does not return here, so the capture box and the swallow timer below are still
      // set.
      Refused(world, "GETBACK FROG IS NOT AVAILABLE.");
    } else {
      world.riddenFrog = 35;
      PayProc(world, price);
      world.frogX = world.heroX;
      world.frogY = world.heroY;
      Sold(world, "GETBACK FROG: -" + std::to_string(price / 10) + ",000 pts.");
    }
  } else {
    world.riddenFrog = -1;  // getting off is free and silent
  }
  // The capture box follows; checking it turns the ridden frog into 0.
  SetCheckBoxProc(world, kCheckgamap, world.riddenFrog != -1 ? 1 : 0);
  world.swallowTimer = 0;
}

// The frame goes first because it fills the whole canvas; the picture, buttons and labels are
// painted over it.
void DrawShopProc(World& world) {
  const uint32_t black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
  const ControlCanvas canvas = FrameCanvas(kFrameCheat);
  DrawFrameProc(world, canvas, kFrameCheatCaption, black, white);
  DrawStretchedPictureProc(world, canvas, kImage1, Pic(Img::img_tama, 0));
  for (int i = 0; i < 6; ++i) {
    DrawButtonProc(world, canvas, kPurchases[i].button, kPurchases[i].caption, world.command1Enabled[i]);
    DrawLabelProc(world, canvas, kPurchases[i].label, world.label1Caption[i], white, true);
  }
  for (int w = 0; w < 5; ++w) {
    DrawPictureButtonProc(world, canvas, ButtonRect(6 + w), Pic(Img::img_syr, kWeaponPicture[w]),
                          world.command1Enabled[6 + w]);
  }
  DrawLabelProc(world, canvas, kWeaponPriceLabel, world.label1Caption[6], white, true);
}

}  // namespace

Boolean PurchaseAllowed(const World& world, Boolean guarded) {
  // The timer must stand at exactly 160; a purchase is turned down at any other value.
  if (!world.gameRunning || world.sceneCardTimer != 160 || world.bonusStage) return false;
  return !(guarded && world.sceneNo == 20 && world.entities[35].kind == 0);
}

void PurchaseProc(World& world, int16_t keyCode) {
  // Only W is unguarded, so it still works in scene 20 while slot 35 is of kind 0.
  const bool guarded = keyCode != vk::kLetter('W');
  if (!PurchaseAllowed(world, guarded)) return;
  switch (keyCode) {
    case vk::kLetter('O'):
      BuyExtraLifeProc(world);
      break;
    case vk::kLetter('W'):
      BuyWeakEnemiesOutProc(world);
      break;
    case vk::kLetter('K'):
      BuyFireMagicProc(world);
      break;
    case vk::kLetter('U'):
      BuyWeaponUpgradeProc(world);
      break;
    case vk::kLetter('L'):
      BuyCarProc(world);
      break;
    case vk::kLetter('G'):
      GetbackFrogProc(world);
      break;
    default:
      // An unknown key leaves without a refresh, whereas a known one refreshes the shop even when
      // it was refused.
      return;
  }
  RefreshShopProc(world);
}

// Availability here ignores the score, so an enabled button can still answer with a refusal when
// the player can't pay.
void RefreshShopProc(World& world) {
  LoadPanelsProc(world);
  auto offer = [&world](int i, bool available, const std::string& price) {
    world.command1Enabled[i] = available;
    world.label1Caption[i] = available ? price : kSoldOut;
  };
  const auto thousands = [](Long n) { return std::string("-").append(std::to_string(n)).append(",000 pts."); };
  offer(0, world.lives < 9, "-10,000 pts.");
  const int weak = WeakEnemyCount(world);
  offer(1, weak >= 1, thousands(weak));
  offer(2, world.fireMagic == 0, "-20,000 pts.");
  const Integer level = CurrentWeaponLevel(world);
  // The argument is the price divided by 10, as in the upgrade's message: level 5 costs 1000 and
  // reads "-100,000 pts."
  offer(3, level != 8, thousands(20 * level));
  offer(4, world.riddenFrog == -1 && world.carState == -1, "-80,000 pts.");
  offer(5, world.riddenFrog == -1, thousands(Live(world.entities[35]) ? 100 : 10));
  // The weapon in hand can't be bought again, so its button alone is disabled.
  for (int w = 0; w < 5; ++w) world.command1Enabled[6 + w] = w != world.weaponKind;
}

void ShopButtonProc(World& world, Integer index) {
  LoadPanelsProc(world);
  if (index >= 0 && index <= 5) {
    // Sending the key makes a button and its key share one path, with the same checks and
    // messages.
    KeyDownProc(world, kPurchases[index].key, 0);
    return;
  }
  // Negative indexes also end here, since the branch above took only 0 to 5.
  if (index < 6 || index > 10) return;
  const Integer kind = static_cast<Integer>(index - 6);
  // The new weapon keeps the level it had.
  if (kind != world.weaponKind && CanPay(world, 100)) {
    PayProc(world, 100);
    world.weaponKind = kind;
    ShowMessageProc(world, "WEAPON CHANGE: -10,000 pts.", 100);
  }
  // The refresh moves the disabled button to the new weapon; it also runs when nothing was bought.
  RefreshShopProc(world);
}

void ShopControlClickProc(World& world, Integer index) {
  LoadPanelsProc(world);
  // The range tests stand before the array read, so an index from a script can't reach outside
  // command1Enabled.
  if (!world.frameCheatVisible || index < 0 || index > 10 || !world.command1Enabled[index]) return;
  world.comboWeaponFocused = false;  // the button takes the focus
  ShopButtonProc(world, index);
}

void DrawCheatShopProc(World& world) {
  if (world.frameCheatVisible) DrawShopProc(world);
}

ControlCanvas ShopCanvas() { return FrameCanvas(kFrameCheat); }

void AppendShopKey(const World& world, std::string& key) {
  for (const Boolean enabled : world.command1Enabled) key += enabled ? '1' : '0';
  for (const std::string& caption : world.label1Caption) {
    key += caption;
    // The terminator keeps neighbouring captions apart; without it "ab", "c" and "a", "bc" would
    // give the same key.
    key += '\0';
  }
}

Boolean ShopMouseDownProc(World& world, Integer button, Single xUnits, Single yUnits) {
  if (!world.frameCheatVisible || !ControlHit(kFrameCheat, xUnits, yUnits)) return false;
  // Other mouse buttons are swallowed without effect, so the click doesn't go on to whatever lies
  // behind the shop.
  if (button != 1) return true;
  // Button rectangles are relative to the frame: a click at (2200, 1400) becomes (160, 400), which
  // lies in button 0.
  const Single x = xUnits - kFrameCheat.left, y = yUnits - kFrameCheat.top;
  for (int i = 0; i <= 10; ++i) {
    if (ControlHit(ButtonRect(i), x, y)) {
      ShopControlClickProc(world, static_cast<Integer>(i));
      break;
    }
  }
  // The frame takes the click even between buttons or on a disabled one.
  return true;
}
