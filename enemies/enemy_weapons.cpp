// Enemy weapons: each actor's two shot records, launched from its attack
// pose, flown, exploded and tested against the hero, who can parry them.
#include "enemies/enemy_weapons.h"

#include <cmath>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "player/hero_motion.h"
#include "player/hero_weapons.h"

namespace {

constexpr Integer kVanish = 24;

bool IsBombKind(Integer kind) { return kind == 2 || kind == 5 || kind == 6; }

// Sounds of an actor's own shots are heard only while it is on screen.
void PlayActorSoundProc(World& world, int slot, Sound sound) {
  if (world.enemySoundOn && IsActorOnScreen(world, world.entities[slot])) PlaySoundProc(world, sound);
}

Single FrogLift(const World& world, int slot) { return IsWildFrog(world, slot) ? 600 : 0; }

// The speeds of a fresh shot of the thrower's kind, and its sound.
Sound AimShotProc(World& world, const ActorRecord& thrower, ShotRecord& shot) {
  const Single s = thrower.facingLeft ? -1 : 1;
  switch (thrower.kind) {
    case 0:
      shot.vx = 64 * s;
      shot.vy = 0;
      return Sound::NIN_SYR;
    case 1:
      shot.vx = 64 * s;
      shot.vy = OneIn(world.random, 2) ? 96 : -96;
      return Sound::NIN_KAMA;
    case 2:
      if (OneIn(world.random, 2)) {
        shot.vx = 64 * s / 1.5f;
        shot.vy = -40;
      } else {
        shot.vx = 64 * s / 4;
        shot.vy = -80;
      }
      return Sound::NIN_THROW;
    case 3:
      // Sideways at a hero on the same floor or above; dropped on one below.
      if (thrower.floorY >= world.heroFloorY || (world.stageLayout >= 8 && world.stageLayout <= 11)) {
        shot.vx = 64 * s;
        shot.vy = 0;
      } else {
        shot.vx = 0;
        shot.vy = 128;
      }
      return Sound::NIN_LASER;
    case 4:
      shot.vx = 192 * s;
      shot.vy = -40;
      return Sound::NIN_ARROW;
    default:
      if (thrower.y >= world.floorY[7]) {
        if (thrower.kind == 6) {
          shot.vx = s * 64;
          shot.vy = -40;
        } else {
          shot.vx = Single(s * 16 * (1 + Mod(world.random.Next() * 3, 3)));
          shot.vy = -80;
        }
      } else if (!(world.stageLayout == 11 && world.finalIntroTimer != world.finalIntroLength)) {
        // Dropped from high up: a sideways speed of magnitude 1 marks it.
        shot.vx = -s;
        shot.vy = 80;
      }
      return Sound::NIN_THROW;
  }
}

// The bomb blows up where it is.
void ExplodeProc(ShotRecord& shot) {
  shot.vx = shot.vx > 0 ? 1 : -1;
  shot.phase = 2;
}

// One frame of motion; true when the shot can hit the hero this frame.
bool MoveShotProc(World& world, int slot, int record, ShotRecord& shot) {
  const ActorRecord& thrower = world.entities[slot];
  // The vanishing spark, whatever the kind.
  if (shot.phase == kVanish) {
    shot.phase = 25;
    shot.sprite = 2;
    return false;
  }
  if (shot.phase == 25) {
    shot.phase = 0;
    shot.sprite = 2;
    return false;
  }
  switch (shot.kind) {
    case 2:
      if (shot.phase == 1) {
        shot.sprite = 3;
        shot.x += shot.vx;
        shot.y += shot.vy;
        if (shot.y < shot.floorY) {
          if (shot.vy < 160) shot.vy += 4;
        } else if (ShotLandsProc(world, shot)) {
          shot.phase = 2;
          PlayActorSoundProc(world, slot, Sound::NIN_BOM);
        }
        return true;
      }
      shot.sprite = Integer(Mod(shot.phase / 2.0, 2) + 4);
      shot.phase += 1;
      if (shot.phase >= kVanish) {
        shot.phase = 0;
        return false;
      }
      return true;
    case 4:
      if (shot.phase != 1) {
        shot.phase = 0;  // stuck for one frame, then gone
        return false;
      }
      shot.sprite = 9;
      shot.x += shot.vx;
      shot.y += shot.vy;
      if (shot.y - 240 < shot.floorY) {
        shot.vy += 4;
      } else if (ShotLandsProc(world, shot)) {
        shot.phase = 2;
      }
      return true;
    case 5:
    case 6:
      if (shot.phase == 1) {
        shot.sprite = Integer(Mod(world.tick30, 2) + 15);
        shot.y += shot.vy;
        const bool dropped = std::fabs(shot.vx) == 1;
        if (!dropped) {
          shot.x += shot.vx;
          if (shot.vy < 160) shot.vy += 2;
        }
        if (shot.y >= shot.floorY) {
          bool explodes;
          if (shot.floorLeft < shot.x && shot.x < shot.floorRight) {
            // A dropped bomb falls through the floors above the hero's.
            explodes = !(dropped && world.heroFloorY > shot.y);
            if (!explodes) shot.floorY = FindFloorProc(world, shot.y, shot.floorLeft, shot.floorRight);
          } else {
            shot.floorY = FindFloorProc(world, shot.y, shot.floorLeft, shot.floorRight);
            explodes = shot.y >= world.groundY;
          }
          if (explodes) {
            ExplodeProc(shot);
            PlayActorSoundProc(world, slot, Sound::NIN_BOM);
          }
        }
        return true;
      }
      shot.sprite = Integer(Mod(shot.phase / 2.0, 2) + 17);
      shot.phase += 1;
      // The blast swings from side to side, ever wider.
      shot.x += shot.vx * (shot.phase - 2) * (IntDiv(shot.phase, 2) % 2 == 0 ? -12 : 12);
      if (shot.phase >= kVanish) {
        shot.phase = 0;
        return false;
      }
      return true;
    default:  // kinds 0, 1, 3 and 7 count their flight frames
      break;
  }
  switch (shot.kind) {
    case 0:
      shot.sprite = Integer(Mod(shot.phase, 2));
      break;
    case 1:
      shot.sprite = 6;
      break;
    case 3:
      shot.sprite = Integer(Mod(shot.phase, 2) + (shot.vx == 0 ? 10 : 7));
      break;
    case 7:
      shot.sprite = Integer(record == 0 ? 19 + Mod(shot.phase, 4) : 22 - Mod(shot.phase, 4));
      break;
    default:
      break;
  }
  shot.phase += 1;
  if (shot.kind == 3) {
    // A bolt thrown sideways moves only across, a dropped one only down.
    if (shot.vx == 0) {
      shot.y += shot.vy;
    } else {
      shot.x += shot.vx;
    }
  } else {
    shot.x += shot.vx;
    shot.y += shot.vy;
  }
  if (shot.kind == 1) {
    // It weaves about the thrower's height.
    shot.vy += shot.y <= thrower.y - FrogLift(world, slot) ? 16 : -16;
  } else if (shot.kind == 7) {
    if (Mod(shot.phase, 8) == 0) PlayActorSoundProc(world, slot, Sound::NIN_KAMA);
    if (record == 0) {
      if (shot.vy < 100) shot.vy += 10;
    } else if (shot.vy > -100) {
      shot.vy -= 10;
    }
    // The pair fans out up and down and swings back; floorLeft holds the direction.
    shot.vx -= 16 * shot.floorLeft;
  }
  return true;
}

// The hero's top line: lifted on the frog and in the car.
Single HeroTopLine(const World& world) {
  if (world.frogPose != 0 && world.riddenFrog != -1) return world.heroY - 600;
  if (world.carState != -1) return world.heroY - 360;
  return world.heroY;
}

bool IsParried(const World& world, const ShotRecord& shot) {
  if ((IsBombKind(shot.kind) && shot.phase > 1) || shot.kind == 3) return false;
  if (world.carState != -1) return true;
  if (world.riddenFrog != -1 && world.swallowTimer > 0) return true;
  if (world.heroPose != kHeroGuardPose || world.heroState == kHeroStunned) return false;
  return (shot.vx < 0 && !world.guardFacingLeft) || (shot.vx > 0 && world.guardFacingLeft) || std::fabs(shot.vx) <= 16;
}

// True when the shot met the hero, parried or not.
bool HeroTestProc(World& world, ShotRecord& shot) {
  if (world.sceneNo == 20 && world.entities[kLeaderSlot].hitPoints < 0) return false;  // the final boss is gone
  if (world.heroSprite == 11 || world.heroSprite == 12 || world.heroState == kHeroAbsent ||
      world.heroState == kHeroDying) {
    return false;
  }
  const Single top = HeroTopLine(world);
  if (!(shot.x - 240 < world.heroX && world.heroX < shot.x + 240 && shot.y - 240 < top && top < shot.y + 240)) {
    return false;
  }
  if (IsParried(world, shot)) {
    if (world.carState == -1) world.heroX += Single(IntDiv(shot.vx, 2));
    shot.phase = kVanish;
    PlaySoundProc(world, Sound::NIN_KIN);
    return true;
  }
  if (IsBombKind(shot.kind)) {
    ExplodeProc(shot);
    PlaySoundProc(world, Sound::NIN_BOM);
  } else if (shot.kind != 3 && shot.kind != 7) {
    shot.phase = kVanish;  // thunder and the sword wave fly on
  }
  KillHeroProc(world);
  return true;
}

}  // namespace

