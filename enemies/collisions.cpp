// Collisions between the hero, the actors and the car: the body tests of
// every slot, the contact rules (push-apart, stomp, guard, stun, crush) and
// the launch of the weapons of actors in the attack pose.
#include "enemies/collisions.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "enemies/enemy_weapons.h"
#include "enemies/frog.h"
#include "player/hero_motion.h"
#include "player/hero_weapons.h"

namespace {

// Half-width and reach below the feet of a boss's body, by effective boss level.
struct BossBox {
  Single halfWidth;
  Single reach;
};
constexpr BossBox kLeaderBossBox{240, 720};
constexpr BossBox kBossBoxByLevel[5] = {{480, 1080}, {480, 1440}, {480, 1620}, {480, 2160}, {480, 720}};

BossBox BossBoxFor(const World& world, int slot) {
  if (slot == kLeaderSlot) return kLeaderBossBox;
  const Integer level = EffectiveBossLevel(world);
  return kBossBoxByLevel[std::clamp<int>(level, 0, 4)];
}

// The wild frog's body stands 600 units above its feet line.
Single FrogLift(const World& world, int slot) { return IsWildFrog(world, slot) ? 600.0f : 0.0f; }

bool IsLevelFourBoss(const World& world, int slot, const ActorRecord& a) {
  return a.isBoss && slot != kLeaderSlot && EffectiveBossLevel(world) == 4;
}

// The guard against a body coming from one side: the hero faces it, or it
// hardly moves.
bool GuardsAgainstSide(const World& world, const ActorRecord& a) {
  if (world.heroPose != kHeroGuardPose || world.heroState == kHeroStunned) return false;
  return (a.x > world.heroX && !world.guardFacingLeft) || (a.x < world.heroX && world.guardFacingLeft) ||
         std::fabs(a.walkVx) <= 8;
}

// The guard against a walking body: it walks toward the way the hero faces.
bool GuardsAgainstWalk(const World& world, const ActorRecord& a) {
  if (world.heroPose != kHeroGuardPose || world.heroState == kHeroStunned) return false;
  return std::fabs(a.walkVx) <= 8 || (!world.guardFacingLeft && a.walkVx < 0) ||
         (world.guardFacingLeft && a.walkVx > 0);
}

bool TouchesHero(const World& world, int slot, const ActorRecord& a) {
  const Single top = world.heroY - HeroLiftProc(world);
  if (a.isBoss) {
    const BossBox box = BossBoxFor(world, slot);
    return world.heroX - box.halfWidth < a.x && a.x < world.heroX + box.halfWidth && top - 360 < a.y &&
           a.y < world.heroY + box.reach;
  }
  if (world.riddenFrog == -1) {
    return a.x - 360 < world.heroX && world.heroX < a.x + 360 && a.y - FrogLift(world, slot) - 360 < top &&
           world.heroY < a.y + 360;
  }
  return world.heroX - 360 < a.x && a.x < world.heroX + 360 && world.heroY - 960 < a.y && a.y < world.heroY + 360;
}

// The car's reach below its line, for a boss, by effective boss level.
constexpr Single kCarBossReachByLevel[5] = {1080, 1440, 1620, 2160, 720};

void CarTestProc(World& world, int slot, const ActorRecord& a) {
  const bool left = world.carFacingLeft;
  Single extentLeft = 0, extentRight = 0;
  if (world.carPhase == 4) {
    extentLeft = 240 * (left ? -1.0f : 4.0f);
    extentRight = 240 * (left ? 4.0f : -1.0f);
  } else {
    extentLeft = 240 * (left ? 0.5f : 3.0f);
    extentRight = 240 * (left ? 3.0f : 0.5f);
  }
  Single below = 480, above = 120;
  if (a.isBoss) {
    extentLeft = Single(RoundHalfEven(extentLeft * 1.2));
    extentRight = Single(RoundHalfEven(extentRight * 1.2));
    above = 240;
    below = slot == kLeaderSlot ? 720 : kCarBossReachByLevel[std::clamp<int>(EffectiveBossLevel(world), 0, 4)];
  }
  const Single feet = a.y - FrogLift(world, slot);
  if (world.carX - extentLeft < a.x && a.x < world.carX + extentRight && world.carY - above < feet &&
      feet < world.carY + below) {
    StrikeActorProc(world, Integer(slot), world.carVx > 0);
  }
}

// Keeps both bodies inside the walls after the push.
void ClampAfterPushProc(World& world, ActorRecord& a) {
  const int layout = world.stageLayout;
  if ((layout >= 1 && layout <= 3) || (layout >= 8 && layout <= 11)) {
    world.heroX = std::clamp(world.heroX, world.floorLeft[0], world.floorRight[0]);
    a.x = std::clamp(a.x, world.floorLeft[0], world.floorRight[0]);
  } else if (layout >= 4 && layout <= 7) {
    world.heroX = std::clamp(world.heroX, world.heroFloorLeft, world.heroFloorRight);
    a.x = std::clamp(a.x, a.floorLeft, a.floorRight);
  }
}

// The actor turns on the hero and knocks him 32 units further away.
void ActorStrikesHeroProc(World& world, ActorRecord& a) {
  if (a.state == 5) {
    a.motion = 3;
    a.vy = -20;
  }
  a.facingLeft = world.heroX <= a.x;
  a.airVx = a.facingLeft ? 16.0f : -16.0f;
  world.heroX += a.facingLeft ? -32.0f : 32.0f;
  PlaySoundProc(world, Sound::NIN_STUN);
}

}  // namespace

