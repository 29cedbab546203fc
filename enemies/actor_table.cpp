// The actor table: start places of the living actors at each round start,
// the stun, and the shared tests of the actor steps.
#include "enemies/actor_table.h"

#include <algorithm>

#include "player/hero_motion.h"

namespace {

// Start height of slot i, home floor f, by the stage layout.
Single StartY(const World& world, int i, int f) {
  const Single s = 480 * world.floorStep;
  const Single g = world.groundY;
  // In the tall layouts the slots of floor 0 are staggered a little above the
  // ground and every other slot starts one floor step up; the fraction k is
  // worked out in double precision before the height is stored.
  const double k = (f == 0) ? 0.9 - (i % 4) / 10.0 : 1.0;
  switch (world.stageLayout) {
    case 11:
      if (f != 0 && i != kLeaderSlot) return g - s / 2 - Single(i * 480);
      return Single(g - k * s - 1);
    case 8:
    case 9:
    case 10:
      return Single(g - k * s - 1);
    case 4:
    case 5:
    case 6:
    case 7:
      return g - s * Single(std::min(f, 3)) - 1;
    default:
      return g - s * Single(f) - 1;
  }
}

}  // namespace

void PlaceActorsProc(World& world) {
  const Single w = world.screenWidth;
  for (int i = 0; i < kActorSlots; ++i) {
    ActorRecord& a = world.entities[i];
    // A knocked-out actor stays gone for the rest of the scene.
    if (a.state == 0 || a.state == 6) {
      a.state = 0;
    } else {
      a.state = 2;
      a.motion = 1;
      a.pose = 1;
      const int f = i % 9;
      if (f != 0) {
        a.x = Single(Mod(world.random.Next() * w / 2, w / 2)) + w / 4;
      } else {
        const Single g = Single((i % 5) * 240 + 240);
        a.x = Mod(world.random.Next() * 2, 2) == 0 ? w - g : g;
      }
      a.y = StartY(world, i, f);
      a.floorLeft = 0;
      a.floorRight = world.screenWidth;
      a.airVx = 0;
      a.vy = 0;
      a.walkVx = (i % 2 == 0) ? 32 : -32;
      a.facingLeft = (i % 2 == 1);
      a.walkFrame = 0;
      a.walkTimer = 0;
      a.attackFrame = 0;
      a.attackTimer = 0;
      a.timer = 0;
      a.shotFired = false;
      a.sprite = 1;
      a.floorY = FindFloorProc(world, a.y, a.floorLeft, a.floorRight);
    }
    world.dropKind[i] = -1;
    world.bossRush[i] = 0;
  }
  world.attackDelay = 300;
  if (world.sceneNo > 10 && world.bonusStage) {
    // The duel's boss drops into the arena from the top floor.
    ActorRecord& boss = world.entities[34];
    boss.x = world.screenWidth / 5 * 4;
    boss.y = world.floorY[8];
    boss.motion = 3;
    boss.vy = 80;
    boss.facingLeft = true;
  }
}

void StunActorProc(World& world, Integer slot, Integer frames) {
  ActorRecord& a = world.entities[slot];
  a.state = 8;
  a.motion = 1;
  a.pose = 1;
  a.timer = frames;
  a.airVx = 0;
  a.vy = 0;
}

bool IsActorOffFloor(const ActorRecord& actor) {
  return actor.x + 240 < actor.floorLeft || actor.floorRight < actor.x - 240;
}

bool IsActorOnScreen(const World& world, const ActorRecord& actor) {
  const Single sy = actor.y - world.scrollY + world.groundY;
  return 0 < sy && sy < world.screenHeight;
}

bool AreShotsBusy(const World& world, int slot) {
  return world.enemyShots[0][slot].phase != 0 && world.enemyShots[1][slot].phase != 0;
}
