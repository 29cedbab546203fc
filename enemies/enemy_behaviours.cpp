// Enemy behaviours: each frame every actor keeps to its floor, turns at the
// walls, runs its attack pose and moves by its state; walking actors roam,
// grow ready, jump, drop and turn toward the hero.
#include "enemies/enemy_behaviours.h"

#include <array>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "enemies/bosses.h"
#include "player/hero_motion.h"

namespace {

constexpr Integer kKeep = -2;  // the look has no picture of its own

// How the stunned picture is chosen from the actor's timer.
enum class StunBy : uint8_t {
  Fixed,         // always stunned[0]
  TimerFlicker,  // stunned[1] while timer mod 8 > 4, else stunned[0]
  TimerHalves,   // stunned[1] while round(timer / 8) is even, else stunned[0]
  Keep,          // the sprite is left as it was
};

struct KindSprites {
  Integer walking;    // + walkFrame
  Integer attack[2];  // by attackFrame
  Integer jump;
  Integer fall;
  Integer knockedOut;
  StunBy stunBy;
  Integer stunned[2];
};

// One row per actor kind; kinds 5 and 6 differ only when stunned.
constexpr std::array<KindSprites, 7> kKindSprites{{
    // walking, attack, jump, fall, knocked out, stunned
    {2, {19, 2}, 1, 0, 5, StunBy::TimerFlicker, {18, 4}},
    {6, {kKeep, kKeep}, 7, 7, 9, StunBy::Fixed, {8, 8}},
    {12, {13, 14}, 11, 10, 17, StunBy::TimerHalves, {15, 16}},
    {24, {23, 24}, 26, 27, 21, StunBy::Fixed, {22, 22}},
    {32, {30, 31}, 33, 34, 20, StunBy::TimerHalves, {28, 29}},
    {36, {38, 35}, 36, 35, 39, StunBy::Keep, {kKeep, kKeep}},
    {36, {38, 35}, 36, 35, 39, StunBy::Fixed, {39, 39}},
}};

// The one-in-N jump chance of a walking actor, drawn each frame.
constexpr std::array<int, 7> kJumpChance{20, 40, 100, 10, 200, 40, 30};

void SetSprite(ActorRecord& a, ActorLook look) { a.sprite = ActorSpriteFor(a, look); }

Single WalkStep(const ActorRecord& a) { return a.facingLeft ? -32.0f : 32.0f; }

bool IsLevelFourBoss(const World& world, int s, const ActorRecord& a) {
  return a.isBoss && s != kLeaderSlot && EffectiveBossLevel(world) == 4;
}

// The walls are the ends of floor 0, except in the storehouse layouts, where
// every floor ends in walls of its own.
void StageWalls(const World& world, const ActorRecord& a, Single& left, Single& right) {
  if (world.stageLayout >= 4 && world.stageLayout <= 7) {
    left = a.floorLeft;
    right = a.floorRight;
  } else {
    left = world.floorLeft[0];
    right = world.floorRight[0];
  }
}

void PlayFrogSound(World& world, int s, const ActorRecord& a, Sound sound) {
  if (IsWildFrog(world, s) && IsActorOnScreen(world, a)) PlaySoundProc(world, sound);
}

bool IsSwallowed(const World& world, int s) {
  if (world.swallowTimer == 0) return false;
  return (s == kLeaderSlot && world.riddenFrog == -1) || world.riddenFrog == s;
}

// The attack decision shared by ready walkers and actors in the air. The
// draw is made every time; the shared delay keeps it from succeeding while
// the delay is still high.
void TryAttackProc(World& world, int s, ActorRecord& a) {
  const int32_t d = Mod(world.random.Next() * 300, 300);
  if (d - world.attackDelay <= 0 || AreShotsBusy(world, s)) return;
  // A kind-6 actor holds its bombs while the hero is below it, until the
  // chaser's clock says he has idled long enough.
  if (a.kind == 6 && world.chaserClock < 200 && world.heroFloorY > a.floorY) {
    a.timer = 0;
  } else {
    a.pose = 4;
  }
}

void TryMidAirAttackProc(World& world, int s, ActorRecord& a) {
  if (s == kLeaderSlot || (!a.isBoss && world.sceneNo > 18)) TryAttackProc(world, s, a);
}

// A boss shakes the ground whenever it lands, except the swordsman, who
// must come down fast.
bool PoundsOnLanding(const World& world, int s, const ActorRecord& a) {
  return a.isBoss && (a.vy > 50 || EffectiveBossLevel(world) < 4 || s == kLeaderSlot);
}

// A landing ends the jump or fall; an ordinary kind-4 actor lands hard.
void LandProc(ActorRecord& a) {
  if (!a.isBoss && a.kind == 4) {
    a.state = 8;
    a.timer = 12;
  }
}

void WalkOffProc(World& world, int s, ActorRecord& a) {
  if (IsActorOffFloor(a)) {
    a.y += 80;
    if (a.y > world.groundY) {
      a.y = world.groundY - 1;
    } else if (a.state != 8 && a.state != 5) {
      a.state = 5;
      PlayFrogSound(world, s, a, Sound::FROG_WALK);
    }
  }
  if (a.floorY != a.y + 1 && a.state != 8 && a.state != 5) {
    a.state = 5;
    PlayFrogSound(world, s, a, Sound::FROG_WALK);
  }
  a.motion = 1;
}

void WallTurnProc(const World& world, int s, ActorRecord& a) {
  Single left = 0, right = 0;
  StageWalls(world, a, left, right);
  Single m = 0;
  if (a.isBoss) m = (s == kLeaderSlot || EffectiveBossLevel(world) == 4) ? 240.0f : 480.0f;
  if (a.x - m < left) {
    a.airVx = 32;
    a.walkVx = 32;
    a.facingLeft = false;
    if (a.isBoss) a.x = left + m;
  } else if (a.x + m > right) {
    a.airVx = -32;
    a.walkVx = -32;
    a.facingLeft = true;
    if (a.isBoss) a.x = right - m;
  }
}

// Two phases of nine frames; shotFired is cleared at each phase so one pose
// can launch two shots.
void AttackPoseProc(World& world, ActorRecord& a) {
  a.attackTimer += 1;
  if (a.attackTimer > 8) {
    a.attackFrame = Integer((a.attackFrame + 1) % 2);
    a.attackTimer = 0;
    a.shotFired = false;
    if (a.attackFrame == 0) {
      a.pose = 1;
      a.attackTimer = 0;
      a.timer = -20;
      if (a.state == 2) {
        a.facingLeft = Mod(world.random.Next() * 2, 2) == 1;
        a.walkVx = WalkStep(a);
      }
    }
  }
  SetSprite(a, ActorLook::Attack);
}

void GrowReadyProc(World& world, ActorRecord& a) {
  const Single s = 480 * world.floorStep;
  const Single hero = world.heroFloorY;
  bool near = false;
  if (a.kind == 3) {
    near = hero - 2 * s <= a.floorY && a.floorY <= hero + s;
  } else if (a.kind == 6) {
    near = true;
  } else {
    near = hero - s <= a.floorY && a.floorY <= hero + s;
  }
  if (!near) return;
  a.timer = Integer(a.timer + 2 * Mod(world.random.Next() * 3, 3));
  if (a.timer > a.readyMax) a.timer = a.readyMax;
}

int JumpChance(int s, const ActorRecord& a) {
  if (a.isBoss) return 15;
  if (s == kLeaderSlot && a.kind == 0) return 5;
  return (a.kind >= 0 && a.kind < 7) ? kJumpChance[a.kind] : kJumpChance[0];
}

void RoamProc(World& world, int s, ActorRecord& a) {
  const int layout = world.stageLayout;
  // An actor drops through its floor toward a hero below when the slot under
  // it is free, so that the floors do not empty in a column.
  const bool dropAllowed =
      s == 0 || (!(layout == 11 && s == kLeaderSlot) && (layout == 11 || world.entities[s - 1].state == 0));
  if (world.heroFloorY > a.floorY && dropAllowed) {
    const bool oneInTen = OneIn(world.random, 10);
    const bool oneInHundred = OneIn(world.random, 100);
    if (layout == 11 || (oneInTen && layout >= 8 && layout <= 11) || oneInHundred) {
      a.y += 80;
      a.floorY = FindFloorProc(world, a.y, a.floorLeft, a.floorRight);
    }
  }
  if (s < kLeaderSlot && world.entities[s + 1].state == 0 && a.floorY > world.heroFloorY && OneIn(world.random, 100)) {
    a.facingLeft = a.x > world.heroX;
    EnemyJumpProc(world, Integer(s), true);
  }
  if (a.x < a.floorLeft || a.x > a.floorRight) {
    a.facingLeft = a.x > world.screenWidth / 2;
    a.walkVx = WalkStep(a);
  }
}

void AttackProc(World& world, int s, ActorRecord& a) {
  // The delay is shared: every ready actor counts it down.
  if (world.attackDelay > 0) {
    world.attackDelay -= 1;
    a.timer = 0;
  }
  TryAttackProc(world, s, a);
}

void WalkProc(World& world, int s, ActorRecord& a) {
  GrowReadyProc(world, a);
  const bool levelFour = IsLevelFourBoss(world, s, a);
  const int16_t rush = world.bossRush[s];
  if (!(levelFour && rush != 0)) {
    if (OneIn(world.random, JumpChance(s, a)) && a.timer >= a.readyMax / 2.0) EnemyJumpProc(world, Integer(s), false);
  }
  if (a.timer < a.readyMax || (a.isBoss && s != kLeaderSlot)) {
    RoamProc(world, s, a);
  } else {
    AttackProc(world, s, a);
  }

  if (levelFour) {
    if (rush == 0) {
      a.x += a.walkVx * 2;
    } else if (rush >= 20 && rush <= 69) {
      a.x += a.walkVx * 4;
    }
  } else {
    a.x += a.walkVx * (IsWildFrog(world, s) ? 2 : 1);
  }

  a.walkTimer += 1;
  if (a.walkTimer > 5) {
    a.walkFrame = Integer(1 - a.walkFrame);
    a.walkTimer = 0;
    if (a.walkFrame == 1) PlayFrogSound(world, s, a, Sound::FROG_WALK);
  }

  // On the hero's floor an actor turns to him, unless he is in the air; it
  // stops when he is dying there.
  if (a.floorY == world.heroFloorY && world.heroJumpPhase != kHeroAirborne) {
    if (world.heroState == kHeroDying) {
      a.state = 1;
      a.airVx = 0;
      a.walkVx = 0;
    } else {
      a.facingLeft = world.heroX <= a.x;
      a.walkVx = WalkStep(a);
    }
  }
  SetSprite(a, ActorLook::Walking);
}

void OwnJumpProc(World& world, int s, ActorRecord& a) {
  if (a.pose != 4) SetSprite(a, ActorLook::Jump);
  const bool levelFour = IsLevelFourBoss(world, s, a);
  const int16_t rush = world.bossRush[s];
  const Single frog = IsWildFrog(world, s) ? 2.0f : 1.0f;
  if (levelFour) {
    if (!(a.y + 1 == a.floorY && rush != 0)) a.y += a.vy * 1.5f;
    if (rush == 0) {
      a.x += a.walkVx * 2;
    } else if (rush >= 20 && rush <= 69) {
      a.x += a.walkVx * 4;
    }
    if (rush == 0 && a.vy < 80) a.vy += 1;
  } else {
    a.y += a.vy * frog + (a.isBoss ? 2.0f : 1.0f);
    a.x += a.airVx * frog + (a.isBoss ? 0.5f : 1.0f);
    a.vy += a.isBoss ? 1 : 2;
  }

  if (a.y > a.floorY && !IsActorOffFloor(a)) {
    a.y = a.floorY - 1;
    a.motion = 1;
    LandProc(a);
    if (PoundsOnLanding(world, s, a)) GroundPoundProc(world, Integer(s));
  } else {
    a.floorY = FindFloorProc(world, a.y, a.floorLeft, a.floorRight);
    TryMidAirAttackProc(world, s, a);
  }
}

void FallProc(World& world, int s, ActorRecord& a) {
  TryMidAirAttackProc(world, s, a);
  a.walkVx = 0;
  // In the gorge layouts a falling actor drifts the way it faces.
  if (world.stageLayout >= 8 && world.stageLayout <= 11) a.x += WalkStep(a);
  a.airVx = 0;
  a.y += 80;
  if (a.y > world.groundY) a.state = 2;
  if (a.y > a.floorY && !IsActorOffFloor(a)) {
    a.y = a.floorY - 1;
    a.state = 2;
    a.walkVx = WalkStep(a);
    a.airVx = 0;
    LandProc(a);
    if (PoundsOnLanding(world, s, a)) GroundPoundProc(world, Integer(s));
  }
  if (a.pose != 4) SetSprite(a, ActorLook::Fall);
}

void KnockedOutProc(World& world, ActorRecord& a) {
  a.y += a.vy;
  if (a.vy < 80) a.vy += 2;
  a.x += a.airVx;
  if (a.kind != 2 && a.kind != 4) {
    a.timer += 1;
    if (a.timer % 8 == 0) a.facingLeft = !a.facingLeft;
  }
  Single left = 0, right = 0;
  StageWalls(world, a, left, right);
  // The slot is freed by world height, even where the floors lie higher.
  if (a.y > world.screenHeight || a.x < left || a.x > right) a.state = 0;
  SetSprite(a, ActorLook::KnockedOut);
}

void StunnedProc(World& world, ActorRecord& a) {
  a.y += 80;
  if (a.y > world.groundY - 1) a.y = world.groundY - 1;
  if (a.y + 1 >= a.floorY) {
    if (IsActorOffFloor(a)) {
      a.floorY = FindFloorProc(world, a.y, a.floorLeft, a.floorRight);
    } else {
      a.y = a.floorY - 1;
      a.timer -= 1;
      if (a.timer < 1) a.state = 2;
    }
  }
  SetSprite(a, ActorLook::Stunned);
  if ((a.kind == 3 || a.kind == 6) && a.timer % 8 == 0) a.facingLeft = !a.facingLeft;
}

}  // namespace

