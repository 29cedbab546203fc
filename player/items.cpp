// Items and pickups: the falling jewel of a scene, the items that knocked-out
// actors leave behind, and the early bonus stage's jewel field.
#include "player/items.h"

#include <string>

#include "audio/sound_bank.h"
#include "base/score_award.h"
#include "player/hero_motion.h"
#include "render/raster/primitives.h"

namespace {

using namespace text_colour;

// The jewel starts falling when its clock reaches this count.
constexpr Integer kJewelDrop = 1000;
constexpr Single kJewelTop = -14000;

// The hero's pickup window: 240 to each side, from 240 above the lifted
// feet (on a frog or in the car) to 240 below the feet.
bool WithinReach(const World& world, Single x, Single y) {
  const Single lift = HeroLiftProc(world);
  return world.heroX - 240 < x && x < world.heroX + 240 && world.heroY - lift - 240 < y && y < world.heroY + 240;
}

bool PanelShown(const World& world) { return world.frameConfigVisible || world.frameCheatVisible; }

// The clock of the scene's one jewel: it appears at 1000, falls, and comes
// again from the top at a new x each time it passes the bottom uncaught.
void MoveJewelProc(World& world) {
  world.tick30 = static_cast<Integer>(Mod(world.tick30 + 1, 30));
  if (world.stageTimer >= 0) world.stageTimer += 1;
  if (world.stageTimer == kJewelDrop) {
    const Single span = world.screenWidth - 480;
    world.jewelX = static_cast<Single>(Mod(world.random.Next() * span, span) + 240);
    world.jewelY = kJewelTop;
  }
  if (world.stageTimer <= kJewelDrop || world.stageTimer >= 2001) return;
  world.jewelY += 40;
  if (WithinReach(world, world.jewelX, world.jewelY)) {
    AddScoreProc(world, 100);
    world.stageTimer = -1;
    world.jewels += 1;
    const bool lateScene = world.sceneNo >= 11 && world.sceneNo <= 19;
    PlaySoundProc(world, world.jewels == 3 && lateScene ? Sound::DINGA_PLAYBALL : Sound::NIN_TAMAGET);
    return;
  }
  if (world.jewelY > world.screenHeight) {
    world.stageTimer = kJewelDrop - 1;
    world.jewelY = kJewelTop;
  }
}

void DrawJewelProc(World& world) {
  const Single x = world.jewelX - world.scrollX;
  const Single y = world.jewelY - world.scrollY + world.groundY;
  DrawPicProc(world, Pic(Img::img_tama, Mod(IntDiv(world.tick30, 2), 4)), x, y, false);
  // In the late scenes the mark of the jewel to come is laid over it.
  if (world.sceneNo > 10) DrawPicProc2(world, Pic(Img::img_logo, world.jewels), x - 110, y + 120, true, 0, 0, 240, 240);
  const Single half = world.screenWidth / 2;
  if (world.heroX > world.jewelX + half) {
    DrawPicProc(world, Pic(Img::img_arrow, 0), 3900, 2200, true);
  } else if (world.heroX < world.jewelX - half) {
    DrawPicProc(world, Pic(Img::img_arrow, 0), 3900, 2200, false);
  }
}

// The white box with its inner box, which flashes into the given colour for
// two frames of every thirty.
void DrawItemFrameProc(World& world, Single x, Single y, uint32_t flash) {
  FillBoxProc(world, x - 135, y + 100, x + 145, y + 375, kWhite);
  FillBoxProc(world, x - 110, y + 120, x + 120, y + 350, world.tick30 < 2 ? flash : kRed);
}

void DrawItemProc(World& world, int slot, Single x, Single y) {
  const Integer kind = world.dropKind[slot];
  if (kind >= 0 && kind <= 4) {
    DrawItemFrameProc(world, x, y, kYellow);
    DrawPicProc(world, Pic(Img::img_syr, kWeaponPicture[kind]), x, y, false);
  } else if (kind == 5) {
    SetPenWidthProc(world, 20);
    LineProc(world, x + 10, y + 100, x + 10, y + 380, kRed);
    SetPenWidthProc(world, 16);
    LineProc(world, x + 10, y + 100, x + 10, y + 380, world.tick30 < 2 ? kWhite : kYellow);
    SetPenWidthProc(world, 1);
    DrawPicProc(world, Pic(Img::img_syr, 5), x - 20, y, false);
  } else if (kind == 6) {
    DrawItemFrameProc(world, x, y, kMagenta);
    DrawPicProc(world, Pic(Img::img_wr, 20 + Mod(IntDiv(world.chaserClock, 10), 2)), x + 40, y + 80, false);
  } else {
    // Each scroll turns through its pictures at its own point of the cycle.
    const int p = IntDiv(Mod(world.tick30 + slot + 30, 30), 2);
    DrawPicProc(world, Pic(Img::img_maki, p < 4 ? p : 3), x, y, false);
  }
}

// 0 -> 1 -> 2 -> 5 -> 8; a level between steps goes on to the next one.
Integer NextWeaponLevel(Integer level) {
  if (level < 1) return 1;
  if (level < 2) return 2;
  if (level < 5) return 5;
  return 8;
}

void TakeItemProc(World& world, int slot) {
  const Integer kind = world.dropKind[slot];
  const bool facingLeft = world.heroFacingLeft;
  if (kind >= 0 && kind <= 4) {
    world.weaponKind = kind;
    if (world.weaponLevel[kind] >= 8) {
      AddScoreProc(world, 10);
    } else {
      world.weaponLevel[kind] = NextWeaponLevel(world.weaponLevel[kind]);
    }
  } else if (kind == 5) {
    world.fireTrail[0][0].x = world.dropX[slot];
    world.fireTrail[0][0].y = world.dropY[slot] - HeroLiftProc(world);
    world.fireMagic = facingLeft ? 1 : -1;
    world.fireFacingLeft = facingLeft;
  } else if (kind == 6) {
    if (world.carState == -1) {
      // The car rolls in from 480 ahead of the hero.
      world.carPhase = 2;
      world.carFacingLeft = facingLeft;
      world.carY = world.heroY - 1;
      world.carX = world.heroX + (facingLeft ? -480 : 480);
      world.carState = 0;
      world.carVx = facingLeft ? -32 : 32;
      world.carVy = 0;
    }
    world.carRideTimer = 1030;
  } else {
    world.scrollsTaken += 1;
    AddScoreProc(world, 10);
  }
  world.dropKind[slot] = -1;
  PlaySoundProc(world, Sound::NIN_ITEMGET);
}

// The pilot's debug view: the camera follows the item it goes for, framed
// in blue.
void FramePilotItemProc(World& world, int slot, Single x, Single y) {
  world.cameraTarget = static_cast<Single>(slot);
  SetPenWidthProc(world, 4);
  const uint32_t blue = Rgb(0, 0, 255);
  const Single left = x - 400, right = x + 400, top = y - 200, bottom = y + 680;
  LineProc(world, left, top, right, top, blue);
  LineProc(world, right, top, right, bottom, blue);
  LineProc(world, right, bottom, left, bottom, blue);
  LineProc(world, left, bottom, left, top, blue);
  SetPenWidthProc(world, 1);
}

bool HoldsLiveActor(const World& world, int slot) {
  const Integer state = world.entities[slot].state;
  return state != 0 && state != 6;
}

}  // namespace

