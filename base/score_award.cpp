// Adding points, the high score and the extra lives they bring.
#include "base/score_award.h"

#include <algorithm>

void AddScoreProc(World& world, Long n) {
  if (world.autoMode) return;
  world.score += n;
  if (world.score > world.hiScore && !world.testMode) world.hiScore = world.score;
  while (world.score >= world.nextExtend) {
    world.nextExtend += 100;
    world.lives = std::min<Integer>(static_cast<Integer>(world.lives + 1), 9);
  }
}
