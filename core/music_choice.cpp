// The play frame's music track, by the first condition that holds.
#include "core/music_choice.h"

namespace {

// Every track but the final boss's entry loops.
MusicChoice Track(Long track, FinalIntroStep step = FinalIntroStep::None) { return {track, track != 9, step}; }

// The final scene: its actors' track, then the boss's entry while it comes
// down, then, once the entry's count has run out, the fight's track.
MusicChoice FinalSceneMusic(const World& world) {
  for (int s = 0; s <= 34; ++s) {
    if (world.entities[s].state != 0) return Track(8, FinalIntroStep::RestartCount);
  }
  if (world.entities[35].y <= world.floorY[8]) return Track(9, FinalIntroStep::BossEnters);
  if (world.finalIntroTimer < 1) return Track(10);
  // The track of the frame before plays on while the count runs.
  return Track(world.musicTrack, FinalIntroStep::CountDown);
}

}  // namespace

MusicChoice ChooseMusic(const World& world) {
  if (world.bonusStage) return Track(world.sceneNo > 10 ? 13 : 5);
  if (world.jewels == 3 && world.sceneNo >= 11 && world.sceneNo <= 19) return Track(world.hadThreeJewels ? 12 : 11);
  // The car and frog tracks are kept out of the final scene.
  if (world.sceneNo <= 19 && world.carState != -1) return Track(7);
  if (world.sceneNo <= 19 && world.riddenFrog != -1) return Track(6);
  if (world.stageLayout <= 3) return Track(2);
  if (world.stageLayout <= 7) return Track(3);
  if (world.stageLayout <= 10) return Track(4);
  return FinalSceneMusic(world);
}
