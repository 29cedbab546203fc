// Actor drawing: each slot from 35 down to 0, so that lower slots are drawn
// over higher ones; bosses in one pass, everyone else in the other.
#include "render/actor_drawing.h"

#include "audio/sound_bank.h"
#include "enemies/actor_table.h"
#include "render/primitives.h"

namespace {

bool FrogInScene(const World& world) { return world.frogPose != 0 && world.riddenFrog == -1; }

// Slot 35 stands 600 units taller while it is the wild frog.
Single ActorLift(const World& world, int slot) {
  return (slot == kLeaderSlot && FrogInScene(world)) ? 600.0f : 0.0f;
}

void DrawDebugBoxProc(World& world, Single sx, Single sy) {
  const uint32_t blue = Rgb(0, 0, 255);
  SetPenWidthProc(world, 4);
  LineProc(world, sx - 400, sy - 200, sx + 400, sy - 200, blue);
  LineProc(world, sx - 400, sy - 200, sx - 400, sy + 680, blue);
  LineProc(world, sx + 400, sy - 200, sx + 400, sy + 680, blue);
  LineProc(world, sx - 400, sy + 680, sx + 400, sy + 680, blue);
  SetPenWidthProc(world, 1);
}

// The poses an actor shows inside the hero's frog: frozen, and gone once
// the frog has closed its mouth.
void SwallowedPoseProc(World& world, ActorRecord& a) {
  if (world.swallowTimer > 19) {
    a.sprite = -1;
    return;
  }
  const Integer halves = Mod(a.timer / 8.0, 2) != 0 ? 0 : 1;
  switch (a.kind) {
    case 0:
      a.sprite = Mod(a.timer, 8) > 4 ? 4 : 18;
      break;
    case 1:
      a.sprite = 8;
      break;
    case 2:
      a.sprite = Integer(15 + halves);
      break;
    case 3:
      a.sprite = 22;
      if (Mod(a.timer, 8) == 0) a.facingLeft = !a.facingLeft;
      break;
    case 4:
      a.sprite = Integer(28 + halves);
      break;
    default:
      break;
  }
}

// A large picture of a boss, o units toward its back and dy units above its feet.
void DrawBossPictureProc(World& world, const ActorRecord& a, Img set, int index, Single o, Single dy,
                         Single size) {
  const Single shift = a.facingLeft ? o : -o;
  DrawPicProc2(world, Pic(set, index), a.x - world.scrollX - shift, a.y - world.scrollY + world.groundY - dy,
               a.facingLeft, 0, 0, size, size);
}

void DrawBossProc(World& world, int i, const ActorRecord& a) {
  // Its explosion over, the boss is no longer drawn; before that a
  // destroyed boss blinks two frames on and two off.
  if (a.hitPoints < -30) return;
  const Integer level = EffectiveBossLevel(world);
  const bool drawn = (level == 4 && i != kLeaderSlot) || a.hitPoints >= -10 || Mod(IntDiv(a.hitPoints, 2), 2) == 0;
  if (!drawn) return;
  if (i == kLeaderSlot) {
    DrawBossPictureProc(world, a, Img::img_nmz, a.pose == 4 ? 2 : a.walkFrame, 560, 640, 1440);
    return;
  }
  switch (level) {
    case 0:
      DrawBossPictureProc(world, a, Img::img_bigd, a.walkFrame, 560, 640, 1440);
      break;
    case 1:
      DrawBossPictureProc(world, a, Img::img_bigg, a.walkFrame, 720, 960, 1440);
      break;
    case 2:
      // Lower half, then the upper half above it.
      DrawBossPictureProc(world, a, Img::img_bigm, a.walkFrame, 560, 240, 1440);
      DrawBossPictureProc(world, a, Img::img_bigm, 2, 560, 1680, 1440);
      break;
    case 3: {
      // The upper body runs through three pictures, one every three frames
      // of a ten-step cycle offset per slot, and rests on picture 0.
      const int32_t p = IntDiv(Mod(world.tick30 + IntDiv(i, 3) + 30, 30), 3);
      const int f = p < 3 ? p : 0;
      DrawBossPictureProc(world, a, Img::img_kel, 3 * a.walkFrame + f + 3, 560, 560, 1440);
      DrawBossPictureProc(world, a, Img::img_kel, f, 560, 2000, 1440);
      break;
    }
    default:
      break;
  }
}

void DrawRivalProc(World& world, int i, ActorRecord& a, Single sx, Single sy) {
  Integer picture = RivalPictureFor(world, a);
  bool u = a.facingLeft;
  if (a.sprite == 18) u = !u;
  if (i == world.riddenFrog && world.swallowTimer != 0) {
    if (world.swallowTimer > 19) {
      a.sprite = -1;
    } else {
      picture = 6;
    }
  }
  if (a.sprite < 0) return;
  // While the fire magic burns the rival shows its second look, except in
  // the two pictures that look has not got.
  if (world.fireMagic != 0 && picture != 6 && picture != 8) {
    DrawPicProc(world, Pic(Img::img_tome, picture), sx, sy, u);
    if (world.bossEntryFlag == 0) world.bossEntryFlag = 1;
  } else {
    DrawPicProc(world, Pic(Img::img_zenkubo, picture), sx, sy, u);
    world.bossEntryFlag = 0;
  }
  // Its call sounds once each time that look comes on screen.
  const Single feet = a.y - world.scrollY + world.groundY;
  if (world.bossEntryFlag == 1 && 0 < feet && feet < world.screenHeight) {
    PlaySoundProc(world, Sound::TOME);
    world.bossEntryFlag = 2;
  }
}

}  // namespace

Integer RivalPictureFor(const World& world, const ActorRecord& rival) {
  switch (rival.sprite) {
    case 0: return 5;
    case 1: return FrogInScene(world) ? 7 : 1;
    case 2: return rival.pose == 4 ? 4 : FrogInScene(world) ? 3 : 1;
    case 3: return 2;
    case 4: return 6;
    case 5: return 8;
    case 18: return 6;
    case 19: return 3;
    default: return 0;
  }
}

void DrawActorsProc(World& world, Boolean bossPass) {
  for (int i = kLeaderSlot; i >= 0; --i) {
    ActorRecord& a = world.entities[i];
    if (bool(a.isBoss) != bool(bossPass)) continue;
    const Single sx = a.x - world.scrollX;
    const Single sy = a.y - ActorLift(world, i) - world.scrollY + world.groundY;
    if (i == world.pilotTarget && world.showFps && world.autoMode && a.state != 0) {
      world.cameraTarget = Single(i);
      DrawDebugBoxProc(world, sx, sy);
    }
    if (a.state == 0) continue;
    if (i == kLeaderSlot && a.kind == 0) {
      DrawRivalProc(world, i, a, sx, sy);
      continue;
    }
    if (i == world.riddenFrog && world.swallowTimer != 0) SwallowedPoseProc(world, a);
    if (a.sprite < 0) continue;
    if (a.isBoss) {
      DrawBossProc(world, i, a);
    } else {
      DrawPicProc(world, Pic(Img::img_enemy, a.sprite), sx, sy, a.facingLeft);
    }
  }
}

Integer PickActorFrameProc(World&, Integer) { return 0; }
