// Items and pickups.
#include "player/items.h"

#include <string>

#include "audio/sound_bank.h"
#include "core/scoring.h"
#include "render/primitives.h"

void JewelStageProc(World& world) {
  world.sceneOver = true;
  world.tick30 = static_cast<Integer>(Mod(world.tick30 + 1, 60));
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 3; ++j) {
      if (!world.jewelFieldPresent[j][i]) continue;
      world.sceneOver = false;
      const Single x = world.jewelFieldX[j][i], y = world.jewelFieldY[j][i];
      const int phase = IntDiv(world.tick30, 3);
      DrawPicProc(world, Pic(Img::img_tama, phase < 4 ? phase : 0), x - world.scrollX, y - world.scrollY + world.groundY,
                  false);
      if (world.heroX > x - 240 && world.heroX < x + 240 && world.heroY > y - 240 && world.heroY < y + 240) {
        AddScoreProc(world, 100);
        world.jewelFieldPresent[j][i] = false;
        world.scrollsTaken += 1;
        PlaySoundProc(world, Sound::NIN_ITEMGET);
      }
    }
  }
  const Integer before = world.stageTimer;
  world.stageTimer -= 1;
  if (before == 1) world.sceneOver = true;
  DrawStageTimeProc(world);
}

void ItemsProc(World&) {}