Integer ActorSpriteFor(const ActorRecord& actor, ActorLook look) {
  if (actor.kind < 0 || actor.kind >= Integer(kKindSprites.size())) return actor.sprite;
  const KindSprites& row = kKindSprites[actor.kind];
  Integer chosen = kKeep;
  switch (look) {
    case ActorLook::Walking:
      chosen = Integer(row.walking + actor.walkFrame);
      break;
    case ActorLook::Attack:
      chosen = row.attack[actor.attackFrame == 1 ? 1 : 0];
      break;
    case ActorLook::Jump:
      chosen = row.jump;
      break;
    case ActorLook::Fall:
      chosen = row.fall;
      break;
    case ActorLook::KnockedOut:
      chosen = row.knockedOut;
      break;
    case ActorLook::Stunned:
      switch (row.stunBy) {
        case StunBy::Fixed:
          chosen = row.stunned[0];
          break;
        case StunBy::TimerFlicker:
          chosen = row.stunned[Mod(actor.timer, 8) > 4 ? 1 : 0];
          break;
        case StunBy::TimerHalves:
          chosen = row.stunned[Mod(actor.timer / 8.0, 2) == 0 ? 1 : 0];
          break;
        case StunBy::Keep:
          break;
      }
      break;
  }
  return chosen == kKeep ? actor.sprite : chosen;
}

