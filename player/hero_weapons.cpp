// The hero's weapons: throwing, the sword stroke, shot flight and hits, and
// the damage operations on actors that the car and the fire magic share.
#include "player/hero_weapons.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_bank.h"
#include "base/actor_slots.h"
#include "base/hero_states.h"
#include "base/score_award.h"
#include "player/hero_motion.h"

namespace {

constexpr int kShuriken = 0;
constexpr int kSickle = 1;
constexpr int kBomb = 2;
constexpr int kThunder = 3;
constexpr int kArrow = 4;
constexpr int kSword = 5;

constexpr Integer kKnockedOut = 6;
constexpr Integer kStunned = 8;
constexpr Integer kVanish = 24;

// Launch speed of each weapon kind for a hero facing right, and its sound.
struct WeaponLaunch {
  Single vx;
  Single vy;
  Sound sound;
};
constexpr WeaponLaunch kLaunch[5] = {
    {64, 0, Sound::NIN_SYR},             // shuriken
    {64, -96, Sound::NIN_KAMA},          // sickle (slot 0; +96 in the other slots)
    {64 / 1.5f, -40, Sound::NIN_THROW},  // bomb
    {64, 0, Sound::NIN_LASER},           // thunder
    {192, -40, Sound::NIN_ARROW},        // arrow
};

// Reach below the feet of a boss outside slot 35, by effective level; the
// level-4 boss's weapon box is narrower than its body.
constexpr Single kBossBelow[5] = {1080, 1440, 1620, 2160, 1080};
constexpr Single kBossHalfWidth[5] = {480, 480, 480, 480, 240};

Single ActorLift(const World& world, int slot) { return IsWildFrog(world, slot) ? 600 : 0; }

int ClampKind(int kind) { return std::clamp(kind, 0, 4); }

// The first actor within sword reach of the hero, -1 when none.
int ActorInSwordReach(const World& world) {
  const Integer level = EffectiveBossLevel(world);
  Single bossBelow = 0;  // a level without its own reach keeps the previous slot's
  for (int i = 0; i < kActorSlots; ++i) {
    const ActorRecord& a = world.entities[i];
    if (a.state == 0 || a.state == kKnockedOut) continue;
    Single front = 480;
    Single behind = 240;
    Single above = 480;
    Single below = 480;
    if (a.isBoss) {
      front = 720;
      above = 720;
      if (i == kLeaderSlot) {
        bossBelow = 720;
      } else if (level >= 0 && level <= 4) {
        bossBelow = kBossBelow[level];
      }
      below = bossBelow;
    } else {
      bossBelow = below;
    }
    const Single left = world.heroFacingLeft ? front : behind;
    const Single right = world.heroFacingLeft ? behind : front;
    const Single ay = a.y - ActorLift(world, i);
    if (world.heroX - left < a.x && a.x < world.heroX + right && world.heroY - above < ay && ay < world.heroY + below) {
      return i;
    }
  }
  return -1;
}

void StartStrokeProc(World& world) {
  world.swordState = 1;
  world.swordKind = kSword;
  world.swordX = world.heroX;
  world.swordY = world.heroY - HeroLiftProc(world);
  world.heroPose = kHeroAttackPose;
  PlaySoundProc(world, Sound::NIN_SWORD);
}

// A shot slot takes off from the hero's hand on the hero's floor.
void TakeOffProc(World& world, ShotRecord& shot, Integer kind) {
  shot.phase = 1;
  shot.kind = kind;
  shot.x = world.heroX;
  shot.floorY = world.heroFloorY;
  shot.floorLeft = world.heroFloorLeft;
  shot.floorRight = world.heroFloorRight;
}

// The second shot of levels 5 and 8, beside the main shot b.
void SecondShotProc(World& world, ShotRecord& b, ShotRecord& d, Integer kind) {
  const Single hand = world.heroY - HeroLiftProc(world);
  TakeOffProc(world, d, kind);
  switch (kind) {
    case kBomb:
      d.y = hand;
      d.vy = 2 * b.vy;
      d.vx = Single(IntDiv(b.vx, 2));
      break;
    case kSickle:
      d.y = b.y;
      d.vy = -b.vy;
      d.vx = b.vx;
      break;
    default:  // shuriken, thunder and arrow fly one above the other
      d.y = hand - 160;
      b.y = hand + 160;
      d.vy = b.vy;
      d.vx = b.vx;
      break;
  }
}

// The third shot of level 8; b is also the main shot, d the second.
void ThirdShotProc(World& world, ShotRecord& b, ShotRecord& d, ShotRecord& o, Integer kind) {
  const Single hand = world.heroY - HeroLiftProc(world);
  TakeOffProc(world, o, kind);
  b.x += 2 * b.vx;
  switch (kind) {
    case kShuriken:  // a three-way fan on one line, the middle one ahead
      b.y = o.y = d.y = hand;
      o.vy = 64;
      d.vy = -64;
      o.vx = d.vx = 0.75f * b.vx;
      break;
    case kSickle:
      o.y = b.y - 160;
      o.vy = -1.5f * std::fabs(b.vy);
      d.vy *= 1.5f;
      o.vx = b.vx;
      break;
    case kBomb:
      o.y = hand;
      o.vy = Single(IntDiv(b.vy, 2));
      o.vx = 2 * b.vx;
      break;
    case kThunder:  // three parallel bolts at double speed
      b.y = hand;
      o.y = hand + 240;
      d.y = hand - 240;
      o.vy = b.vy;
      b.vx *= 2;
      d.vx = o.vx = b.vx;
      break;
    default:  // arrow: one flies backwards
      o.y = hand;
      o.vy = b.vy;
      o.vx = -b.vx;
      break;
  }
}

void SwordStrokeStepProc(World& world) {
  if (world.swordState == 0) {
    world.swordSprite = 0;
  } else if (world.swordState != 1) {
    world.swordState = 0;
  } else if (world.heroSprite == 3) {
    // The wind-up: the swing picture, no hit yet.
    world.heroSprite = 14;
    world.swordSprite = 0;
  } else if (world.heroSprite == 4) {
    world.swordSprite = 14;
    world.swordReach = world.heroFacingLeft ? -480 : 480;
    world.swordX = world.heroX + world.swordReach;
    world.swordY = world.heroY - HeroLiftProc(world);
    ShotHitProc(world, world.swordX, world.swordY, kSword, world.swordState);
  } else {
    world.swordState = 0;
  }
}

void ShotStepProc(World& world, ShotRecord& shot) {
  if (shot.phase == kVanish) {
    shot.phase = 25;
    shot.sprite = 2;
    return;
  }
  if (shot.phase == 25) {
    shot.phase = 0;
    shot.sprite = 2;
    return;
  }
  switch (shot.kind) {
    case kShuriken:
      shot.sprite = Integer(Mod(shot.phase, 2));
      shot.phase += 1;
      shot.x += shot.vx;
      shot.y += shot.vy;
      break;
    case kSickle:
      shot.sprite = 6;
      shot.phase += 1;
      shot.x += shot.vx;
      shot.y += shot.vy;
      // It weaves about the hero's current height.
      shot.vy += shot.y > world.heroY - HeroLiftProc(world) ? -16 : 16;
      break;
    case kBomb:
      if (shot.phase == 1) {
        shot.sprite = 3;
        shot.x += shot.vx;
        shot.y += shot.vy;
        if (shot.y < shot.floorY) {
          shot.vy += 4;
        } else if (ShotLandsProc(world, shot)) {
          shot.phase = 2;
          PlaySoundProc(world, Sound::NIN_BOM);
        }
      } else {
        shot.sprite = Integer(4 + Mod(shot.phase / 2.0, 2));
        shot.phase += 1;
        if (shot.phase >= kVanish) {
          shot.phase = 0;  // the blast ends without a spark
          return;
        }
      }
      break;
    case kThunder:
      if (shot.vx == 0) {
        shot.sprite = Integer(Mod(shot.phase, 2) + 10);
        shot.y += shot.vy;
      } else {
        shot.sprite = Integer(Mod(shot.phase, 2) + 7);
        shot.x += shot.vx;
      }
      shot.phase += 1;
      break;
    case kArrow:
      if (shot.phase != 1) {
        shot.phase = 0;  // stuck for one frame, then gone
        return;
      }
      shot.sprite = 9;
      shot.x += shot.vx;
      shot.y += shot.vy;
      if (shot.y - 240 < shot.floorY) {
        shot.vy += 4;
      } else if (ShotLandsProc(world, shot)) {
        shot.phase = 2;
      }
      break;
    default:
      return;
  }
  ShotHitProc(world, shot.x, shot.y, shot.kind, shot.phase);
}

// This shot meets the enemy shots of one slot inside the box (a, b, c).
void MeetEnemyShotsProc(World& world, int slot, Single x, Single y, Single a, Single b, Single c, Integer kind,
                        Integer& phase) {
  for (int j = 0; j <= 1; ++j) {
    ShotRecord& theirs = world.enemyShots[j][slot];
    if (!(0 < theirs.phase && theirs.phase < kVanish)) continue;
    if (!(x - a < theirs.x && theirs.x < x + a && y - b < theirs.y && theirs.y < y + c)) continue;
    if (theirs.kind == 7) {
      phase = kVanish;  // the sword wave goes on
    } else if (kind == kThunder && theirs.kind == kThunder) {
      phase = kVanish;
      theirs.phase = kVanish;
    } else {
      const bool oursGoesOn = world.swordState != 0 || kind == kThunder || (kind == kBomb && phase > 1);
      const bool theirsGoesOn =
          theirs.kind == 7 || theirs.kind == kThunder || ((theirs.kind == 2 || theirs.kind == 6) && theirs.phase >= 2);
      if (!oursGoesOn) phase = kVanish;
      if (!theirsGoesOn) theirs.phase = kVanish;
    }
    PlaySoundProc(world, Sound::NIN_KIN);
    return;
  }
}

// The 31 spark trails of a destroyed boss, spread around it: every point of
// a trail starts at its head and also holds the boss's position.
void SeedBlastProc(World& world, int slot, Integer level) {
  const ActorRecord& a = world.entities[slot];
  const double spread = level == 1 ? 1250 : level == 2 ? 1500 : level == 3 ? 1750 : 1000;
  for (int t = 0; t <= 30; ++t) {
    const double dx = Mod(world.random.Next() * 1000, 1000) - 500;
    const double dy = Mod(world.random.Next() * spread, spread) - spread / 2;
    const Single headX = Single(a.x + dx);
    const Single headY = Single(a.y + dy);
    world.blastVx[t][slot] = Single(IntDiv(headX - a.x, 8));
    world.blastVy[t][slot] = Single(IntDiv(headY - a.y, 10) - 40);
    for (int p = 0; p <= 20; ++p) world.blastTrail[p][t][slot] = PointRecord{headX, headY, a.x, a.y};
  }
}

}  // namespace

