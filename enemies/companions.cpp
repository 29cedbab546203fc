// The companions: Gorr follows the hero along the floors and bats him into
// the air; Pixa arrives in her flying vehicle and stuns the enemy nearest
// the hero with bolts.
#include "enemies/companions.h"

#include <cmath>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "player/auto_pilot.h"
#include "player/hero_motion.h"

namespace {

// Both companions share one numbering, so 4 and 8 mean different things depending on whether
// companion1State or companion2State holds them. SettleFlightProc writes kWalking into either.
enum CompanionState : Integer {
  kAbsent = 0,
  kWalking = 2,
  kInAir = 3,
  kHighSwing = 4,  // Gorr
  kZapping = 4,    // Pixa
  kLowSwing = 8,   // Gorr
  kTired = 8,      // Pixa
};

constexpr Single kWalkSpeed = 32;
// Gorr's pictures are drawn from his x on the side he faces, so a turn moves
// that x across his body.
constexpr Single kTurnShift = 1200;

// A positive amount points forward and a negative one backward. It serves for speeds and for
// distances alike.
Single Toward(Boolean facingLeft, Single amount) { return facingLeft ? -amount : amount; }

// A companion in flight: its fields, which differ between the two.
struct Flyer {
  // The members are references, so what SettleFlightProc writes lands directly in the world
  // record. Callers fill them by position, and as most have the same type, two swapped entries
  // would still compile.
  Integer& state;
  Single& x;
  Single& y;
  Single& vx;
  Single& vy;
  Boolean& facingLeft;
  Single& floorY;
  Single& floorLeft;
  Single& floorRight;
};

// Gravity, then landing on the ground line or on the companion's floor.
void SettleFlightProc(const World& world, Flyer f) {
  // Speed down grows by 2 a frame up to 80. A jump that starts at -80 thus rises 80 + 78 + ... + 2
  // = 1640 units over 40 frames before it turns.
  if (f.vy < 80) f.vy += 2;
  // Equality has to count as landing, because GorrProc has already clamped y to the floor before
  // this runs. Resting one unit above the line still passes as standing there, since only a larger
  // gap means falling.
  if (f.y >= world.groundY) {
    f.state = kWalking;
    f.y = world.groundY - 1;
    f.vy = 0;
  }
  // A body may overhang either floor end by 240 units and still land. Walking speed is set again
  // here because a drop to a lower floor starts with no sideways speed.
  if (f.y >= f.floorY && f.floorLeft - 240 <= f.x && f.x <= f.floorRight + 240) {
    f.y = f.floorY - 1;
    f.state = kWalking;
    f.vx = Toward(f.facingLeft, kWalkSpeed);
    f.vy = 0;
  }
}

// Puts the hero into the air as a swing or a lift does.
void LaunchHeroProc(World& world, Single vy, Single airVx) {
  // Overwriting state, pose and timer ends a stun or a guard, so the flight starts from a neutral
  // hero. Height grows downward, so a negative vy throws him up. A frog or car is left to the
  // caller.
  world.heroState = kHeroStanding;
  world.heroPose = kHeroNormalPose;
  world.heroJumpPhase = kHeroAirborne;
  world.heroVy = vy;
  world.heroAirVx = airVx;
  world.heroTimer = 0;
}

// Takes the hero off his frog and out of the car, each to his own height.
void DismountHeroProc(World& world) {
  if (world.riddenFrog != -1) {
    world.riddenFrog = -1;
    world.heroY -= 600;
  }
  // The ride timer must be cleared too: CarProc sets carState back to 0 on its next frame for as
  // long as the timer is at least 1.
  if (world.carState != -1) {
    world.carState = -1;
    world.carRideTimer = 0;
    world.heroY -= 360;
  }
}

// ------------------------------------------------------------------ Gorr

void GorrTurnRightProc(World& world) {
  // The old facing is tested before it is overwritten, so calling this while he already faces
  // right does not move him.
  if (world.companion1FacingLeft) world.companion1X += kTurnShift;
  world.companion1FacingLeft = false;
}

// The mirror of the right turn: from x 5000 facing right he goes to 3800, and turning back returns
// him to 5000.
void GorrTurnLeftProc(World& world) {
  if (!world.companion1FacingLeft) world.companion1X -= kTurnShift;
  world.companion1FacingLeft = true;
}

void GorrWalkProc(World& world) {
  // A reference, so the look ahead further down sees the shift made by a turn in this same call.
  Single& x = world.companion1X;
  const Single y = world.companion1Y;
  world.companion1BodyFrame = 0;
  const bool sameFloor = world.companion1FloorY == world.heroFloorY;
  // With no hero to follow on this floor he patrols at walking speed the way he faces, and the
  // floor-end test below turns him round.
  if (!sameFloor || world.heroState == kHeroDying || world.swallowTimer != 0) {
    world.companion1Vx = Toward(world.companion1FacingLeft, kWalkSpeed);
  } else if (world.heroX > x + 800) {
    world.companion1Vx = kWalkSpeed;
    GorrTurnRightProc(world);
  } else if (world.heroX < x - 800) {
    world.companion1Vx = -kWalkSpeed;
    GorrTurnLeftProc(world);
  } else {
    // A swing leaves his speed at 0, so he then stands until the hero is more than 800 units away
    // or on another floor. Standing clears the timer, while a swing begun from a walk inherits the
    // walk's count.
    if (world.companion1Vx == 0) {
      world.companion1Timer = 0;
      world.companion1BodyFrame = 0;
    }
    // Within reach he swings whenever the collision layer is on: low at a
    // hero level with his feet, high at one 240 to 1024 above them.
    const Single feet = world.heroY - HeroLiftProc(world);
    // With Gorr at y 5000, feet at 5000 to 5001 call for the low swing and feet at 3976 to 4761
    // for the high one. Between these bands he does nothing.
    if (world.layerSwitch[4] && y <= feet && feet <= y + 1) {
      world.companion1LegFrame = 10;
      world.companion1State = kLowSwing;
    } else if (world.layerSwitch[4] && y - 1024 <= feet && feet <= y + 1 - 240) {
      world.companion1LegFrame = 5;
      world.companion1State = kHighSwing;
    }
  }
  // A swing has begun, so the walking picture must not overwrite the swing's first one.
  if (world.companion1State != kWalking) return;

  world.companion1Timer += 1;
  if (world.companion1Timer > 6) {
    world.companion1Timer = 0;
    world.companion1LegFrame = static_cast<Integer>(Mod(world.companion1LegFrame + 1, 4));
  }
  // Looks 12 frames ahead, 384 units at walking speed. Only facing and x change here; on patrol
  // the speed follows from the new facing in the next frame.
  const Single ahead = x + world.companion1Vx * 12;
  if (ahead < world.companion1FloorLeft) {
    GorrTurnRightProc(world);
  } else if (ahead > world.companion1FloorRight) {
    GorrTurnLeftProc(world);
  }
  // A smaller floor value is a higher floor. He jumps with his sideways speed kept, but for a
  // lower floor he is first set 80 units down, past his own floor line, and falls straight.
  if (world.heroFloorY < world.companion1FloorY) {
    world.companion1State = kInAir;
    world.companion1Vy = -80;
  } else if (world.heroFloorY > world.companion1FloorY) {
    world.companion1Y += 80;
    world.companion1State = kInAir;
    world.companion1Vy = 0;
    world.companion1Vx = 0;
  }
}

void GorrFlyProc(World& world) {
  if (world.companion1Vx > 0) {
    GorrTurnRightProc(world);
  } else if (world.companion1Vx < 0) {
    GorrTurnLeftProc(world);
  }
  world.companion1LegFrame = world.companion1Vy > 0 ? 3 : 1;
  // The ends of the ground floor serve as walls for the whole flight, whatever floor he is over.
  // Facing follows the new speed in the next frame.
  if (world.companion1X + 320 < world.floorLeft[0]) world.companion1Vx = kWalkSpeed;
  if (world.companion1X - 440 > world.floorRight[0]) world.companion1Vx = -kWalkSpeed;
  SettleFlightProc(world, {world.companion1State, world.companion1X, world.companion1Y, world.companion1Vx,
                           world.companion1Vy, world.companion1FacingLeft, world.companion1FloorY,
                           world.companion1FloorLeft, world.companion1FloorRight});
}

// The high swing: at its second step the bat sends a hero above Gorr's head
// flying up toward the next floors.
void GorrHighSwingProc(World& world) {
  world.companion1Vx = 0;
  world.companion1Vy = 0;
  world.companion1Timer += 1;
  const Integer step = world.companion1BodyFrame;
  // The timer must exceed the wait, so steps last 3, 9, 3, 3 and 9 frames when it starts from 0.
  // Each action comes at the end of its step, which puts the hit test on frame 12.
  const Integer wait = (step == 1 || step == 4) ? 8 : 2;
  if (world.companion1Timer <= wait) return;
  world.companion1Timer = 0;
  const Single x = world.companion1X, y = world.companion1Y;
  switch (step) {
    case 0:
      world.companion1LegFrame = 8;
      break;
    case 1: {
      world.companion1LegFrame = 9;
      // The hit zone is centred 240 units in front of him: facing right it runs from x - 120 to x
      // + 600. Its height band, 240 to 960 above him, is narrower than the one that starts the
      // swing, so a swing can miss.
      const Single d = Toward(world.companion1FacingLeft, 240);
      if (x - 360 + d < world.heroX && world.heroX < x + 360 + d) {
        const Single feet = world.heroY - HeroLiftProc(world);
        if (y - 960 < feet && feet < y - 240) {
          LaunchHeroProc(world, -160, Toward(world.companion1FacingLeft, 64));
          DismountHeroProc(world);
          PlaySoundProc(world, Sound::DINGA_HIT);
        } else {
          PlaySoundProc(world, Sound::DINGA_BAT);
        }
      }
      break;
    }
    case 2:
    case 3:
      world.companion1LegFrame = 9;
      break;
    default:
      world.companion1State = kWalking;
      world.companion1LegFrame = 0;
      world.companion1BodyFrame = 0;
      // Heard only when the hero is still rising fast at the end of the follow-through, 15 frames
      // after the hit.
      if (world.heroJumpPhase == kHeroAirborne && world.heroVy < -80) PlaySoundProc(world, Sound::DINGA_OH);
      break;
  }
  // This leaves the counter at 1 after the last step; GorrWalkProc zeroes it before another swing
  // can start.
  world.companion1BodyFrame += 1;
}

// The low swing: Gorr steps in and bats a hero beside him into a short hop.
void GorrLowSwingProc(World& world) {
  world.companion1Vx = 0;
  world.companion1Vy = 0;
  world.companion1Timer += 1;
  // Each of the four steps takes five frames, or fewer for the first if the timer was already
  // running.
  if (world.companion1Timer < 5) return;
  world.companion1Timer = 0;
  switch (world.companion1BodyFrame) {
    case 0:
      world.companion1LegFrame = 10;
      break;
    case 1: {
      world.companion1LegFrame = 11;
      // The step forward is taken back in case 2. Both use the current facing, so nothing may turn
      // him in between.
      world.companion1X += Toward(world.companion1FacingLeft, 320);
      const Single x = world.companion1X, y = world.companion1Y;
      // The zone is centred 360 units behind his advanced position. From x 5000 facing right he
      // steps to 5320 and hits between 4480 and 5440.
      const Single e = world.companion1FacingLeft ? 360.0f : -360.0f;
      const Single feet = world.heroY - HeroLiftProc(world);
      if (x - 480 + e < world.heroX && world.heroX < x + 480 + e && y - 240 < feet && feet < y + 240) {
        // A third of the high swing's lift and an eighth of its sideways speed.
        LaunchHeroProc(world, -80 / 1.5f, Toward(world.companion1FacingLeft, 32.0f / 4));
        PlaySoundProc(world, Sound::BIGD_HIT);
      } else {
        PlaySoundProc(world, Sound::DINGA_BAT);
      }
      break;
    }
    case 2:
      world.companion1LegFrame = 10;
      world.companion1X -= Toward(world.companion1FacingLeft, 320);
      break;
    default:
      world.companion1State = kWalking;
      world.companion1LegFrame = 0;
      world.companion1BodyFrame = 0;
      break;
  }
  world.companion1BodyFrame += 1;
}

// ------------------------------------------------------------------ Pixa

struct Aim {
  // The point she makes for, either the hero or a living enemy. The floor decides whether she
  // jumps or drops, the height whether the aim is within reach of her bolts.
  Single x;
  Single floorY;
  Single y;
};

// The place where she leaves the vehicle: a right end of 9600 gives 3200.
Integer ThirdOfStage(const World& world) { return static_cast<Integer>(IntDiv(world.floorRight[0], 3)); }

bool LiveActor(const World& world, Integer slot) {
  // The range test comes first, so the value -1 for no target is never used as an index.
  if (slot < 0 || slot > 35) return false;
  const Integer state = world.entities[slot].state;
  return state != 0 && state != 6;
}

// Once out of her vehicle: it drives off, she picks her aim and moves.
Aim PixaAimAndMoveProc(World& world) {
  const Integer j = world.jewels;
  if (world.companion2EntryX < world.floorRight[0] + 960) {
    // The vehicle waits while her first charge drains, then drives off.
    if (world.companion2Charge < 1) {
      world.companion2EntryX += 64;
    } else {
      // At two jewels the starting charge of 30 drains by 3 a frame, which holds the vehicle for
      // about 10 frames. More jewels shorten the wait.
      world.companion2Charge -= j + 1;
    }
  }

  // Picked before the movement and kept in the world record, so that PixaWalkProc fires at the
  // same target this frame.
  world.pilotTarget = PickTargetProc(world);
  Aim aim{world.heroX, world.heroFloorY, world.heroY - 1};
  // Without a target, or when tired, her aim stays on the hero and the charge drains by the jewel
  // count. A full charge of 200 at two jewels takes 100 frames; with no jewels it does not drain
  // here and she stays tired.
  if (world.pilotTarget == -1 || world.companion2State == kTired) {
    if (world.companion2Charge < 1) {
      if (world.companion2State == kTired && j > 0) {
        world.companion2State = kWalking;
        world.companion2Charge = 0;
      }
    } else {
      world.companion2Charge -= j;
    }
  } else if (LiveActor(world, world.pilotTarget)) {
    const ActorRecord& a = world.entities[world.pilotTarget];
    aim = Aim{a.x, a.floorY, a.y};
  }

  // A tired Pixa is not moved at all. For the rest, the floor is looked up before the step, so a
  // fast fall is clamped to that floor instead of passing through it.
  if (world.companion2State != kTired) {
    if (aim.floorY == world.companion2FloorY && aim.y > world.companion2Y) world.companion2State = kInAir;
    world.companion2FloorY =
        FindFloorProc(world, world.companion2Y, world.companion2FloorLeft, world.companion2FloorRight);
    world.companion2X += world.companion2Vx;
    world.companion2Y += world.companion2Vy;
    if (world.companion2Y >= world.companion2FloorY) {
      world.companion2Y = world.companion2FloorY;
    } else if (world.companion2FloorY > world.companion2Y + 1) {
      world.companion2State = kInAir;
    }
  }
  return aim;
}

void PixaWalkProc(World& world, const Aim& aim) {
  if (world.companion2EntryX < ThirdOfStage(world)) {
    // Still riding in: she sits in the vehicle.
    world.companion2EntryX += 64;
    world.companion2X = world.companion2EntryX;
    // Renewed on every frame of the ride, so the full 30 is there when she gets out and the
    // vehicle waits for it to drain.
    world.companion2Charge = 30;
    return;
  }
  const Integer j = world.jewels;
  // Zapping lasts one frame at a time and must be earned again by the reach test below.
  if (world.companion2State == kZapping) world.companion2State = kWalking;
  const bool tired = world.companion2State == kTired;
  if (!tired) {
    world.companion2FacingLeft = aim.x < world.companion2X;
    world.companion2Vx = Toward(world.companion2FacingLeft, kWalkSpeed);
  }

  const Single x = world.companion2X, y = world.companion2Y;
  const Single reachUp = j == 1 ? 320.0f : 640.0f;
  // She stops within 360 units of the aim even when it is the hero, which makes her wait beside
  // him when there is no enemy.
  if (aim.floorY == world.companion2FloorY && y - reachUp <= aim.y && aim.y <= y + 640 && std::fabs(aim.x - x) <= 360) {
    world.companion2Vx = 0;
    if (LiveActor(world, world.pilotTarget)) {
      // Each bolt raises the charge; at J x 100 she tires.
      if (tired || world.companion2Charge >= j * 100) {
        world.companion2State = kTired;
      } else {
        world.companion2Charge += 1;
        world.companion2State = kZapping;
        // Gives 33, 50 or 100 frames for one, two or three jewels, set afresh by each bolt. The
        // jewel count must stay below 4, where the divisor would become 0.
        StunActorProc(world, world.pilotTarget, RoundToInteger(100.0 / (4 - j)));
        if (Mod(world.companion2Clock, 2) == 0) PlaySoundProc(world, Sound::NIN_LASER);
      }
    }
  }

  world.companion2Clock += 1;
  if (world.companion2Vx == 0) {
    world.companion2Frame = 0;
  } else if (world.companion2Clock > 6) {
    world.companion2Clock = 0;
    if (world.companion2State == kZapping) {
      world.companion2Frame = 0;
    } else {
      // The picture changes every seventh frame, through two pictures without a target and four
      // with one.
      const Integer cycle = world.pilotTarget == -1 ? 2 : 4;
      world.companion2Frame = static_cast<Integer>(Mod(world.companion2Frame + 1, cycle));
    }
  }
  const Single ahead = world.companion2X + world.companion2Vx * 12;
  if (ahead < world.companion2FloorLeft) {
    world.companion2FacingLeft = false;
  } else if (ahead > world.companion2FloorRight) {
    world.companion2FacingLeft = true;
  }

  // Resting ties her to her floor, even when the hero is on another one.
  if (world.companion2State == kTired) return;
  if (aim.floorY < world.companion2FloorY) {
    world.companion2State = kInAir;
    world.companion2Vy = -80;
    PlaySoundProc(world, Sound::PIXA_FLY);
  } else if (aim.floorY > world.companion2FloorY) {
    world.companion2Y += 80;
    world.companion2State = kInAir;
    world.companion2Vx = 0;
    world.companion2Vy = 0;
  }
}

void PixaFlyProc(World& world) {
  if (world.companion2Vx > 0) {
    world.companion2FacingLeft = false;
  } else if (world.companion2Vx < 0) {
    world.companion2FacingLeft = true;
  }
  const Single vy = world.companion2Vy;
  // With 2 added per frame, the middle picture covers the first 20 frames after the top of a jump.
  world.companion2Frame = vy < 0 ? 1 : vy < 40 ? 2 : 3;
  // The offsets reduce to turning back less than 80 units inside the left end and more than 40
  // units beyond the right one.
  if (world.companion2X + 240 - 320 < world.floorLeft[0]) world.companion2Vx = kWalkSpeed;
  if (world.companion2X - 360 + 320 > world.floorRight[0]) world.companion2Vx = -kWalkSpeed;
  SettleFlightProc(world, {world.companion2State, world.companion2X, world.companion2Y, world.companion2Vx,
                           world.companion2Vy, world.companion2FacingLeft, world.companion2FloorY,
                           world.companion2FloorLeft, world.companion2FloorRight});
}

}  // namespace