void EnemyJumpProc(World& world, Integer slot, Boolean high) {
  ActorRecord& a = world.entities[slot];
  if (a.motion == 3 || a.state == 5) return;
  a.motion = 3;
  a.airVx = WalkStep(a);
  // The coin is tossed for a high jump too, so every jump takes one draw.
  const bool coin = Mod(world.random.Next() * 2, 2) == 0;
  a.vy = (high || coin) ? -80.0f : -40.0f;
  PlayFrogSound(world, slot, a, Sound::FROG_JUMP);
}

void EnemyActProc(World& world) {
  world.sceneOver = true;
  for (int s = kLeaderSlot; s >= 0; --s) {
    ActorRecord& a = world.entities[s];
    if (a.state == 0) continue;
    world.sceneOver = false;
    if (IsSwallowed(world, s)) continue;

    a.floorY = FindFloorProc(world, a.y, a.floorLeft, a.floorRight);
    if (a.state != 6 && a.state != 5 && a.motion == 1) WalkOffProc(world, s, a);
    if (a.state != 6) WallTurnProc(world, s, a);
    if (a.pose == 4 && a.state != 6 && a.state != 8) AttackPoseProc(world, a);

    if (a.motion == 3 && a.state != 6) {
      OwnJumpProc(world, s, a);
      continue;
    }
    if (a.state == 2 && a.pose == 4) continue;
    switch (a.state) {
      case 2:
        WalkProc(world, s, a);
        break;
      case 5:
        FallProc(world, s, a);
        break;
      case 6:
        // A knocked-out boss does not fly off the screen like the others: it bursts.
        if (a.isBoss) {
          BossExplodeProc(world, Integer(s));
        } else {
          KnockedOutProc(world, a);
        }
        break;
      case 8:
        StunnedProc(world, a);
        break;
      default:
        break;  // halted: keeps its last sprite
    }
  }
}
