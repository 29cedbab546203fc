// Hero motion: steering, the charged and wall-kick jumps, falls and drops,
// stun and death, the sprite choice, the camera and the scroll.
#include "player/hero_motion.h"

#include <cmath>
#include <initializer_list>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "platform/virtual_keys.h"
#include "player/auto_pilot.h"
#include "player/hero_weapons.h"
#include "player/key_polling.h"

namespace {

constexpr Single kWalkSpeed = 32;
constexpr Single kCameraStep = 128;

// True when any of the keys counts as pressed. Every key is queried, even
// after one was found down, so that each key's pressed-since bit is used up
// exactly as the control step's order of queries expects.
bool AnyKey(World& world, std::initializer_list<int16_t> keys) {
  bool any = false;
  for (const int16_t key : keys) any = GetKeyProc(world, key) || any;
  return any;
}

bool OnFoot(const World& world) { return world.riddenFrog == -1; }
bool InCar(const World& world) { return world.carState != -1; }
bool IsOdd(double value) { return Mod(value, 2) != 0; }

// Moves a camera coordinate toward its aim by at most one step.
Single ApproachCamera(Single camera, Single aim) {
  if (camera - kCameraStep > aim) return camera - kCameraStep;
  if (camera + kCameraStep < aim) return camera + kCameraStep;
  return aim;
}

Single Clamp(Single value, Single low, Single high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

void SteerWalkingProc(World& world) {
  if (AnyKey(world, {vk::kLeft, vk::kRight, vk::kLButton, vk::kRButton})) {
    // Left and right together change nothing: neither test below passes.
    bool left = AnyKey(world, {vk::kLeft, vk::kLButton});
    bool right = AnyKey(world, {vk::kRight, vk::kRButton});
    if (left && !right) {
      if (world.swordState == 0) world.heroFacingLeft = true;
      if (world.heroState != kHeroFalling) world.heroState = kHeroWalking;
    }
    right = AnyKey(world, {vk::kRight, vk::kRButton});
    left = AnyKey(world, {vk::kLeft, vk::kLButton});
    if (right && !left) {
      if (world.swordState == 0) world.heroFacingLeft = false;
      if (world.heroState != kHeroFalling) world.heroState = kHeroWalking;
    }
  } else {
    world.heroWalkVx = 0;
    if (world.heroState != kHeroFalling) world.heroState = kHeroStanding;
  }
}

// The jump input; facingOnEntry is the facing before this frame's steering,
// which the wall kick tests because pressing away from the wall turns the hero.
void SteerJumpProc(World& world, bool facingOnEntry) {
  const bool pressed = AnyKey(world, {vk::kUp, vk::kLetter('Z')});
  const bool inAir = world.heroJumpPhase == kHeroAirborne || world.heroState == kHeroFalling;
  if (pressed && (inAir || world.jumpCharge > 0)) {
    if (inAir && OnFoot(world) && !InCar(world)) {
      bool kick = false;
      Single wall = 0;
      if (world.heroAirVx > 0 && !facingOnEntry && GetKeyProc(world, vk::kLeft)) {
        kick = true;
        wall = world.floorRight[0];
      } else if (world.heroAirVx < 0 && facingOnEntry && GetKeyProc(world, vk::kRight)) {
        kick = true;
        wall = world.floorLeft[0];
      }
      if (kick && world.heroX - 240 < wall && wall < world.heroX + 240) {
        // Grounded again with a charge past the full one: the charge rule of
        // this same frame launches the kick.
        world.kickJump = true;
        world.jumpCharge = 20;
        world.heroJumpPhase = kHeroGrounded;
        world.heroState = kHeroStanding;
      }
    }
  } else if (pressed) {
    world.jumpCharge = 1;
    world.kickJump = false;
  } else if (world.jumpCharge > 0) {
    // An early release jumps at once, low.
    if (world.heroState == kHeroStanding || world.heroState == kHeroWalking) {
      StartJumpProc(world);
    } else {
      world.jumpCharge = 0;
    }
  }
}

void SteerAttackProc(World& world) {
  // The test stroke: the sword swung at nothing, for trying it out.
  const bool strokeKey = GetKeyProc(world, vk::kLetter('S'));
  if (strokeKey && world.swordState == 0 && world.testMode) {
    world.swordState = 1;
    world.swordKind = 5;
    world.swordX = world.heroX;
    world.swordY = world.heroY - HeroLiftProc(world);
    world.heroPose = kHeroAttackPose;
    PlaySoundProc(world, Sound::NIN_SWORD);
  }

  // The weapon of a fresh press, -1 when none: a throw comes only on the
  // first frame of a hold.
  Integer fireKind = -1;
  if (GetKeyProc(world, vk::kLetter('X'))) {
    if (world.attackHeld == 0) {
      fireKind = world.weaponKind;
      world.guardFacingLeft = world.heroFacingLeft;
    }
    if (world.attackHeld < 8) world.attackHeld += 1;
  } else {
    world.attackHeld = 0;
    if (world.heroPose == kHeroGuardPose) {
      world.heroPose = kHeroNormalPose;
      if (world.swordState == 0) world.heroFacingLeft = world.guardFacingLeft;
    }
  }
  if (fireKind >= 0) {
    FireProc(world, fireKind);
  } else {
    world.shotLatch = false;
  }
}

void SteerDropProc(World& world) {
  const bool down = GetKeyProc(world, vk::kDown);
  const bool leftButton = GetKeyProc(world, vk::kLButton);
  const bool rightButton = GetKeyProc(world, vk::kRButton);
  if (down || (leftButton && rightButton)) {
    // The floor underfoot is not strictly below the feet, so this aims at
    // the next floor down and the hero falls to it.
    world.heroFloorY = FindFloorProc(world, world.heroY, world.heroFloorLeft, world.heroFloorRight);
  }
}

void MoveHeroProc(World& world) {
  const bool airborne = world.heroJumpPhase == kHeroAirborne;
  const Single m = OnFoot(world) ? 1 : 2;
  const Single k = world.kickJump ? 1.5f : 1;
  world.heroX += k * m * (airborne ? world.heroAirVx : world.heroWalkVx);

  // In the storehouses the ends of the current floor are walls.
  const bool floorEndsAreWalls = world.stageLayout >= 4 && world.stageLayout <= 7;
  const Single leftWall = floorEndsAreWalls ? world.heroFloorLeft : world.floorLeft[0];
  const Single rightWall = floorEndsAreWalls ? world.heroFloorRight : world.floorRight[0];
  if (world.heroX < leftWall) {
    world.heroX = leftWall;
    world.heroAirVx = -world.heroAirVx;
  } else if (world.heroX > rightWall) {
    world.heroX = rightWall;
    world.heroAirVx = -world.heroAirVx;
  }

  if (world.heroX < world.heroFloorLeft || world.heroX > world.heroFloorRight) {
    world.heroFloorY = FindFloorProc(world, world.heroY, world.heroFloorLeft, world.heroFloorRight);
  }

  if (airborne) {
    world.heroY += m * world.heroVy;
    if (world.heroVy <= 80) world.heroVy += 2;
    if (world.heroVy >= -40) world.kickJump = false;
    if (world.heroY < world.heroFloorY) {
      // Still above the aimed floor: floors passed on the way up become the aim.
      world.heroFloorY = FindFloorProc(world, world.heroY, world.heroFloorLeft, world.heroFloorRight);
    } else if (world.heroX >= world.heroFloorLeft && world.heroX <= world.heroFloorRight) {
      world.heroJumpPhase = kHeroGrounded;  // the feet are put on the floor next frame
    }
  } else if (world.heroFloorY > world.heroY) {
    world.heroY += 80;
    if (world.heroState != kHeroFalling && world.heroState != kHeroStunned) {
      if (!InCar(world)) {
        world.heroState = kHeroFalling;
        PlaySoundProc(world, OnFoot(world) ? Sound::NIN_FALL : Sound::FROG_WALK);
      } else if (world.carPhase == 2) {
        world.heroState = kHeroFalling;
      }
    }
  } else {
    world.heroY = world.heroFloorY;
    if (world.heroState == kHeroFalling) world.heroState = kHeroStanding;
  }
}

void DeathFallProc(World& world) {
  const Single oldVy = world.heroVy;
  world.heroY += world.heroVy;
  if (oldVy <= 160) world.heroVy += 4;
  world.heroTimer += 1;
  if (world.heroY - world.scrollY + world.groundY - 240 > world.screenHeight) {
    world.heroLost = true;
    if (world.bonusStage) world.sceneOver = true;
  }
}

void ChooseGuardSpriteProc(World& world) {
  const Integer frameSprite = world.heroWalkFrame + 9;
  if (world.heroJumpPhase != kHeroAirborne || world.heroAirVx == 0 || world.heroVy < -64) {
    world.heroSprite = frameSprite;
    return;
  }
  // The somersault runs one way or the other by the flight against the side
  // faced when the guard began.
  const bool backward =
      (world.heroAirVx > 0 && world.guardFacingLeft) || (world.heroAirVx < 0 && !world.guardFacingLeft);
  const Integer a = backward ? 11 : 13;
  const Integer b = backward ? 13 : 11;
  if (world.heroVy < -48) {
    world.heroSprite = a;
  } else if (world.heroVy < -32) {
    world.heroSprite = 12;
  } else if (world.heroVy < -16) {
    world.heroSprite = b;
  } else {
    world.heroSprite = frameSprite;
  }
}

void ChooseSpriteProc(World& world) {
  const bool dying = world.heroState == kHeroDying;
  const bool stunned = world.heroState == kHeroStunned;
  if (world.heroPose == kHeroAttackPose && !dying) {
    world.heroAttackTimer += world.swordState != 0 ? 2 : 1;
    if (world.heroAttackTimer > 8) {
      world.heroAttackFrame = 1 - world.heroAttackFrame;
      world.heroAttackTimer = 0;
      if (world.heroAttackFrame == 0) world.heroPose = kHeroNormalPose;
    }
    world.heroWalkVx = 0;
    world.heroSprite = world.heroAttackFrame + 3;
  } else if (dying || stunned || world.heroJumpPhase != kHeroAirborne) {
    switch (world.heroState) {
      case kHeroAbsent:
        world.heroSprite = -1;
        break;
      case kHeroStanding:
        world.heroWalkFrame = 0;
        world.heroWalkVx = 0;
        world.idleTimer += 1;
        world.heroSprite = world.idleTimer <= 100 ? 0 : 7;
        if (world.idleTimer > 300) world.idleTimer = 100;  // keeps the look-around going
        break;
      case kHeroWalking:
        world.heroWalkTimer += 1;
        if (world.heroWalkTimer > 5) {
          world.heroWalkFrame = 1 - world.heroWalkFrame;
          world.heroWalkTimer = 0;
          if (!OnFoot(world) && world.heroWalkFrame == 1) PlaySoundProc(world, Sound::FROG_WALK);
        }
        world.heroWalkVx = world.heroFacingLeft ? -kWalkSpeed : kWalkSpeed;
        world.heroSprite = world.heroWalkFrame + 1;
        break;
      case kHeroFalling:
        world.heroSprite = 5;
        if (world.chaserState != 2) {
          world.heroWalkVx = 0;
          world.heroAirVx = 0;
        }
        break;
      case kHeroDying:
        world.heroSprite = 8;
        break;
      case kHeroStunned: {
        world.heroWalkVx = 0;
        world.heroAirVx = 0;
        world.heroPose = kHeroNormalPose;
        world.heroJumpPhase = kHeroGrounded;
        const Integer before = world.heroTimer;
        world.heroTimer -= 1;
        if (before == 1) {
          world.heroState = kHeroStanding;
          FlushKeysProc(world);
        }
        world.heroSprite = 6;
        break;
      }
      default:
        break;
    }
  } else {
    world.heroSprite = world.kickJump ? 15 : 1;
  }

  if (dying || stunned) return;
  if (world.sceneNo == 20 && world.entities[35].kind == 0) {
    // No guard against the final boss's first form.
    world.attackHeld = 0;
    if (world.heroPose == kHeroGuardPose) world.heroPose = kHeroNormalPose;
  } else if (world.attackHeld == 8) {
    world.heroPose = kHeroGuardPose;
  }
  if (world.heroPose == kHeroGuardPose) {
    world.idleTimer = 0;
    ChooseGuardSpriteProc(world);
  } else if (world.chaserState == 2 && world.heroPose != kHeroAttackPose) {
    world.heroSprite = 5;
  } else if (InCar(world) && world.heroPose != kHeroAttackPose) {
    world.heroSprite = 7;
  }
}

}  // namespace

void MoveCameraProc(World& world) {
  Long target = RoundHalfEven(world.cameraTarget);
  if (target != -1) {
    if (!world.showFps) {
      while (target >= 0 && target <= 35 && world.entities[target].state == 0) target += 1;
    }
    if (target < 0 || target > 35) target = -1;
    world.cameraTarget = static_cast<Single>(target);
  }
  const Single aimX = target == -1 ? world.heroX : world.entities[target].x;
  const Single aimY = target == -1 ? world.heroY : world.entities[target].y;
  world.cameraX = ApproachCamera(world.cameraX, aimX);
  world.cameraY = ApproachCamera(world.cameraY, aimY);

  const Integer layout = world.stageLayout;
  const Single halfWidth = world.screenWidth / 2;
  if (layout == 11) {
    const ActorRecord& boss = world.entities[35];
    if (boss.kind != 0) {
      world.scrollX = world.cameraX - halfWidth;
      world.scrollY = 3400;
    } else {
      // The last form: hero and boss framed together.
      world.scrollX = (boss.x + world.heroX) / 2 - halfWidth;
      world.scrollY = (boss.y + world.heroY) / 2 - 560;
    }
    world.scrollX = Clamp(world.scrollX, -7.5f * world.stageW3, 7.5f * world.stageW3);
  } else if (layout >= 8 && layout <= 10) {
    world.scrollY = std::fmin(world.cameraY, 3500.0f);
    world.scrollX = Clamp(world.cameraX - halfWidth, -10 * world.stageW2 - 1080, 5 * world.stageW2 - 480);
  } else if (layout >= 4 && layout <= 7) {
    world.scrollY = 3000;
    world.scrollX = Clamp(world.cameraX - halfWidth, -7.5f * world.stageW1, 7.5f * world.stageW1 - 360);
  } else if (layout >= 1 && layout <= 3) {
    world.scrollX = 0;
    world.scrollY = std::fmin(world.cameraY, 3000.0f);
  }

  if (world.shakeTimer >= 1) {
    world.shakeTimer -= 1;
    const Integer n = world.shakeTimer;
    world.scrollY += IsOdd(IntDiv(n, 10)) ? -40 : 40;
    world.scrollX += IsOdd(IntDiv(n, 4)) ? -20 : 20;
  }
}

void HeroStepProc(World& world) {
  if (world.swallowTimer != 0) return;  // inside the frog: nothing moves
  if (world.heroState != kHeroAbsent) {
    if (world.heroState != kHeroDying && world.gameRunning) {
      // In auto mode the pilot steers in place of the keyboard.
      if (world.autoMode) {
        AutoPilotProc(world);
      } else {
        HeroControlProc(world);
      }
    }
    if (world.jumpCharge > 0 && world.heroState != kHeroDying) {
      world.jumpCharge += 1;
      if (world.jumpCharge > 9) {
        // A charge still held when the hero has left the floor is dropped.
        if (world.heroState == kHeroStanding || world.heroState == kHeroWalking) {
          StartJumpProc(world);
        } else {
          world.jumpCharge = 0;
        }
      }
    }
    if (world.heroState == kHeroDying) {
      DeathFallProc(world);
    } else if (world.chaserState != 2) {
      MoveHeroProc(world);
    }
  }
  ChooseSpriteProc(world);
  if (world.heroState == kHeroDying) return;  // the camera stays where the hero died
  MoveCameraProc(world);
}

void HeroControlProc(World& world) {
  const bool facingOnEntry = world.heroFacingLeft;
  if (world.heroState == kHeroStunned && world.heroTimer > 0) {
    world.heroTimer -= 2;
    if (world.heroTimer <= 0) FlushKeysProc(world);
    return;
  }
  SteerWalkingProc(world);
  SteerJumpProc(world, facingOnEntry);
  SteerAttackProc(world);
  SteerDropProc(world);
}

void StartJumpProc(World& world) {
  // The lowest height a jump may start from: above it the stage has no room.
  const Single lowest = world.stageLayout > 3 ? -world.groundY : 2 * world.floorY[8];
  if (world.heroJumpPhase == kHeroAirborne || world.heroState == kHeroFalling || world.heroY < lowest) return;
  if (InCar(world)) {
    if (world.carPhase != 2) return;  // the car jumps only from a floor
    PlaySoundProc(world, Sound::WR_JUMP);
  } else {
    PlaySoundProc(world, OnFoot(world) ? Sound::NIN_JUMP : Sound::FROG_JUMP);
  }
  world.heroJumpPhase = kHeroAirborne;
  if (GetKeyProc(world, vk::kLeft)) {
    world.heroAirVx = -kWalkSpeed;
  } else if (GetKeyProc(world, vk::kRight)) {
    world.heroAirVx = kWalkSpeed;
  } else {
    world.heroAirVx = world.heroWalkVx;
  }
  // A partial charge divides by 1.5, which integer division rounds to 2:
  // -80 for the full charge, -40 otherwise, doubled by a wall kick.
  const Long rise = IntDiv(-80, world.jumpCharge == 10 ? 1.0 : 1.5);
  world.heroVy = static_cast<Single>(world.kickJump ? 2 * rise : rise);
  world.jumpCharge = 0;
}

Single FindFloorProc(World& world, Single y, Single& left, Single& right) {
  Single found = 0;
  for (int i = 0; i <= 8; ++i) {
    if (y < world.floorY[i]) {
      found = world.floorY[i];
      left = world.floorLeft[i];
      right = world.floorRight[i];
    }
  }
  // The ground keeps the span of the last floor found, if any.
  if (found == 0 || found > world.groundY) return world.groundY;
  return found;
}

void StunHeroProc(World& world, Integer frames) {
  world.heroState = kHeroStunned;
  world.heroPose = kHeroNormalPose;
  world.heroJumpPhase = kHeroGrounded;
  world.heroTimer = frames;
  world.heroVy = 0;
  world.heroAirVx = 0;
  world.swordState = 0;
}

void KillHeroProc(World& world) {
  world.heroVy = -80 / 1.5f;
  world.heroState = kHeroDying;
  world.swordState = 0;
  world.swallowTimer = 0;
  if (world.riddenFrog != -1) world.riddenFrog = 35;  // the frog lets go of what it swallowed
  PlaySoundProc(world, Sound::NIN_OUT);
  for (int i = 0; i <= 3; ++i) {
    const bool even = i % 2 == 0;
    const double side = i < 2 ? 1 : -1;
    const double speed = 95 + Mod(world.random.Next() * 10, 10);
    world.debrisX[i] = world.heroX + (even ? 100 : -100);
    world.debrisY[i] = world.heroY - 100 * i;
    world.debrisVx[i] = static_cast<Single>(side * speed * (even ? 0.9 : 1.1));
  }
}

void ResetHeroProc(World& world) {
  world.heroTimer = 0;
  world.idleTimer = 0;
  world.shotLatch = false;
  world.heroFacingLeft = false;
  world.heroWalkVx = 0;
  world.heroState = kHeroStanding;
  world.heroJumpPhase = kHeroGrounded;
  world.heroPose = kHeroNormalPose;
  world.jumpCharge = 0;
  world.swordState = 0;
  for (ShotRecord& shot : world.heroShots) shot = ShotRecord{};
  for (auto& slotShots : world.enemyShots) {
    for (ShotRecord& shot : slotShots) shot = ShotRecord{};
  }
  world.finalIntroLength = 310;
  world.finalIntroTimer = 0;
  world.musicTrack = -1;
  world.musicPolledAlias = -1;
}

Single HeroLiftProc(const World& world) {
  if (world.frogPose != 0 && world.riddenFrog != -1) return 600;
  if (world.carState != -1) return 360;
  return 0;
}