void GorrProc(World& world) {
  if (world.sceneNo == 20) {
    world.companion1State = kAbsent;
    return;
  }
  // The lookup uses the position before the step and also refreshes the floor's ends. The clamp
  // below relies on this order to catch a fall of up to 80 units a frame.
  world.companion1FloorY =
      FindFloorProc(world, world.companion1Y, world.companion1FloorLeft, world.companion1FloorRight);
  world.companion1X += world.companion1Vx;
  world.companion1Y += world.companion1Vy;
  if (world.companion1Y >= world.companion1FloorY) {
    world.companion1Y = world.companion1FloorY;
  } else if (world.companion1FloorY > world.companion1Y + 1) {
    // Up to one unit above the floor counts as standing. A larger gap puts him in the air before
    // the switch, which also breaks off a swing.
    world.companion1State = kInAir;
  }

  switch (world.companion1State) {
    case kAbsent:
      // He comes when called, and by himself in the later scenes while the
      // hero holds three jewels.
      if (world.companionOn || (world.sceneNo > 10 && world.jewels == 3)) {
        world.companion1X = world.floorLeft[0];
        world.companion1Y = world.groundY;
        world.companion1Vx = 0;
        world.companion1Vy = 0;
        world.companion1FacingLeft = false;
        world.companion1LegFrame = 0;
        world.companion1BodyFrame = 0;
        world.companion1Timer = 0;
        world.companion1State = kWalking;
      }
      break;
    case kWalking:
      GorrWalkProc(world);
      break;
    case kInAir:
      GorrFlyProc(world);
      break;
    case kHighSwing:
      GorrHighSwingProc(world);
      break;
    case kLowSwing:
      GorrLowSwingProc(world);
      break;
    default:
      break;
  }
}

