// The music loading's band and caption, one a loading step.
#include "core/music_loading.h"

#include <algorithm>
#include <string>

#include "audio/music_player.h"
#include "render/raster/primitives.h"

namespace {

// Captions the music loading over the frame. Composing ahead and drawing take text from one rule
// and use the same colours and position, so the kept pictures match those asked for later.
constexpr Integer kTrackCount = static_cast<Integer>(kTrackNames.size());
constexpr uint32_t kCaptionColour = Rgb(255, 255, 0);
constexpr uint32_t kCaptionShadow = Rgb(255, 0, 0);

// The caption of a loading step, "" for none.
std::string Caption(Integer step) {
  if (step == -2 || step == -1) return "MUSIC INITIALING...";
  if (step >= 0 && step < kTrackCount)
    return "MUSIC " + std::to_string(step + 1) + "/" + std::to_string(kTrackCount) + " LOADING...";
  return "";
}

}  // namespace

void KeepMusicLoadingCaptionsProc(World& world) {
  if (!world.soundOn) return;
  // Steps -2 and -1 share a caption, so starting at -1 keeps it once; a musicLoadStep of 3 starts
  // with "MUSIC 4/".
  for (Integer step = std::max<Integer>(world.musicLoadStep, -1); step < kTrackCount; ++step)
    KeepTextProc(world, Caption(step), kCaptionColour, kCaptionShadow, 0, 0);
}

void DrawMusicLoadingProc(World& world) {
  const Integer step = world.musicLoadStep;
  if (step >= kTrackCount || !world.soundOn) return;
  SetDrawModeProc(world, DrawMode::MaskPenNot);
  FillBoxProc(world, 0, 20, world.screenWidth, 340, Rgb(0, 0, 255));
  SetDrawModeProc(world, DrawMode::Copy);
  const std::string caption = Caption(step);
  if (caption.empty()) return;
  // Step -2 must not let its caption go, because step -1 draws the same one.
  DrawTextProc(world, caption, kCaptionColour, kCaptionShadow, 0, 0);
  // Drawn for the last time: its picture goes.
  if (step != -2) LetGoTextProc(world, caption, kCaptionColour, kCaptionShadow, 0, 0);
}
