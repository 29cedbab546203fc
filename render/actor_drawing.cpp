// Actor drawing: each slot from 35 down to 0, so that lower slots are drawn
// over higher ones; bosses in one pass, everyone else in the other.
#include "render/actor_drawing.h"

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "render/boss_arms.h"
#include "render/raster/primitives.h"

namespace {

bool FrogInScene(const World& world) { return world.frogPose != 0 && world.riddenFrog == -1; }

// Slot 35 stands 600 units taller while it is the wild frog.
Single ActorLift(const World& world, int slot) { return (slot == kLeaderSlot && FrogInScene(world)) ? 600.0f : 0.0f; }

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
void DrawBossPictureProc(World& world, const ActorRecord& a, Img set, int index, Single o, Single dy, Single size) {
  const Single shift = a.facingLeft ? o : -o;
  DrawPicProc2(world, Pic(set, index), a.x - world.scrollX - shift, a.y - world.scrollY + world.groundY - dy,
               a.facingLeft, 0, 0, size, size);
}

// The swordsman's frame for this frame; while a panel is shown he keeps the
// last one and his rush counter stands still.
void PickSwordsmanFrameProc(World& world, int i, ActorRecord& a) {
  if (world.frameConfigVisible || world.frameCheatVisible) return;
  a.sprite = PickActorFrameProc(world, Integer(i));
  if (world.heroState != kHeroDying) return;
  if (a.sprite == 0 && world.heroY - world.scrollY + world.groundY + 480 > world.screenHeight) {
    a.sprite = 16;  // the hero has fallen off the screen: he gloats
  } else if (a.sprite == 4 && a.walkVx == 0 && a.airVx == 0 && a.vy < 0) {
    a.sprite = 17;
  }
}

void DrawBossProc(World& world, int i, ActorRecord& a) {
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
      // The arm is held behind the body.
      BossArmsProc(world, Integer(i), 0);
      DrawBossPictureProc(world, a, Img::img_bigg, a.walkFrame, 720, 960, 1440);
      break;
    case 2:
      // Lower half, the arm, then the upper half above it.
      DrawBossPictureProc(world, a, Img::img_bigm, a.walkFrame, 560, 240, 1440);
      BossArmsProc(world, Integer(i), 0);
      DrawBossPictureProc(world, a, Img::img_bigm, 2, 560, 1680, 1440);
      break;
    case 3: {
      // The upper body runs through three pictures, one every three frames
      // of a ten-step cycle offset per slot, and rests on picture 0.
      const int32_t p = IntDiv(Mod(world.tick30 + IntDiv(i, 3) + 30, 30), 3);
      const int f = p < 3 ? p : 0;
      // The back arm lies between the two halves, the front arm over both.
      DrawBossPictureProc(world, a, Img::img_kel, 3 * a.walkFrame + f + 3, 560, 560, 1440);
      BossArmsProc(world, Integer(i), 0);
      DrawBossPictureProc(world, a, Img::img_kel, f, 560, 2000, 1440);
      BossArmsProc(world, Integer(i), 1);
      break;
    }
    case 4:
      PickSwordsmanFrameProc(world, i, a);
      DrawBossPictureProc(world, a, Img::img_gng, a.sprite, 480, 480, 960);
      // The crouch adds a smaller picture at his feet.
      if (a.sprite == 6) DrawBossPictureProc(world, a, Img::img_gng, 7, 320, -240, 640);
      break;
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
    case 0:
      return 5;
    case 1:
      return FrogInScene(world) ? 7 : 1;
    case 2:
      return rival.pose == 4 ? 4 : FrogInScene(world) ? 3 : 1;
    case 3:
      return 2;
    case 4:
      return 6;
    case 5:
      return 8;
    case 18:
      return 6;
    case 19:
      return 3;
    default:
      return 0;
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

namespace {

// Frames 1, 2, 3, 2 of a four-step cycle.
Integer StrideFrame(int32_t step) {
  const int32_t f = Mod(step, 4) + 1;
  return Integer(f == 4 ? 2 : f);
}

bool WithinFloorOverhang(const ActorRecord& a) { return a.floorLeft - 240 <= a.x && a.x <= a.floorRight + 240; }

// Idle on his floor: walks, now and then winds up a rush, and once worn
// down throws sword waves.
Integer SwordsmanIdleProc(World& world, int slot, ActorRecord& a) {
  const Long c = world.chaserClock;
  Integer result = 0;
  if (world.heroState == kHeroDying && a.walkVx == 0) {
    a.facingLeft = world.heroX <= a.x;
  } else if (WithinFloorOverhang(a)) {
    a.walkVx = a.facingLeft ? -32.0f : 32.0f;
    world.bossRush[slot] = OneIn(world.random, 30) ? 1 : 0;
    result = StrideFrame(IntDiv(c, 4));
  }
  // The draw is made whether or not it is needed.
  const bool unlucky = Mod(world.random.Next() * 10, 10) != 0;
  if (!(a.hitPoints > 39 || world.bossRush[slot] != 0 || AreShotsBusy(world, slot) ||
        (unlucky && world.heroState != kHeroStunned))) {
    world.bossRush[slot] = -1;
  }
  return result;
}

// Two sword waves, one fanning up and one down.
Integer SwordWavesProc(World& world, int slot, ActorRecord& a) {
  const Single d = a.facingLeft ? -1.0f : 1.0f;
  for (int n = 1; n >= 0; --n) {
    ShotRecord& shot = world.enemyShots[n][slot];
    if (shot.phase != 0) continue;
    shot.kind = 7;
    // Over a dying hero the waves vanish at once.
    shot.phase = world.heroState == kHeroDying ? 25 : 1;
    shot.x = a.x + 160 * d;
    shot.y = n == 0 ? a.y - 500 : a.y;
    shot.vx = 192 * d;
    shot.vy = n == 0 ? -100.0f : 100.0f;
    shot.floorLeft = d;
  }
  if (world.enemyShots[0][slot].phase > 23 && world.enemyShots[1][slot].phase > 23) world.bossRush[slot] = 0;
  return 18;
}

// Winding up in place, with dust kicked up behind him.
Integer SwordsmanWindUpProc(World& world, int slot, ActorRecord& a) {
  const Long c = world.chaserClock;
  if (Mod(c, 4) == 0) PlaySoundProc(world, Sound::SWORD);
  world.bossRush[slot] += 1;
  a.facingLeft = a.walkVx <= 0;
  const Single sx = a.x - world.scrollX;
  const Single sy = a.y - world.scrollY + world.groundY;
  // OR with the inverted pen lightens what lies under each puff.
  SetDrawModeProc(world, DrawMode::MergeNotPen);
  for (int puff = 0; puff < 6; ++puff) {
    SetPenWidthProc(world, Mod(world.random.Next() * 10, 10) + 2);
    const Single e = Single((a.facingLeft ? 1 : -1) * Mod(world.random.Next() * 500, 500));
    const Single q = Single(Mod(world.random.Next() * 200, 200) - 100);
    LineProc(world, sx + e, sy + 400 + q, sx + e, sy + 400 + q, Rgb(40, 40, 40));
  }
  SetDrawModeProc(world, DrawMode::Copy);
  SetPenWidthProc(world, 1);
  return StrideFrame(c);
}

// On his floor, or throwing: the rush counter's phases.
Integer SwordsmanRushProc(World& world, int slot, ActorRecord& a) {
  const Long c = world.chaserClock;
  Integer& rush = world.bossRush[slot];
  if (rush == 0) return SwordsmanIdleProc(world, slot, a);
  if (rush == -1) return SwordWavesProc(world, slot, a);
  if (rush >= 1 && rush <= 19) return SwordsmanWindUpProc(world, slot, a);
  if (rush >= 20 && rush <= 69) {
    rush += 1;
    if (Mod(c, 4) == 0) PlaySoundProc(world, Sound::SWORD_ROLL);
    a.motion = 3;
    return Integer(Mod(IntDiv(c, 2), 4) + 9);
  }
  if (rush >= 70 && rush <= 89) {
    rush += 1;
    a.motion = 1;
    return Integer(Mod(IntDiv(c, 4), 2) + 13);
  }
  rush = 0;
  return 0;
}

// In the air or off his floor; he kicks off the walls of the stage.
Integer SwordsmanAirProc(World& world, int slot, ActorRecord& a) {
  if ((a.vy == 0 || world.heroState == kHeroDying) && a.motion == 1 && a.state != 5) return 0;
  const bool atWall = (a.facingLeft && a.walkVx < 0 && a.x > world.floorRight[0] - 720) ||
                      (!a.facingLeft && a.walkVx > 0 && a.x < world.floorLeft[0] + 720);
  if (atWall && a.vy > -40) a.vy = -40;
  if (a.vy < 10) {
    Integer& rush = world.bossRush[slot];
    if (a.vy != 0 && rush != 0 && !(rush >= 20 && rush <= 70)) rush = 0;
    return atWall ? 15 : 4;
  }
  return atWall ? 15 : 5;
}

}  // namespace

Integer PickActorFrameProc(World& world, Integer slot) {
  ActorRecord& a = world.entities[slot];
  const Long c = world.chaserClock;
  if (a.state == 6) {
    // Knocked out he spins as he falls.
    a.facingLeft = Mod(IntDiv(c, 4), 2) != 0;
    a.y += a.vy;
    a.vy += 8;
    world.bossRush[slot] = 0;
    return 8;
  }
  const bool onFloor = a.y + 1 == a.floorY;
  const bool braced = a.walkVx == 0 && a.state != 1 && a.timer > 0 && world.shakeTimer > 0 && a.vy >= 0 && onFloor &&
                      WithinFloorOverhang(a);
  const bool droppingFast = a.vy > 50 && (!onFloor || a.x + 240 < a.floorLeft || a.floorRight < a.x - 240);
  if (braced || droppingFast) return 6;
  if ((a.state == 2 && onFloor) || world.bossRush[slot] == -1) return SwordsmanRushProc(world, slot, a);
  return SwordsmanAirProc(world, slot, a);
}
