// Hero motion (being written).
#include "player/hero_motion.h"

void HeroStepProc(World&) {}
Single FindFloorProc(World& world, Single, Single& left, Single& right) {
  left = -1e9f;
  right = 1e9f;
  return world.groundY;
}
void StunHeroProc(World&, Integer) {}
void KillHeroProc(World&) {}
void ResetHeroProc(World&) {}
Single HeroLiftProc(const World&) { return 0; }
