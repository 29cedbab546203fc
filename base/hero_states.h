// The hero's states, the values of the world record's `heroState`. The field
// stays an Integer; the enum converts to it, so it is compared and set as is.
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