void EnemyThrowProc(World& world, Integer s) {
  ActorRecord& thrower = world.entities[s];
  if (thrower.pose != 4 || thrower.state == 8) return;
  // The final boss throws through the records of every slot.
  const bool finalBoss = s == kLeaderSlot && thrower.kind == 5;
  const int first = finalBoss ? 0 : s;
  const int last = finalBoss ? kLeaderSlot : s;
  bool launchedFromLast = false;
  for (int i = first; i <= last; ++i) {
    ActorRecord& source = world.entities[i];
    if (finalBoss && source.state == 0 && world.enemyShots[0][i].phase == 0 && world.enemyShots[1][i].phase == 0) {
      source.kind = 5;
      world.enemyShots[0][i].kind = 5;
      world.enemyShots[1][i].kind = 5;
      source.shotFired = false;
    }
    for (int j = 0; j <= 1; ++j) {
      ShotRecord& shot = world.enemyShots[j][i];
      if (shot.phase != 0 || source.kind != thrower.kind) continue;
      // Kind 5 launches through one slot a frame, through more as it weakens.
      const bool ready =
          thrower.kind != 5 ? !bool(source.shotFired) : Mod(world.chaserClock, 36) == i && thrower.hitPoints / 6.0 < i;
      if (!ready) continue;
      shot.phase = 1;
      shot.x = thrower.x;
      shot.y = thrower.y - (s == kLeaderSlot && (IsWildFrog(world, s) || world.sceneNo == 20) ? 600 : 0);
      shot.kind = thrower.kind;
      const Sound sound = AimShotProc(world, thrower, shot);
      PlayActorSoundProc(world, s, sound);
      shot.floorY = thrower.floorY;
      shot.floorLeft = thrower.floorLeft;
      shot.floorRight = thrower.floorRight;
      thrower.shotFired = true;
      if (i == last) launchedFromLast = true;
      break;
    }
  }
  // With both records busy at the start of a phase the pose is called off.
  if (!launchedFromLast && thrower.attackTimer == 0) {
    if (!(s == kLeaderSlot && thrower.isBoss)) thrower.pose = 1;
    thrower.shotFired = false;
  }
}

void EnemyShotProc(World& world) {
  for (int n = kLeaderSlot; n >= 0; --n) {
    for (int i = 0; i <= 1; ++i) {
      ShotRecord& shot = world.enemyShots[i][n];
      if (shot.phase == 0) continue;
      if (!MoveShotProc(world, n, i, shot)) continue;
      // Once one record of a slot has met the hero the other waits a frame.
      if (HeroTestProc(world, shot)) break;
    }
  }
}