void CollisionProc(World& world) {
  if (world.heroState == kHeroDying) return;
  for (int s = kLeaderSlot; s >= 0; --s) {
    ActorRecord& a = world.entities[s];
    // No one touches the hero, nor throws, while he shows a mid-air guard picture.
    if (world.heroSprite != 11 && world.heroSprite != 12 && a.state != 0 && a.state != 6 &&
        world.heroState != kHeroAbsent && world.heroState != kHeroDying) {
      if (TouchesHero(world, s, a)) {
        FrogSwallowProc(world, Integer(s));
        ContactProc(world, Integer(s));
      }
      EnemyThrowProc(world, Integer(s));
    }
    if (world.carPhase != 0 && a.state != 0 && a.state != 6) CarTestProc(world, s, a);
  }
}

void ContactProc(World& world, Integer slot) {
  ActorRecord& a = world.entities[slot];
  if ((slot == kLeaderSlot && a.kind == 0 && world.bossEntryFlag != 0) || world.swallowTimer != 0) return;

  // Push apart: a boss shoves the hero twice as far and gives way half as much.
  world.heroX += (a.isBoss ? 64.0f : 32.0f) * (world.heroX > a.x ? 1.0f : -1.0f);
  a.x += (a.isBoss ? 16.0f : 32.0f) * (a.x > world.heroX ? 1.0f : -1.0f);
  ClampAfterPushProc(world, a);

  const bool heroRight = world.heroX > a.x;
  world.heroAirVx = heroRight ? std::fabs(world.heroAirVx) : -std::fabs(world.heroAirVx);
  a.airVx = heroRight ? -std::fabs(a.airVx) : std::fabs(a.airVx);

  // Landing on the actor, or butting it from below, stuns it; a boss
  // cannot be stunned and throws the hero back up instead.
  const bool actorFalling = a.state == 5;
  const bool airborne = world.heroJumpPhase == kHeroAirborne;
  const bool stomp = (world.heroY > a.y && airborne && world.heroVy < 0 && !actorFalling) ||
                     (a.y > world.heroY && airborne && world.heroVy > 0 && !actorFalling) ||
                     (a.y > world.heroY && world.heroState == kHeroFalling);
  if (stomp) {
    if (!a.isBoss) StunActorProc(world, slot, 100);
    if (a.isBoss || world.heroState == kHeroFalling) {
      world.heroJumpPhase = kHeroAirborne;
      world.heroVy = -20;
      world.heroAirVx = world.heroFacingLeft ? 16.0f : -16.0f;
    }
    PlaySoundProc(world, Sound::NIN_STUN);
  } else if (a.y > world.heroY && a.motion == 3) {
    // The actor jumps up into the hero.
    if (GuardsAgainstSide(world, a)) {
      PlaySoundProc(world, Sound::NIN_KIN);
    } else {
      StunHeroProc(world, 100);
      ActorStrikesHeroProc(world, a);
    }
  }

  // Bodies that meet side on turn back; one coming down on the hero, or a
  // charging swordsman, strikes instead.
  const Single top = world.heroY - HeroLiftProc(world);
  const bool comingDown = (a.state == 5 || a.vy > 0) && a.y + 1 < top;
  const Integer rush = world.bossRush[slot];
  const bool charging = IsLevelFourBoss(world, slot, a) && rush >= 20 && rush <= 70;
  if (!comingDown && !charging) {
    if (!GuardsAgainstSide(world, a)) world.heroWalkVx = -world.heroWalkVx;
    a.walkVx = -a.walkVx;
    return;
  }

  if (GuardsAgainstWalk(world, a)) {
    PlaySoundProc(world, Sound::NIN_KIN);
    return;
  }
  // A charge that has left its floor is over.
  if (world.bossRush[slot] > 69 && a.y + 1 < a.floorY) world.bossRush[slot] = 0;
  if (a.isBoss && a.vy > 72) {
    KillHeroProc(world);
    return;
  }
  StunHeroProc(world, 50);
  ActorStrikesHeroProc(world, a);
}
