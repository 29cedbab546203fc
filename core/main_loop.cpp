// The main loop and frame pacing.
#include "core/main_loop.h"

#include <algorithm>
#include <cmath>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "core/music_choice.h"
#include "core/music_loading.h"
#include "core/scene_setup.h"
#include "core/scoring.h"
#include "core/settings_file.h"
#include "core/title_screen.h"
#include "enemies/car.h"
#include "enemies/chaser.h"
#include "enemies/collisions.h"
#include "enemies/companions.h"
#include "enemies/enemy_behaviours.h"
#include "enemies/enemy_weapons.h"
#include "enemies/frog.h"
#include "platform/platform.h"
#include "player/hero_drawing.h"
#include "player/hero_motion.h"
#include "player/hero_weapons.h"
#include "player/items.h"
#include "player/key_polling.h"
#include "render/actor_drawing.h"
#include "render/effects.h"
#include "render/presentation.h"
#include "render/raster/primitives.h"
#include "render/single_actors.h"
#include "render/stage_backgrounds.h"

namespace {

// Drives the game one frame per pass: the title while gameRunning is false, otherwise a scene
// frame, then the music loading and music steps. A scene frame shows the card or plays, lays the
// overlays on top and ends by presenting. The play steps report through two flags in World,
// sceneOver and heroLost, and the end of the frame picks its path from them, sceneOver first.
// Clearing gameRunning is how a finished game gets back to the title.
Long Now(World& world) { return world.platform != nullptr ? world.platform->TimeMs() : 0; }

bool PanelShown(const World& world) { return world.frameConfigVisible || world.frameCheatVisible; }

// The music wanted on a play frame, and the final boss's entry that goes with it.
void ChooseMusicTrackProc(World& world) {
  const MusicChoice choice = ChooseMusic(world);
  switch (choice.finalIntro) {
    case FinalIntroStep::None:
      break;
    case FinalIntroStep::RestartCount:
      world.finalIntroTimer = world.finalIntroLength;
      break;
    case FinalIntroStep::BossEnters: {
      // The final boss enters from above.
      ActorRecord& boss = world.entities[35];
      world.attackDelay = 0;
      boss.y += 80;
      boss.floorY = FindFloorProc(world, boss.y, boss.floorLeft, boss.floorRight);
      // Refilled on each step down, so the count stands at 310 once y has passed floorY[8]; it
      // then takes 310 frames to reach 0 and let track 10 start.
      world.finalIntroTimer = 310;
      break;
    }
    case FinalIntroStep::CountDown:
      world.finalIntroTimer -= 1;
      break;
  }
  world.musicTrack = choice.track;
  world.musicLoop = choice.loops;
}

// The chaser's floor clock, kept while the chaser itself does not run.
void KeepChaserClockProc(World& world) {
  if (world.chaserFloorY != world.heroFloorY) {
    world.chaserClock = 0;
    world.chaserFloorY = world.heroFloorY;
  } else if (world.chaserClock > 1999) {
    // Without a change of floor the clock climbs to 2000 and then cycles through 1000..2000, so it
    // stays bounded and does not look freshly reset.
    world.chaserClock = 1000;
  } else {
    world.chaserClock += 1;
  }
}

void ActionStepsProc(World& world) {
  const Boolean* sw = world.layerSwitch;
  if (sw[1]) HeroStepProc(world);
  // The early bonus stage is given no actor kinds at set-up, so only HeroStepProc and
  // UpdateShotsProc run in it.
  const bool earlyBonus = world.sceneNo <= 10 && world.bonusStage;
  if (!earlyBonus) {
    if (!world.heroLost && sw[2]) EnemyActProc(world);
    if (!world.bonusStage && sw[2]) FrogProc(world);
    if (sw[2]) GorrProc(world);
    if (sw[2]) PixaProc(world);
    if (sw[2]) CarProc(world);
    if (sw[2] && world.eternalCheck) {
      ChaserProc(world);
    } else {
      KeepChaserClockProc(world);
    }
  }
  if (sw[3]) UpdateShotsProc(world);
  if (!earlyBonus) {
    if (sw[4]) CollisionProc(world);
    if (sw[5]) EnemyShotProc(world);
  }
}

bool HeroDrawnOverDarkening(const World& world) {
  // The sign of fireMagic is ignored: a size of 1..79, or a dying hero, calls for drawing him
  // again on top.
  return (world.fireMagic != 0 && std::abs(world.fireMagic) < 80) || world.heroState == kHeroDying;
}

// Layout 10's storm: the darkening box and purple streaks.
void DrawStormProc(World& world) {
  // MaskPen ANDs the colour with the pixels already there, so the box and the streaks can only
  // darken; the mode must go back to Copy before anything else is drawn.
  SetDrawModeProc(world, DrawMode::MaskPen);
  FillBoxProc(world, 0, 0, 7700, 6300, world.screen.backColour);
  double x = 0;
  do {
    // Each streak moves x on by less than 1000, so it takes at least 8 to pass 7700; each leans
    // from upper right to lower left.
    x += Mod(world.random.Next() * 1000, 1000);
    const double x1 = x + Mod(world.random.Next() * 100, 100);
    const double y1 = Mod(world.random.Next() * 1000, 1000) + 200;
    const double x2 = x - Mod(world.random.Next() * 100, 100);
    const double y2 = Mod(world.random.Next() * 2000, 2000) + 4100;
    LineProc(world, static_cast<Single>(x1), static_cast<Single>(y1), static_cast<Single>(x2), static_cast<Single>(y2),
             Rgb(159, 0, 159));
  } while (x < 7700);
  SetDrawModeProc(world, DrawMode::Copy);
}

void PlayFrameProc(World& world) {
  ChooseMusicTrackProc(world);
  if (world.stageLayout > 7 || !world.eternalCheck) world.chaserState = 0;
  // A scene end asked for between frames (the test key) survives the actor
  // step, which recomputes sceneOver from the table every frame.
  const bool endRequested = world.sceneOver;
  if (!PanelShown(world)) ActionStepsProc(world);
  if (endRequested) world.sceneOver = true;
  const Boolean* sw = world.layerSwitch;
  if (sw[0]) DrawBackgroundProc(world);
  if (world.stageLayout >= 4 && world.stageLayout <= 7) {
    // The two blocks, at x 5600 and 7520, stand under the ends of a row of five spaced 480 apart.
    for (int i = 0; i <= 1; ++i)
      DrawPicProc(world, Pic(Img::img_block, 0), static_cast<Single>(5600 + 1920 * i), 200, false);
    for (int i = 0; i <= 4; ++i)
      DrawPicProc(world, Pic(Img::img_block, 0), static_cast<Single>(5600 + 480 * i), -280, false);
  }
  const bool darkLayout = world.stageLayout == 9 || world.stageLayout == 10;
  // FireMagicProc has one place per layout: here, or for layouts 9 and 10 after their darkening,
  // which would otherwise dim what it draws.
  if (sw[8] && !darkLayout) FireMagicProc(world);
  if (world.stageTimer == 1500 && !world.autoMode && world.bonusStage) {
    DrawEdgeStripsProc(world);
    DrawTextProc(world, "BONUS STAGE ", Rgb(255, 255, 0), Rgb(0, 0, 0), 170, 100);
    PresentAndWaitProc(world, 2000);
  }
  if (world.sceneNo < 11 && world.bonusStage) {
    // The jewel field's step recomputes sceneOver from the jewels left; an end
    // already asked for this frame (the hero lost, the test key) is kept.
    const bool stageEnded = world.sceneOver;
    if (sw[0]) {
      JewelStageProc(world);
      DrawStageTimeProc(world);  // the field's time left, over the field
    }
    if (stageEnded) world.sceneOver = true;
    if (sw[6]) DrawHeroProc(world);
  } else {
    DrawRadarProc(world);
    if (sw[7] && world.eternalCheck) DrawChaserProc(world);
    if (sw[7]) DrawActorsProc(world, true);
    if (sw[7]) DrawCompanion1Proc(world);
    if (sw[7]) DrawCompanion2Proc(world);
    if (sw[7]) DrawFrogProc(world);
    if (sw[7]) DrawCarProc(world);
    if (world.bonusStage) {
      world.tick30 = static_cast<Integer>(Mod(world.tick30 + 1, 30));
      const Integer state34 = world.entities[34].state;
      // The time stands still while slot 34 is in state 0 or in state 6, the one its blast is
      // drawn in, so the duel cannot time out then.
      if (state34 != 6 && state34 != 0) world.stageTimer -= 1;
      if (world.stageTimer == 0) {
        // Running out of time sets both flags: EndOfFrameProc then takes SceneOverProc, not
        // LifeLostProc, and heroLost there mutes the clear sound and shortens the wait to 3000.
        world.sceneOver = true;
        world.heroLost = true;
      }
      DrawStageTimeProc(world);
    } else if (sw[7]) {
      ItemsProc(world);
    }
    if (sw[7]) DrawActorsProc(world, false);
    // On the dark layouts the hero is left out here only while fireMagic is 1..79 in size, as he
    // is then drawn after the darkening instead.
    if (sw[6] && (!darkLayout || world.fireMagic == 0 || std::abs(world.fireMagic) >= 80)) DrawHeroProc(world);
    if (world.stageLayout == 10) {
      DrawStormProc(world);
      if (sw[8]) FireMagicProc(world);
      if (sw[6] && HeroDrawnOverDarkening(world)) DrawHeroProc(world);
    }
    if (sw[9]) DrawEnemyShotsProc(world);
  }
  if (sw[8]) DrawHeroShotsProc(world);
  if (sw[7]) {
    const bool fourthLevel = world.kelmodoLevel == 4 && (world.sceneNo == 20 || world.bonusStage);
    for (int s = 0; s <= 35; ++s) {
      if (world.entities[s].state != 6 || !world.entities[s].isBoss) continue;
      if (s <= 34 && fourthLevel) continue;
      DrawBlastProc(world, static_cast<Integer>(s));
    }
  }
  if (world.stageLayout == 9) {
    SetDrawModeProc(world, DrawMode::MaskPen);
    // ANDed over the whole play picture, shots and blasts included: a channel of 200 becomes 192
    // in red and 72 in green and blue.
    FillBoxProc(world, 0, 0, 7700, 6300, Rgb(240, 120, 120));
    SetDrawModeProc(world, DrawMode::Copy);
    if (sw[8]) FireMagicProc(world);
    if (sw[6] && HeroDrawnOverDarkening(world)) DrawHeroProc(world);
  }
}

// Block B: the overlays of every scene frame.
void DrawOverlaysProc(World& world) {
  if (world.showFps) {
    for (int i = 0; i <= 8; ++i) {
      const Single top = world.floorY[i] - world.scrollY + world.groundY + 480;
      FillBoxProc(world, world.floorLeft[i] - world.scrollX, top, world.floorRight[i] - world.scrollX, top + 60,
                  Rgb(0, 159, 0));
    }
  }
  // An interval of 16 ms gives 62.5, which rounds to the even 62.
  FpsStepProc(world, RoundHalfEven(1000.0 / world.loopInterval));
  if (world.showFps) DrawTextProc(world, world.fpsText, Rgb(255, 0, 0), Rgb(0, 0, 0), 370, 360);
  DrawStatusProc(world);
  if (world.heroState == kHeroDying) DrawPetalsProc(world);
}

// Block C: scene over, life lost, or an ordinary frame.
void EndOfFrameProc(World& world) {
  if (world.sceneOver) {
    SceneOverProc(world);
  } else if (world.heroLost) {
    LifeLostProc(world);
  } else {
    PresentAndWaitProc(world, world.loopInterval);
  }
}

}  // namespace

