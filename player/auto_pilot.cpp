// The computer pilot of auto mode: it picks a target (an actor, or an item
// dropped on the way) and steers the hero through the same fields the
// keyboard sets, so the hero's physics stay the same.
#include "player/auto_pilot.h"

#include <algorithm>
#include <cmath>

#include "base/hero_states.h"
#include "player/hero_motion.h"
#include "player/hero_weapons.h"
#include "render/raster/primitives.h"

namespace {

constexpr Integer kStunnedActor = 8;

// Distances count vertical gaps four times: a target across a floor is far.
constexpr double kNoTarget = 100000;

// How many 240-unit bands above (up) and below (down) the hero's feet an
// actor may be for the pilot to fire, by weapon kind, below level 8 and at 8.
struct WeaponWindow {
  int up, upTop, down, downTop;
};
constexpr WeaponWindow kWeaponWindows[5] = {
    {1, 12, 1, 12},  // shuriken
    {4, 12, 4, 12},  // sickle
    {2, 12, 8, 8},   // bomb
    {1, 2, 1, 2},    // thunder
    {2, 3, 3, 3},    // arrow
};

bool IsLive(const ActorRecord& actor) { return actor.state != 0 && actor.state != 6; }
bool Airborne(const World& world) { return world.heroJumpPhase == kHeroAirborne; }
bool Falling(const World& world) { return world.heroState == kHeroFalling; }
bool Charging(const World& world) { return world.jumpCharge > 0; }
bool StrokeRuns(const World& world) { return world.swordState != 0; }

double Distance(const World& world, Single x, Single y) {
  return std::fabs(x - world.heroX) + 4 * std::fabs(y - world.heroY);
}

// A random whole number 0..n-1.
int RandomBelow(World& world, int n) { return Mod(world.random.Next() * n, n); }

void FaceProc(World& world, Single x) {
  if (!StrokeRuns(world)) world.heroFacingLeft = x < world.heroX;
}

void DropThroughFloorProc(World& world) {
  world.heroFloorY = FindFloorProc(world, world.heroY, world.heroFloorLeft, world.heroFloorRight);
}

void StartChargeWhenReadyProc(World& world) {
  if (!Airborne(world) && !Falling(world) && !Charging(world)) world.jumpCharge = 1;
}

// Releases a held charge into a jump while standing or walking, else drops it.
void JumpProc(World& world) {
  if (world.heroState == kHeroStanding || world.heroState == kHeroWalking) {
    StartJumpProc(world);
  } else {
    world.jumpCharge = 0;
  }
}

// The fight against the last form of the final boss allows no attack.
bool FinalBossUnarmed(const World& world) { return world.stageLayout == 11 && world.entities[35].kind == 0; }

// Near a wall in the air, facing and moving toward it: kick off the wall.
void TryWallKickProc(World& world) {
  if (!(Airborne(world) || Falling(world)) || world.riddenFrog != -1 || world.carState != -1) return;
  const Single x = world.heroX;
  const bool leftWall =
      world.heroAirVx < 0 && world.heroFacingLeft && x - 240 < world.floorLeft[0] && world.floorLeft[0] < x + 240;
  const bool rightWall =
      world.heroAirVx > 0 && !world.heroFacingLeft && x - 240 < world.floorRight[0] && world.floorRight[0] < x + 240;
  if (!leftWall && !rightWall) return;
  world.kickJump = true;
  world.heroFacingLeft = !world.heroFacingLeft;
  world.jumpCharge = 20;
  const Single vx = world.heroFacingLeft ? -32 : 32;
  world.heroWalkVx = vx;
  world.heroAirVx = vx;
  world.heroJumpPhase = kHeroGrounded;
  world.heroState = kHeroStanding;
  StartJumpProc(world);
}

// While a jewel falls on screen the pilot goes for it before anything else.
void ChaseJewelProc(World& world) {
  if (world.jewelY > world.heroY && world.heroY == world.heroFloorY) {
    DropThroughFloorProc(world);
  } else if (world.heroX - 120 < world.jewelX && world.jewelX < world.heroX + 120) {
    world.heroState = kHeroStanding;  // wait under it
  } else if (!Falling(world)) {
    FaceProc(world, world.jewelX);
    world.heroState = kHeroWalking;
    const bool ready = !Airborne(world) && !Charging(world) && world.heroY > world.jewelY + 480;
    if (RandomBelow(world, 10) == 0 && ready) world.jumpCharge = 1;
  }
}

void FireAtProc(World& world, int slot) {
  const ActorRecord& actor = world.entities[slot];
  const int kind = std::clamp<int>(world.weaponKind, 0, 4);
  const WeaponWindow& window = kWeaponWindows[kind];
  const bool top = world.weaponLevel[kind] >= 8;
  const int up = top ? window.upTop : window.up;
  int down = top ? window.downTop : window.down;
  if (world.kelmodoLevel >= 1 && actor.isBoss && (world.sceneNo == 20 || world.bonusStage)) {
    down += 2 * world.kelmodoLevel;
  }
  if (world.showFps) {
    const Single feet = world.heroY - world.scrollY + world.groundY;
    LineProc(world, 0, feet - 240 * up, world.screenWidth, feet - 240 * up, Rgb(0, 255, 0));
    LineProc(world, 0, feet + 240 * down, world.screenWidth, feet + 240 * down, Rgb(0, 255, 255));
  }
  if (world.shotLatch) {
    world.shotLatch = false;
    return;
  }
  const bool chance = RandomBelow(world, 5) == 0;
  if (!chance || actor.y < world.heroY - 240 * up || actor.y > world.heroY + 240 * down) return;
  FaceProc(world, actor.x);
  const bool farArcher = actor.kind == 4 && actor.state != kStunnedActor && world.weaponKind != 2 &&
                         std::fabs(actor.x - world.heroX) > 480;
  if (farArcher) {
    // Arrows from afar are parried rather than answered.
    world.guardFacingLeft = world.heroFacingLeft;
    if (!StrokeRuns(world)) world.attackHeld = 8;
    StartChargeWhenReadyProc(world);
  } else if (!FinalBossUnarmed(world)) {
    world.attackHeld = 0;
    if (world.heroPose == kHeroGuardPose) world.heroPose = kHeroNormalPose;
    FireProc(world, world.weaponKind);
  }
}

// Raises the guard against the target's own shot in flight, or else
// against any enemy shot in flight.
void GuardProc(World& world, int slot) {
  for (int r = 0; r <= 1; ++r) {
    const ShotRecord& shot = world.enemyShots[r][slot];
    if (shot.phase == 0) continue;
    if (shot.vx < 0) world.guardFacingLeft = false;
    if (shot.vx > 0) world.guardFacingLeft = true;
    if (!StrokeRuns(world)) world.attackHeld = 8;
    return;
  }
  for (const auto& slotShots : world.enemyShots) {
    for (const ShotRecord& shot : slotShots) {
      if (shot.phase != 0) {
        world.attackHeld = 8;
        return;
      }
    }
  }
}

void FightProc(World& world, int slot) {
  const ActorRecord& actor = world.entities[slot];
  const bool live = IsLive(actor);
  const Single targetX = live ? actor.x : world.dropX[slot];
  const Single targetY = live ? actor.y : world.dropY[slot];

  // A target level with or above the hero: face it (or, when it is far up,
  // the middle of the screen) and charge a jump.
  const Single f = targetY + 1;
  if (world.heroY >= f) {
    if (!StrokeRuns(world)) {
      if (f >= world.heroY - 1920) {
        FaceProc(world, targetX);
      } else {
        world.heroFacingLeft = world.heroX >= world.screenWidth / 2;
      }
    }
    StartChargeWhenReadyProc(world);
  }

  if (live) FireAtProc(world, slot);

  // Reaching the target's floor: drop, release a full charge, or kick off a wall.
  const Single here = live ? world.heroFloorY : world.heroY;
  const Single there = live ? actor.floorY : world.dropY[slot];
  if (here < there) {
    DropThroughFloorProc(world);
  } else if (world.jumpCharge == 10 && here > there) {
    JumpProc(world);
  } else {
    TryWallKickProc(world);
  }

  const int n = RandomBelow(world, 10);
  if (n == 1) {
    if (Airborne(world) || Falling(world)) return;
    if (world.heroY > actor.y && !Charging(world)) {
      world.jumpCharge = 1;
    } else if (world.heroFloorY == actor.floorY) {
      JumpProc(world);
    }
  } else if (n >= 2) {
    const bool closeBy = live && actor.floorY == world.heroFloorY && std::fabs(actor.x - world.heroX) < 480;
    if (closeBy) {
      if (!Falling(world)) world.heroState = kHeroStanding;
      world.jumpCharge = 0;
      return;
    }
    if (!Falling(world)) world.heroState = kHeroWalking;
  } else {
    if (live) FaceProc(world, actor.x);
    if (world.heroPose == kHeroNormalPose) GuardProc(world, slot);
    world.jumpCharge = 0;
  }
}

}  // namespace

