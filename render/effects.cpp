// Effects drawn over the scene: the petals the hero falls apart into.
#include "render/effects.h"

#include <cmath>

#include "render/primitives.h"

void DrawPetalsProc(World& world) {
  // With spare lives left only two of the four petals fall.
  const int step = world.lives <= 0 ? 1 : 2;
  for (int k = 0; k <= 3; k += step) {
    // Each petal swings between about -115 and +115 sideways and sinks
    // fastest at the turn of its swing.
    world.debrisVx[k] += world.debrisSwayLeft[k] ? 15 : -15;
    if (world.debrisVx[k] > 100) {
      world.debrisSwayLeft[k] = false;
    } else if (world.debrisVx[k] < -100) {
      world.debrisSwayLeft[k] = true;
    }
    world.debrisY[k] += (150 - std::fabs(world.debrisVx[k])) / 4;
    world.debrisX[k] += world.debrisVx[k];

    const Single vx = world.debrisVx[k];
    const int picture = vx > 50 ? 0 : vx > 0 ? 1 : vx > -50 ? 2 : 3;
    DrawPicProc(world, Pic(Img::img_sakura, picture), world.debrisX[k] - world.scrollX,
                world.debrisY[k] - world.scrollY + world.groundY, false);
  }
}

void DrawHeroShotsProc(World&) {}
void DrawEnemyShotsProc(World&) {}
void FireMagicProc(World&) {}
void DrawBlastProc(World&, Integer) {}