void SceneOverProc(World& world) {
  StopTrackProc(world);
  if (world.autoMode) {
    world.gameRunning = false;
    WaitFrameProc(world, 1000);
    return;
  }
  const bool lateBonus = world.sceneNo > 10 && world.bonusStage;
  if (!world.heroLost) PlaySoundProc(world, lateBonus ? Sound::KELMODO_CLEAR : Sound::NIN_CLEAR);
  // Shows the last play frame undimmed. The dimming that follows goes over the same picture, and
  // the frog, car and hero are drawn again so that they stay bright.
  PresentFrame(world);
  SetDrawModeProc(world, DrawMode::MaskPen);
  FillBoxProc(world, 0, 0, world.screenWidth, world.screenHeight, Rgb(79, 79, 79));
  SetDrawModeProc(world, DrawMode::Copy);
  if (world.layerSwitch[7]) {
    if (world.riddenFrog != -1) DrawFrogProc(world);
    if (world.carState != -1) DrawCarProc(world);
  }
  if (world.layerSwitch[6]) DrawHeroProc(world);
  SceneTallyProc(world);
  // Written after the tally but before SetupSceneProc moves sceneNo on or spends the jewels.
  WriteSuspendedGameProc(world);
  WaitFrameProc(world, world.heroLost ? 3000 : lateBonus ? 5000 : 7000);
  world.heroLost = false;
  // With 3 jewels after scene 10 a bonus stage comes first; set-up keeps sceneNo at 10 and zeroes
  // the jewels, so the interlude can follow when that stage ends.
  if (world.sceneNo == 10 && world.jewels < 3) InterludeProc(world);
  SetupSceneProc(world);
}

