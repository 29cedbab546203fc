// Drawing the hero: the facing flag with its idle, stun and death flickers,
// the pictures while swallowed, riding a frog or spinning in a fast rise.
#include "player/hero_drawing.h"

#include <cmath>

#include "base/hero_states.h"
#include "player/hero_motion.h"
#include "render/raster/primitives.h"

namespace {

bool IsOdd(double value) { return Mod(value, 2) != 0; }

// The face-left flag: the idle hero looks around, the stunned and the dying
// one flicker from side to side, a held attack key keeps the guard's facing.
bool HeroFacesLeft(const World& world) {
  const bool facing = world.heroFacingLeft;
  if (world.heroState == kHeroStanding && world.idleTimer > 100) {
    return facing != IsOdd(RoundHalfEven(world.idleTimer / 50.0));
  }
  if (world.heroState == kHeroStunned) return facing != IsOdd(RoundHalfEven(world.heroTimer / 20.0));
  if (world.heroState == kHeroDying) return facing != IsOdd(RoundHalfEven(world.heroTimer / 8.0));
  return world.attackHeld != 0 ? bool(world.guardFacingLeft) : facing;
}

}  // namespace

void DrawHeroProc(World& world) {
  if (world.heroSprite < 0) return;
  bool faceLeft = HeroFacesLeft(world);
  const bool airborne = world.heroJumpPhase == kHeroAirborne;
  if (world.riddenFrog == -1) {
    if (world.swallowTimer != 0) {
      if (world.swallowTimer >= 20) return;  // gone down the frog's throat
      world.heroSprite = 6;
    }
  } else if (world.heroSprite == 1) {
    world.heroSprite = airborne ? 7 : 3;
  }
  if (airborne && world.heroVy < -80) {
    world.heroSprite = 6;
    faceLeft = Mod(IntDiv(std::fabs(RoundHalfEven(world.heroVy)), 8), 2) == 0;  // a spin
  }
  DrawPicProc(world, Pic(Img::img_zenkubo, world.heroSprite), world.heroX - world.scrollX,
              world.heroY - world.scrollY + world.groundY - HeroLiftProc(world), faceLeft);
}
