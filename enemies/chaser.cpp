// The chaser dragon of the anti-endless-play rule: it comes for a hero who
// has idled 1000 frames on one floor, carries him up or shoves him aside.
#include "enemies/chaser.h"

#include "base/hero_states.h"
#include "player/hero_motion.h"

namespace {

constexpr int kTrailEnd = 120;
constexpr Integer kAbsent = 0;
constexpr Integer kHunting = 1;
constexpr Integer kHolding = 2;

bool NoChaserLayout(const World& world) { return world.stageLayout >= 8 && world.stageLayout <= 11; }

// The floor clock; at 1000 frames on one floor the chaser comes from above
// the middle of the screen, with its whole trail gathered at the head.
void FloorClockProc(World& world) {
  if (world.heroFloorY != world.chaserFloorY) {
    world.chaserClock = 0;
    world.chaserFloorY = world.heroFloorY;
    return;
  }
  world.chaserClock += 1;
  if (world.chaserClock <= 999) return;
  if (NoChaserLayout(world)) {
    world.chaserClock = 0;
    return;
  }
  world.chaserState = kHunting;
  const Single headX = world.screenWidth / 2;
  const bool tower = world.stageLayout >= 1 && world.stageLayout <= 3;
  const Single headY = world.heroY - (tower ? 2 * world.screenHeight : world.screenHeight);
  world.chaserVx = world.heroX > headX ? 32.0f : -32.0f;
  world.chaserVy = world.heroY > headY ? 32.0f : -32.0f;
  for (int n = 0; n <= kTrailEnd; ++n) {
    world.chaserTrailX[n] = headX;
    world.chaserTrailY[n] = headY;
  }
}

// Turns the head one unit per frame toward the hero; at a limit the speed
// rocks between the limit and one unit less.
void HuntProc(World& world) {
  const Single x = world.chaserTrailX[0], y = world.chaserTrailY[0];
  if (x > world.heroX && world.chaserVx > -64) {
    world.chaserVx -= 1;
  } else if (world.chaserVx < 64) {
    world.chaserVx += 1;
  }
  if (y > world.heroY && world.chaserVy > -32) {
    world.chaserVy -= 1;
  } else if (world.chaserVy < 32) {
    world.chaserVy += 1;
  }
}

// Carrying the hero, the head makes for the top floor in the middle.
void CarryProc(World& world) {
  const Single x = world.chaserTrailX[0], y = world.chaserTrailY[0];
  const Single aimX = world.screenWidth / 2, aimY = world.floorY[8];
  if (x > aimX && world.chaserVx > -64) {
    world.chaserVx -= 1;
  } else if (x < aimX && world.chaserVx < 64) {
    world.chaserVx += 1;
  }
  if (y > aimY && world.chaserVy > -32) {
    world.chaserVy -= 1;
  } else if (y < aimY && world.chaserVy < 32) {
    world.chaserVy += 1;
  }
}

// The head grabs the hero, every twelfth body point shoves him; a rising
// hero passes through untouched.
void GrabProc(World& world) {
  if (world.heroState == kHeroDying || world.heroVy < 0) return;
  for (int p = 0; p <= kTrailEnd; p += 12) {
    const Single px = world.chaserTrailX[p], py = world.chaserTrailY[p];
    const Single halfWidth = p == 0 ? 480.0f : 240.0f;
    const bool touches = px - halfWidth < world.heroX && world.heroX < px + halfWidth && py - 240 < world.heroY &&
                         world.heroY < py + 240;
    if (!touches) continue;
    if (p == 0) {
      world.heroY = py - 80;
      world.heroX = world.heroX > px ? px + 320 : px - 320;
      world.chaserState = kHolding;
    } else {
      world.heroX += world.heroX > px ? 32.0f : -32.0f;
      world.heroY += world.heroY > py ? 80.0f : -80.0f;
    }
    world.heroState = kHeroWalking;
    world.heroJumpPhase = kHeroGrounded;
    world.heroFloorY = FindFloorProc(world, world.heroY, world.heroFloorLeft, world.heroFloorRight);
    return;
  }
}

}  // namespace

void ChaserProc(World& world) {
  if (world.chaserState == kAbsent) FloorClockProc(world);
  if (world.chaserState == kAbsent) return;

  for (int n = kTrailEnd; n >= 1; --n) {
    world.chaserTrailX[n] = world.chaserTrailX[n - 1];
    world.chaserTrailY[n] = world.chaserTrailY[n - 1];
  }
  if (world.chaserState == kHolding) {
    CarryProc(world);
  } else {
    HuntProc(world);
  }
  world.chaserTrailX[0] += world.chaserVx;
  world.chaserTrailY[0] += world.chaserVy;
  // Holding is renewed only by this frame's grab.
  world.chaserState = kHunting;
  GrabProc(world);
}