void BossWeaponBoxProc(const World& world, int slot, Single& halfWidth, Single& below) {
  const Integer level = EffectiveBossLevel(world);
  if (slot == kLeaderSlot) {
    halfWidth = 240;
    below = 720;
  } else if (level >= 0 && level <= 4) {
    halfWidth = kBossHalfWidth[level];
    below = kBossBelow[level];
  }
}

bool ShotLandsProc(World& world, ShotRecord& shot) {
  if (shot.floorLeft < shot.x && shot.x < shot.floorRight) return true;
  shot.floorY = FindFloorProc(world, shot.y, shot.floorLeft, shot.floorRight);
  return shot.y >= world.groundY;
}

void FireProc(World& world, Integer kind) {
  if (ActorInSwordReach(world) >= 0) StartStrokeProc(world);
  // A stroke, new or running, takes the place of the throw.
  if (world.swordState != 0) return;

  kind = Integer(ClampKind(kind));
  const Integer level = world.weaponLevel[ClampKind(world.weaponKind)];
  const int n = std::min<int>(level, 2);
  const Single s = world.heroFacingLeft ? -1 : 1;
  const Single hand = world.heroY - HeroLiftProc(world);
  int j = 0;
  for (; j <= n; ++j) {
    ShotRecord& b = world.heroShots[j];
    if (b.phase != 0 || world.shotLatch) continue;
    TakeOffProc(world, b, kind);
    b.y = hand;
    b.vx = kLaunch[kind].vx * s;
    b.vy = kind == kSickle && j != 0 ? 96 : kLaunch[kind].vy;
    PlaySoundProc(world, kLaunch[kind].sound);
    world.heroAttackTimer = 0;
    world.heroAttackFrame = 0;

    if (level > 4) {
      ShotRecord& d = world.heroShots[Mod(j + 3, level + 1)];
      if (d.phase == 0) {
        SecondShotProc(world, b, d, kind);
        if (level > 7) {
          ShotRecord& o = world.heroShots[Mod(j + 6, level + 1)];
          if (o.phase == 0) ThirdShotProc(world, b, d, o, kind);
        }
      }
    }
    world.shotLatch = true;
    break;
  }
  // Levels 5 and 8 show the throw even when every slot was busy.
  if (j < level) world.heroPose = kHeroAttackPose;
}