void LifeLostProc(World& world) {
  PresentFrame(world);
  if (world.lives >= 0) {
    WaitFrameProc(world, 500);
    // Only the placement is redone; without SetupSceneProc the scene number and the actors' kinds
    // are not chosen anew here.
    ScenePlacementProc(world);
    Integer& level = world.weaponLevel[std::clamp<int>(world.weaponKind, 0, 4)];
    // A lost life costs one step at most, and kelmodoLevel can prevent it: at kelmodoLevel 2 a
    // weapon at 8 falls to 5, but one at 5 stays.
    if (level == 8) {
      if (world.kelmodoLevel < 3) level = 5;
    } else if (level == 5) {
      if (world.kelmodoLevel < 2) level = 2;
    } else if (level == 2) {
      if (world.kelmodoLevel < 1) level = 1;
    }
  }
  if (world.lives > 0 || world.autoMode) {
    WipeProc(world, true);
    WaitFrameProc(world, 200);
  }
  WaitFrameProc(world, 500);
  world.heroLost = false;
  if (world.autoMode) {
    world.gameRunning = false;
    return;
  }
  const Integer before = world.lives;
  world.lives -= 1;
  if (world.lives < 0) {
    // Lives of 0 before the loss mean the last one is gone; a count already below 0 ends the game
    // without the game over scene.
    if (before == 0) GameOverProc(world);
    world.gameRunning = false;
    // Kept at once, so that a crash or a killed process later loses at most
    // the game in progress.
    WriteGameSettingsProc(world);
  } else {
    DrawTextProc(world, "READY! ", Rgb(255, 0, 255), Rgb(0, 0, 0), 220, 180);
    PresentAndWaitProc(world, 1000);
  }
}

