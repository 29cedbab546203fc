// The giant frog: roaming, swallowing, being captured and ridden.
#include "enemies/frog.h"

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "base/score_award.h"
#include "enemies/actor_table.h"
#include "player/hero_motion.h"

namespace {

enum FrogPose : Integer { kNoFrog = 0, kStanding = 1, kLying = 2, kStepping = 3, kSwallowing = 4 };

// An actor's walking and knocked-out states, its attack pose and its own jump's motion.
constexpr Integer kWalking = 2;
constexpr Integer kKnockedOut = 6;
constexpr Integer kAttackPose = 4;
constexpr Integer kOwnJump = 3;

// Facing from a speed: right while moving right, left while moving left,
// else the fallback.
Boolean FacingFrom(Single vx, Boolean fallback) {
  if (vx > 0) return false;
  if (vx < 0) return true;
  return fallback;
}

bool WildFrog(const World& world) { return world.riddenFrog == -1; }

// One frame of a swallow: the mouth shut for 19 frames, then chewing in
// three phases of 8 frames until the meal is over after frame 93.
void SwallowStepProc(World& world) {
  world.swallowTimer += 1;
  const Integer c = world.swallowTimer;
  if (c >= 20) {
    world.frogPose = kStanding;
    switch (Mod(IntDiv(c, 8), 3)) {
      case 0:
        world.frogFrame = 1;
        break;
      case 1:
        world.frogFrame = 0;
        break;
      default:
        if (c < 64) {
          world.frogPose = kSwallowing;
          world.frogFrame = 1;
        }
        break;
    }
  } else {
    world.frogPose = kSwallowing;
    world.frogFrame = 0;
  }

  const ActorRecord& leader = world.entities[kLeaderSlot];
  if (WildFrog(world)) {
    world.frogFacingLeft = world.heroX <= leader.x;
  } else {
    world.frogFacingLeft = world.entities[world.riddenFrog].x <= world.heroX;
  }

  if (c > 93) {
    if (WildFrog(world)) {
      world.heroLost = true;  // the hero has gone down for good
    } else {
      world.entities[world.riddenFrog].state = 0;
      world.swallowTimer = 0;
    }
  }
}

// The wild frog shows what its carrier in slot 35 does.
void WildPoseProc(World& world) {
  const ActorRecord& a = world.entities[kLeaderSlot];
  world.frogFacingLeft = FacingFrom(a.walkVx, a.facingLeft);
  if (a.motion == kOwnJump) {
    world.frogPose = kStepping;
    world.frogFacingLeft = FacingFrom(a.airVx, a.facingLeft);
  } else if (a.pose == kAttackPose) {
    world.frogPose = kStanding;
  } else if (a.state == kWalking) {
    world.frogPose = a.walkFrame == 1 ? kStepping : kStanding;
  } else {
    world.frogPose = a.state;
  }
}

// The hero's frog shows what the hero does.
void RiddenPoseProc(World& world) {
  world.frogFacingLeft = FacingFrom(world.heroWalkVx, world.heroFacingLeft);
  if (world.heroJumpPhase == kHeroAirborne) {
    world.frogPose = kStepping;
    world.frogFacingLeft = FacingFrom(world.heroAirVx, world.heroFacingLeft);
  } else if (world.heroPose == kHeroAttackPose) {
    world.frogPose = kStanding;
  } else if (world.heroState == kHeroWalking) {
    world.frogPose = world.heroWalkFrame == 1 ? kStepping : kStanding;
  } else {
    world.frogPose = world.heroState;
  }
}

// A frog nobody carries falls to a floor, lies there, and is mounted by a
// hero who comes close; it can be mounted while still falling.
void FreeFrogProc(World& world) {
  world.frogPose = kStanding;
  world.frogFrame = static_cast<Integer>(Mod(IntDiv(world.idleTimer, 20), 2));
  world.frogFloorY = FindFloorProc(world, world.frogY, world.frogFloorLeft, world.frogFloorRight);
  world.frogY += 80;
  if (world.frogY > world.groundY) world.frogPose = kLying;
  if (world.frogY > world.frogFloorY && world.frogFloorLeft <= world.frogX + 240 &&
      world.frogX - 240 <= world.frogFloorRight) {
    world.frogY = world.frogFloorY - 1;
    world.frogPose = kLying;
  }
  if (world.frogX - 240 < world.heroX && world.heroX < world.frogX + 240 && world.frogY - 120 < world.heroY &&
      world.heroY < world.frogY + 120) {
    world.riddenFrog = kLeaderSlot;
  }
}

}  // namespace

void FrogProc(World& world) {
  // Outside scenes 10 to 19 a frog exists only when the hero was given one.
  const bool noWildFrog = (world.sceneNo >= 1 && world.sceneNo <= 9) || world.sceneNo == 20;
  if (noWildFrog && world.riddenFrog == -1 && world.frogPose == kNoFrog) return;

  if (world.swallowTimer > 0) {
    SwallowStepProc(world);
  } else if (WildFrog(world)) {
    WildPoseProc(world);
  } else {
    RiddenPoseProc(world);
  }

  const ActorRecord& leader = world.entities[kLeaderSlot];
  const bool carried = !WildFrog(world) || (leader.state != 0 && leader.state != kKnockedOut);
  const bool heroUp = WildFrog(world) || (world.heroState != kHeroAbsent && world.heroState != kHeroDying);
  if (carried && heroUp) {
    world.frogX = WildFrog(world) ? leader.x : world.heroX;
    world.frogY = WildFrog(world) ? leader.y : world.heroY;
  } else {
    FreeFrogProc(world);
  }
}

void FrogSwallowProc(World& world, Integer s) {
  ActorRecord& leader = world.entities[kLeaderSlot];
  if (WildFrog(world) && s == kLeaderSlot && leader.state != kKnockedOut && world.frogPose != kNoFrog) {
    if (leader.y - 360 < world.heroY && world.heroY < leader.y + 360 && world.swallowTimer == 0) {
      if (world.carState != -1) {
        // The frog takes the hero out of the car, down to his own height.
        world.carState = -1;
        world.carRideTimer = 0;
        world.heroY -= 360;
      }
      world.swallowTimer = 1;
      PlaySoundProc(world, Sound::FROG_EAT);
    }
    return;
  }

  const ActorRecord& prey = world.entities[s];
  if (prey.isBoss || WildFrog(world) || prey.state == kKnockedOut || world.frogPose == kNoFrog) return;
  if (!(prey.y - 360 < world.heroY && world.heroY < prey.y + 360)) return;
  // Its last meal is not swallowed twice, except slot 35 with no swallow
  // running (the slot a fresh frog counts as its last meal).
  if (world.riddenFrog == s && !(s == kLeaderSlot && world.swallowTimer == 0)) return;
  if (world.swallowTimer != 0) world.entities[world.riddenFrog].state = 0;  // the first meal goes at once
  world.swallowTimer = 1;
  PlaySoundProc(world, Sound::FROG_EAT);
  world.riddenFrog = s;
  AddScoreProc(world, 10);
}