void UpdateShotsProc(World& world) {
  SwordStrokeStepProc(world);
  const bool floorEndsAreWalls = world.stageLayout >= 4 && world.stageLayout <= 7;
  for (ShotRecord& shot : world.heroShots) {
    if (shot.phase == 0) continue;
    ShotStepProc(world, shot);
    if (shot.phase == 0) continue;
    const Single left = floorEndsAreWalls ? world.heroFloorLeft : world.floorLeft[0];
    const Single right = floorEndsAreWalls ? world.heroFloorRight : world.floorRight[0];
    if (shot.x < left || shot.x > right) shot.phase = 0;
  }
}

Boolean ShotHitProc(World& world, Single x, Single y, Integer kind, Integer& phase) {
  const bool sword = kind == kSword;
  // The box of the last tested actor; the shots of an untested slot are
  // met with it (zero before the first, which meets nothing).
  Single a = 0;
  Single b = 0;
  Single c = 0;
  int hit = -1;
  for (int i = 0; i < kActorSlots; ++i) {
    const ActorRecord& actor = world.entities[i];
    const bool tested = actor.state != 0 && (!actor.isBoss || actor.state != kKnockedOut);
    if (tested) {
      if (actor.isBoss) {
        BossWeaponBoxProc(world, i, a, c);
        b = 360;
      } else {
        a = b = c = sword ? 480 : 240;
      }
      const Single ay = actor.y - ActorLift(world, i);
      if (x - a < actor.x && actor.x < x + a && y - b < ay && ay < y + c) {
        hit = i;
        break;
      }
    }
    MeetEnemyShotsProc(world, i, x, y, a, b, c, kind, phase);
  }
  if (hit < 0) return false;

  ActorRecord& actor = world.entities[hit];
  const Integer before = phase;
  if (kind == kBomb) {
    if (phase == 1) {
      phase = 2;  // it explodes on contact
      PlaySoundProc(world, Sound::NIN_BOM);
    }
  } else if (kind != kThunder && !sword) {
    phase = kVanish;  // thunder and the sword pass through
  }

  // Armour: only the sword and a bomb's first blast frame hurt an alert kind 4.
  if (actor.kind == 4 && actor.state != kStunned && actor.state != kKnockedOut && !sword &&
      !(kind == kBomb && phase == 2)) {
    return true;
  }
  if (actor.isBoss) {
    DamageBossProc(world, Integer(hit), kind, x, -1);
    if (phase == kVanish) phase = 0;  // used up in the boss, no spark
    return true;
  }
  if (sword) {
    if (actor.state == kKnockedOut) return true;
    DefeatActorProc(world, Integer(hit), -1);
    actor.vy = -40;
    actor.airVx = world.heroFacingLeft ? -128 : 128;
    AddScoreProc(world, 100);
    return true;
  }
  if (!DefeatActorProc(world, Integer(hit), -1)) phase = before;
  return true;
}