void JewelStageProc(World& world) {
  world.sceneOver = true;
  world.tick30 = static_cast<Integer>(Mod(world.tick30 + 1, 60));
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 3; ++j) {
      if (!world.jewelFieldPresent[j][i]) continue;
      world.sceneOver = false;
      const Single x = world.jewelFieldX[j][i], y = world.jewelFieldY[j][i];
      const int phase = IntDiv(world.tick30, 3);
      DrawPicProc(world, Pic(Img::img_tama, phase < 4 ? phase : 0), x - world.scrollX,
                  y - world.scrollY + world.groundY, false);
      if (world.heroX > x - 240 && world.heroX < x + 240 && world.heroY > y - 240 && world.heroY < y + 240) {
        AddScoreProc(world, 100);
        world.jewelFieldPresent[j][i] = false;
        world.scrollsTaken += 1;
        PlaySoundProc(world, Sound::NIN_ITEMGET);
      }
    }
  }
  const Integer before = world.stageTimer;
  world.stageTimer -= 1;
  if (before == 1) world.sceneOver = true;
}

void ItemsProc(World& world) {
  if (!PanelShown(world)) MoveJewelProc(world);
  if (world.stageTimer > kJewelDrop) DrawJewelProc(world);
  const bool pilotView = world.showFps && world.autoMode;
  for (int i = 0; i <= 35; ++i) {
    if (world.dropKind[i] == -1) continue;
    const Single x = world.dropX[i] - world.scrollX;
    const Single y = world.dropY[i] - world.scrollY + world.groundY;
    DrawItemProc(world, i, x, y);
    if (pilotView && world.pilotTarget == i && !HoldsLiveActor(world, i)) FramePilotItemProc(world, i, x, y);
    if (WithinReach(world, world.dropX[i], world.dropY[i])) TakeItemProc(world, i);
  }
}