Integer PickTargetProc(World& world) {
  double best = kNoTarget;
  int choice = -1;
  for (int i = 0; i <= 35; ++i) {
    const ActorRecord& actor = world.entities[i];
    if (!IsLive(actor) || actor.floorY != world.heroFloorY) continue;
    const double d = Distance(world, actor.x, actor.y);
    if (d < best) {
      best = d;
      choice = i;
    }
  }
  if (choice < 0) {
    for (int i = 0; i <= 35; ++i) {
      const ActorRecord& actor = world.entities[i];
      if (!IsLive(actor)) continue;
      const double d = Distance(world, actor.x, actor.y);
      if (d < best) {
        best = d;
        choice = i;
      }
    }
  }
  if (choice < 0) return -1;
  if (world.entities[choice].floorY == world.heroFloorY) return static_cast<Integer>(choice);
  // An item on the way to an actor on another floor is worth the detour.
  for (int i = 0; i <= 35; ++i) {
    if (world.dropKind[i] == -1) continue;
    const double d = std::fabs(world.dropX[i] - world.heroX) + 4 * std::fabs(world.dropY[i] - world.heroFloorY);
    if (d < best) {
      best = d;
      choice = i;
    }
  }
  return static_cast<Integer>(choice);
}

void AutoPilotProc(World& world) {
  world.pilotTarget = PickTargetProc(world);
  const int slot = world.pilotTarget;
  if (slot < 0) {
    world.heroState = kHeroStanding;
    return;
  }
  const ActorRecord& actor = world.entities[slot];
  // Toward an actor on its own floor the charge is held short of a full jump.
  if (actor.state != 0 && actor.floorY == world.heroFloorY && !FinalBossUnarmed(world) && world.jumpCharge > 5) {
    world.jumpCharge = 5;
  }
  if (world.heroState == kHeroStunned) {
    // The pilot shakes a stun off twice as fast; the hero step ends it.
    world.heroTimer = static_cast<Integer>(std::max(world.heroTimer - 2, 1));
    return;
  }
  const bool jewelOnScreen =
      !world.bonusStage && world.stageTimer > 1000 && world.jewelY - world.scrollY + world.groundY > 0;
  if (jewelOnScreen) {
    ChaseJewelProc(world);
  } else {
    FightProc(world, slot);
  }
}
