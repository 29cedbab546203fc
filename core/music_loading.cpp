// The music loading's band and caption, one a loading step.
#include "core/music_loading.h"

#include <string>

#include "audio/music_player.h"
#include "render/raster/primitives.h"

void DrawMusicLoadingProc(World& world) {
  constexpr Integer kTrackCount = static_cast<Integer>(kTrackNames.size());
  const Integer step = world.musicLoadStep;
  if (step >= kTrackCount || !world.soundOn) return;
  SetDrawModeProc(world, DrawMode::MaskPenNot);
  FillBoxProc(world, 0, 20, world.screenWidth, 340, Rgb(0, 0, 255));
  SetDrawModeProc(world, DrawMode::Copy);
  std::string caption;
  if (step == -2 || step == -1) {
    caption = "MUSIC INITIALING...";
  } else if (step >= 0) {
    caption = "MUSIC " + std::to_string(step + 1) + "/" + std::to_string(kTrackCount) + " LOADING...";
  } else {
    return;
  }
  DrawTextProc(world, caption, Rgb(255, 255, 0), Rgb(255, 0, 0), 0, 0);
}
