// The values of the hero's state, pose and jump phase in the world record.
// The fields stay Integers; the enums convert to them, so they are compared
// and set as they are.
#pragma once

#include "base/world_types.h"

enum HeroState : Integer {
  kHeroAbsent = 0,    // not in play: not drawn, not steered
  kHeroStanding = 1,  // on a floor, no direction pressed
  kHeroWalking = 2,   // on a floor, one direction pressed
  kHeroFalling = 5,   // nothing underfoot, dropping to the floor below
  kHeroDying = 6,     // struck down, falling off the screen
  kHeroStunned = 8,   // held still until the stun countdown runs out
};

enum HeroPose : Integer {
  kHeroNormalPose = 1,
  kHeroAttackPose = 4,  // a throw or a sword stroke runs its two pictures
  kHeroGuardPose = 9,   // the attack key held: shots from the front are parried
};

enum HeroJumpPhase : Integer {
  kHeroGrounded = 1,
  kHeroAirborne = 3,
};
