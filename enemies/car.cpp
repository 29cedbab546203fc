// The car the hero can ride: driving the floors, turning at their ends,
// jumping with its rider, and driving on alone once the ride is over.
#include "enemies/car.h"

#include <algorithm>
#include <cmath>

#include "base/hero_states.h"
#include "player/hero_motion.h"

namespace {

enum CarPhase : Integer { kNoCar = 0, kDriving = 2, kInAir = 3, kTurning = 4 };

// value moved by at most step toward aim.
Single Approach(Single value, Single aim, Single step) {
  if (value < aim) return std::min(value + step, aim);
  if (value > aim) return std::max(value - step, aim);
  return value;
}

bool Riding(const World& world) { return world.carState == 0; }

// Starts the turn round at a floor end or when the rider walks the other way.
void StartTurnProc(World& world, bool faceLeft) {
  world.carPhase = kTurning;
  world.carRev = 0;
  world.carFacingLeft = faceLeft;
  world.carX -= world.carVx * 15;
}

// Driving on a floor; returns the rider's seat distance behind the front.
Single DriveProc(World& world) {
  world.carVx = Approach(world.carVx, world.carFacingLeft ? -64.0f : 64.0f, 3);

  // The rider walking presses on: the car leans into a run-up.
  if (world.heroState == kHeroWalking) {
    world.carRev = std::min<Integer>(world.carRev + 1, 16);
  } else {
    world.carRev = std::max<Integer>(world.carRev - 1, 0);
  }
  Single seat = 560;
  if (world.carRev <= 7) {
    world.carSprite = static_cast<Integer>(IntDiv(world.carTick, 4));
    seat = 400;
  } else if (world.carRev >= 12) {
    world.carSprite = 18;
    seat = 640;
  } else {
    world.carSprite = 19;
  }

  const bool riding = Riding(world);
  const Single ahead = world.carX + world.carVx * 12;  // where the front is 12 frames on
  if (world.carFloorLeft > ahead || (riding && world.carVx < 0 && world.heroWalkVx > 0)) {
    StartTurnProc(world, false);
  } else if (ahead > world.carFloorRight || (riding && world.carVx > 0 && world.heroWalkVx < 0)) {
    StartTurnProc(world, true);
  } else {
    world.carFacingLeft = !(world.carVx > 0);
  }

  // An empty car jumps and drops by chance; a ridden one with its rider.
  const bool empty = !riding;
  if ((empty && OneIn(world.random, 20)) || (riding && world.heroJumpPhase == kHeroAirborne)) {
    world.carPhase = kInAir;
    world.carVy = -80;
  } else if ((empty && OneIn(world.random, 40) && world.heroFloorY > world.carY + 1) ||
             (riding && world.heroState == kHeroFalling)) {
    world.carY += 80;
    world.carPhase = kInAir;
    world.carVy = 0;
  } else {
    world.carTick = static_cast<Integer>(Mod(world.carTick + 1, 16));
  }
  return seat;
}

// In the air; returns false when the car has left the stage.
bool FlyProc(World& world, Single& seat) {
  world.carFacingLeft = !(world.carVx > 0);

  const bool floorEndsAreWalls = world.stageLayout >= 4 && world.stageLayout <= 7;
  const Single leftWall = floorEndsAreWalls ? world.carFloorLeft : world.floorLeft[0];
  const Single rightWall = floorEndsAreWalls ? world.carFloorRight : world.floorRight[0];
  const bool pastLeft = world.carX + 240 < leftWall;
  const bool pastRight = world.carX - 360 > rightWall;
  if (pastLeft || pastRight) {
    // The empty car leaves through the wall; a ridden one bounces.
    if (world.carRideTimer < 1) {
      world.carPhase = kNoCar;
      return false;
    }
    world.carVx = pastLeft ? std::fabs(world.carVx) : -std::fabs(world.carVx);
  }

  if (world.carVy < 80) world.carVy += 2;

  if (world.carY > world.groundY) {
    world.carPhase = kDriving;
    world.carY = world.groundY - 1;
    world.carVy = 0;
  }
  if (world.carY > world.carFloorY && world.carFloorLeft <= world.carX + 240 &&
      world.carX - 240 <= world.carFloorRight) {
    world.carY = world.carFloorY - 1;
    world.carPhase = kDriving;
    world.carVx = world.carFacingLeft ? -32.0f : 32.0f;
    world.carVy = 0;
  }

  if (world.carVy < -10) {
    world.carSprite = 14;
  } else if (world.carVy > 10) {
    world.carSprite = 16;
  } else {
    world.carSprite = 15;
  }
  seat = 480;
  return true;
}

// Turning round: the car slows, backs and swings through five pictures.
Single TurnProc(World& world) {
  const Single aim = world.carFacingLeft ? -32.0f : 32.0f;
  world.carVx = Approach(world.carVx, aim, 2);
  if (world.carVx == aim) {
    world.carPhase = kDriving;
    world.carRev = 0;
  }
  const Single u = world.carVx * (world.carFacingLeft ? 1.0f : -1.0f);
  if ((world.carRev < 3 && u > 0) || (world.carRev < 5 && u < 0)) {
    world.carTick += 1;
  } else {
    world.carTick = 0;
  }
  if (world.carTick > 3) {
    world.carTick = 0;
    world.carRev += 1;
  }
  world.carSprite = static_cast<Integer>(world.carRev + 8);
  return 640;
}

}  // namespace

void CarProc(World& world) {
  world.carFloorY = FindFloorProc(world, world.carY, world.carFloorLeft, world.carFloorRight);
  world.carX += world.carVx;
  world.carY += world.carVy;

  // A frog, death, the chaser's hold or a swallow end the ride at once.
  if (world.riddenFrog != -1 || world.heroState == kHeroDying || world.chaserState == 2 || world.swallowTimer != 0) {
    world.carRideTimer = 0;
  }
  if (world.carRideTimer < 1) {
    world.carState = -1;
  } else {
    world.carState = 0;
    world.carRideTimer -= 1;
  }

  Single seat = 0;
  switch (world.carPhase) {
    case kDriving:
      seat = DriveProc(world);
      break;
    case kInAir:
      if (!FlyProc(world, seat)) return;
      break;
    case kTurning:
      seat = TurnProc(world);
      break;
    default:
      break;
  }

  if (Riding(world)) {
    world.heroY = world.carY + 1;
    const Single aim = world.carFacingLeft ? world.carX + seat : world.carX - seat;
    world.heroX += static_cast<Single>(IntDiv(aim - world.heroX, 3));
    world.heroFloorY = FindFloorProc(world, world.carY, world.heroFloorLeft, world.heroFloorRight);
  }
}