Boolean DefeatActorProc(World& world, Integer slot, Long points) {
  ActorRecord& a = world.entities[slot];
  const bool leader = slot == kLeaderSlot;
  if (a.state == kKnockedOut) {
    // Hit again while it flies off: it scores again.
    AddScoreProc(world, points != -1 ? points : (leader ? 20 : 2) * (a.kind + 1));
  } else if (a.state != 0) {
    // The rival cannot be beaten while its entrance look is shown.
    if (leader && a.kind == 0 && world.bossEntryFlag != 0) return false;
    a.state = kKnockedOut;
    a.vy = 80;
    a.airVx = 0;
    AddScoreProc(world, points != -1 ? points : (leader ? 10 : 1) * (a.kind + 1));
    Integer item = Integer(Mod(world.random.Next() * 30, 30));
    if (item == 6 && world.sceneNo >= 1 && world.sceneNo <= 10) item = 5;  // no car in the early scenes
    if (item >= 7) world.scrollsTotal += 1;
    world.dropKind[slot] = item;
    world.dropX[slot] = a.x;
    world.dropY[slot] = a.y;
  }
  PlaySoundProc(world, Sound::NIN_HIT);
  return true;
}

void DamageBossProc(World& world, Integer slot, Integer kind, Single hitX, Long points) {
  ActorRecord& a = world.entities[slot];
  const Integer level = EffectiveBossLevel(world);
  if (a.hitPoints > 0) {
    const Integer rush = world.bossRush[slot];
    if (rush >= 20 && rush <= 70) {
      PlaySoundProc(world, Sound::NIN_KIN);  // guarding in its charge
      return;
    }
    a.hitPoints -= kind == kSword ? 2 : 1;
    const Single attackerX = kind == kSword ? world.heroX : hitX;
    a.x += a.x < attackerX ? -100 : 100;
    PlaySoundProc(world, Sound::BIGD_HIT);
  } else if (a.state != kKnockedOut) {
    // The last hit lands on zero hit points, so n points take n + 1 hits.
    const bool leader = slot == kLeaderSlot;
    PlaySoundProc(world, level == 4 && !leader ? Sound::NIN_OUT : Sound::BIGD_OUT);
    AddScoreProc(world, points != -1 ? points : leader ? 10000 : (level + 1) * 100);
    a.hitPoints = 0;
    a.state = kKnockedOut;
    a.vy = -80;
    SeedBlastProc(world, slot, level);
  }
}

void StrikeActorProc(World& world, Integer slot, Boolean movingRight) {
  ActorRecord& a = world.entities[slot];
  if (a.isBoss) {
    DamageBossProc(world, slot, -1, world.carX, -1);
    return;
  }
  DefeatActorProc(world, slot, -1);
  a.vy = -160;
  a.airVx = movingRight ? 128 : -128;
}