void PixaProc(World& world) {
  Aim aim{world.heroX, world.heroFloorY, world.heroY - 1};
  // During the ride in, PixaWalkProc alone places her, so aiming and moving wait until the vehicle
  // has passed its stop. They run before the switch because they can change her state.
  if (world.companion2EntryX > ThirdOfStage(world) && world.companion2State != kAbsent) {
    aim = PixaAimAndMoveProc(world);
  }

  switch (world.companion2State) {
    case kAbsent:
      // She comes when called, and by herself in the final scene once its
      // jewels are used up.
      if (world.companionOn || (world.sceneNo > 19 && world.stageTimer == -1)) {
        world.companion2Frame = 0;
        world.companion2Clock = 0;
        world.companion2EntryX = static_cast<Integer>(RoundToInteger(world.floorLeft[0] - 960));
        world.companion2Charge = 0;
        world.companion2X = world.companion2EntryX;
        // She starts high up with the greatest falling speed. Neither is applied during the ride,
        // so on leaving the vehicle she drops to the floor below.
        world.companion2Y = 500;
        world.companion2FacingLeft = false;
        world.companion2Vy = 80;
        world.companion2State = kWalking;
      }
      break;
    case kWalking:
    case kZapping:
    case kTired:
      PixaWalkProc(world, aim);
      break;
    case kInAir:
      PixaFlyProc(world);
      break;
    default:
      world.companion2Vx = 0;
      world.companion2Vy = 0;
      break;
  }
}