void FpsStepProc(World& world, Long target) {
  const Long now = Now(world);
  if (ElapsedMs(now, world.fpsWindowStart) < 1000) {
    world.fpsFrames += 1;
  } else {
    world.fpsText = "FPS: " + std::to_string(world.fpsFrames) + "/" + std::to_string(target);
    // The window moves on by exactly one second, not to the present time, so lateness does not add
    // up: started at 5000 and closed at 6030, the next starts at 6000.
    world.fpsWindowStart = LaterMs(world.fpsWindowStart, 1000);
    world.fpsFrames = 1;
  }
}

void SceneFrameProc(World& world) {
  if (world.stageLayout > 7 || world.sceneCardTimer < 160) {
    // The clear is held back with the backdrop: what the stage pictures
    // cover is painted once, by them.
    BeginBackdropProc(world);
    ClearBackBufferProc(world);
  }
  if (world.sceneCardTimer < 160) {
    // Step 159 is the one that prepares the stage pictures, so auto mode jumps to it and skips the
    // rest of the card, but not the preparation.
    if (world.autoMode) world.sceneCardTimer = 159;
    FlushKeysProc(world);
    SceneCardStepProc(world);
  } else {
    PlayFrameProc(world);
  }
  DrawOverlaysProc(world);
  EndOfFrameProc(world);
}

void MainLoopProc(World& world) {
  world.fpsWindowStart = Now(world);
  world.lastWaitEnd = Now(world);
  world.blinkPhase = 0;
  while (!world.quitRequested) {
    if (!world.gameRunning) {
      Boolean endingMode = false;
      TitleScreenProc(world, endingMode);
    } else {
      SceneFrameProc(world);
    }
    // Drawn before LoadMusicStepProc, so that the caption is already up while that step works.
    DrawMusicLoadingProc(world);
    LoadMusicStepProc(world);
    MusicStepProc(world);
  }
}
