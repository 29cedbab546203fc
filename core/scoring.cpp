// Scoring, the status line, the tally and the game-over screen.
#include "core/scoring.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "core/settings_file.h"
#include "player/items.h"
#include "render/effects.h"
#include "render/frame_pacing.h"
#include "render/presentation.h"
#include "render/raster/primitives.h"

using namespace text_colour;

// Sets up a new or resumed game, draws the score and status panel, and runs the scene tally and
// the game-over screen, all from the shared World. Scores are held in hundreds: ScoreText appends
// the two missing zeros, and the tally hands AddScoreProc a hundredth of the points it prints.
// DrawStatusProc also advances timers, so a call changes state as well as the picture. The tally
// and game over present their own frames. A resume leaves every field to ReadSuspendedGameProc and
// returns before the new-game values are set.
void StartGameProc(World& world, Boolean resume) {
  if (resume) {
    ReadSuspendedGameProc(world);
    return;
  }
  world.score = 0;
  world.sceneNo = 0;
  world.lives = 3;
  world.weaponKind = 0;
  world.jewels = 0;
  world.skyTone = 0;
  world.stageLayout = 0;
  world.nextExtend = 100;
  // Reads weaponKind, so it must follow the assignment above: weapon 0 starts at level 1, the
  // other four at 0.
  for (int k = 0; k < 5; ++k) world.weaponLevel[k] = k == world.weaponKind ? 1 : 0;
}

// The pad is held at zero because a negative one would become a huge size_t. A score of 1234 gives
// three spaces, then "123400"; a minus sign takes up one of the seven places.
std::string ScoreText(Long score) {
  const std::string digits = std::to_string(score);
  const int pad = 7 - static_cast<int>(digits.size());
  return std::string(static_cast<size_t>(std::max(pad, 0)), ' ') + digits + "00";
}

void DrawScoreLinesProc(World& world) {
  DrawTextProc(world, "1UP ", kRed, kBlack, 20, 0);
  DrawTextProc(world, ScoreText(world.score), kWhite, kBlack, 10, 20);
  DrawTextProc(world, "HI SCORE ", kYellow, kBlack, 190, 0);
  DrawTextProc(world, ScoreText(world.hiScore), kWhite, kBlack, 190, 20);
}

// Call it once per frame: each call moves blinkPhase on and counts messageTimer down, so a second
// call would double their speed. The caps change the stored scores, not just the drawn ones.
void DrawStatusProc(World& world) {
  world.score = std::min(world.score, kScoreCap);
  world.hiScore = std::min(world.hiScore, kScoreCap);
  DrawScoreLinesProc(world);
  world.blinkPhase = static_cast<Integer>(Mod(world.blinkPhase + 1, 60));
  for (int i = 1; i <= world.jewels; ++i) {
    int f = 0;
    if (world.stageTimer <= 1000) {
      // With three jewels, phases 0 to 11 run through pictures 0 to 3, three calls each; phases 12
      // to 59 rest on picture 0.
      if (world.jewels == 3 && IntDiv(world.blinkPhase, 3) < 4) f = IntDiv(world.blinkPhase, 3);
    } else {
      f = Mod(IntDiv(world.tick30, 2), 4);
    }
    DrawPicProc(world, Pic(Img::img_tama, f), static_cast<Single>(5600 + 480 * i), 240, false);
    if (world.sceneNo > 10)
      DrawPicProc2(world, Pic(Img::img_logo, i - 1), static_cast<Single>(5485 + 480 * i), 355, true, 0, 0, 240, 240);
  }
  if (world.autoMode) {
    // The value is dropped, but the draw still moves the random sequence on, so removing it would
    // change what later draws give.
    world.random.Next();
    DrawTextProc(world, "DEMO ", kRed, kBlack, 220, 130);
  }
  DrawPicProc(world, Pic(Img::img_zenkubo, 0), 320, 5600, false);
  // Lives can be -1 in a game read back from the settings, which shows as 0.
  const int livesShown = world.autoMode ? 3 : std::max<int>(world.lives, 0);
  DrawTextProc(world, "x " + std::to_string(livesShown), kWhite, kBlack, 40, 380);
  FillBoxProc(world, 1170, 5790, 1450, 6090, kBlack);
  FillBoxProc(world, 1200, 5820, 1430, 6060, kRed);
  // Keeps both table lookups below in bounds without altering the stored weapon.
  const int kind = std::clamp<int>(world.weaponKind, 0, 4);
  DrawPicProc(world, Pic(Img::img_syr, kWeaponPicture[kind]), 1300, 5700, false);
  FillBoxProc(world, 1440, 5860, 2400, 6090, kBlack);
  FillBoxProc(world, 1470, 5890, 2370, 6060, kWhite);
  const int level = world.weaponLevel[kind];
  if (level > 1 || world.showFps) {
    // Runs to level inclusive, so level 2 draws three bars and level 8 nine, the last ending at
    // 2360, just inside the white panel.
    for (int i = 0; i <= level; ++i) {
      if (world.showFps) {
        // The index test comes first so that heroShots is never read past entry 8.
        const bool free = i > 8 || world.heroShots[i].phase == 0;
        FillBoxProc(world, static_cast<Single>(1479 + 100 * i), 5910, static_cast<Single>(1550 + 100 * i), 6050,
                    free ? Rgb(0, 199, 0) : Rgb(255, 0, 0));
      } else {
        FillBoxProc(world, static_cast<Single>(1480 + 100 * i), 5910, static_cast<Single>(1560 + 100 * i), 6050,
                    Rgb(0, 0, 255));
      }
    }
  }
  if (world.sceneCardTimer == 160 && !world.bonusStage) {
    if (world.sceneNo == 20) {
      DrawTextProc(world, "FINAL SCENE ", kWhite, kBlack, 350, 380);
    } else {
      DrawTextProc(world, "SCENE " + std::to_string(world.sceneNo), kWhite, kBlack, 385, 380);
    }
  }
  if (world.messageTimer > 0) {
    world.messageTimer -= 1;
    // Tested after the countdown: 61 and 60 flash magenta, 59 and 58 are green. From 30 down the
    // text stays green on black.
    const bool flash = world.messageTimer > 30 && Mod(IntDiv(world.messageTimer, 2), 2) == 0;
    DrawTextProc(world, world.messageText, flash ? kMagenta : kGreen, world.messageTimer > 30 ? kRed : kBlack, 20, 350);
  }
  DrawEdgeStripsProc(world);
}

void DrawStageTimeProc(World& world) {
  const Long t = IntDiv(world.stageTimer, 15);
  // Below 150 on the timer, every fourth value is white: 148 shows 9 in white, 147 shows 9 in
  // magenta.
  const bool white = t < 10 && Mod(world.stageTimer, 4) == 0;
  DrawTextProc(world, std::to_string(t) + " ", white ? kWhite : kMagenta, kRed, 240, 360);
}

void SceneTallyProc(World& world) {
  const Long t = IntDiv(world.stageTimer, 15);
  const Long s = world.scrollsTaken;
  const bool lateBonus = world.bonusStage && world.sceneNo >= 11;
  if (world.bonusStage && world.sceneNo < 11) {
    DrawTextProc(world, "BONUS STAGE CLEAR ", kMagenta, kBlack, 130, 100);
    DrawPicProc(world, Pic(Img::img_tama, 0), 3220, 2000, false);
    DrawTextProc(world,
                 "TIME " + std::to_string(t) + " x 1000 = " + (t == 0 ? std::string("0") : std::to_string(t) + "000 "),
                 kYellow, kBlack, 150, 170);
    // With t = 12 the line reads 12000 and 120 is added, the same sum in hundreds. Zero has its
    // own text, since the appended zeros would print "0000".
    AddScoreProc(world, t * 10);
  } else if (lateBonus && world.heroLost) {
    DrawTextProc(world, "NO BONUS ", kMagenta, kBlack, 190, 100);
    world.kelmodoLevel -= 1;
  } else if (lateBonus) {
    const Long level = world.kelmodoLevel;
    DrawTextProc(world, "BONUS STAGE CLEAR ", kMagenta, kBlack, 130, 100);
    DrawTextProc(world,
                 "TIME " + std::to_string(t) + " x " + std::to_string(level) +
                     "0000 = " + (t == 0 ? std::string("0") : std::to_string(t * level) + "0000 "),
                 kYellow, kBlack, 150, 170);
    // With t = 12 and level 3 the line shows 360000 and 3600 is added.
    AddScoreProc(world, t * 100 * level);
  } else {
    DrawTextProc(world, "SCENE CLEAR BONUS ", kMagenta, kBlack, 130, 100);
    DrawPicProc(world, Pic(Img::img_maki, 3), 3220, 2000, false);
    DrawTextProc(world,
                 "1000 x " + std::to_string(s) + " = " + (s == 0 ? std::string("0") : std::to_string(s) + "000 "),
                 kYellow, kBlack, 175, 170);
    AddScoreProc(world, s * 10);
  }
  if (!lateBonus) {
    DrawTextProc(world, "x " + std::to_string(s) + " / " + std::to_string(world.scrollsTotal), kWhite, kBlack, 235,
                 140);
  }
  PresentFrame(world);
  // Equal counts also match when both are 0. A late bonus stage is judged by them too, though its
  // scroll line is not drawn.
  if (!world.heroLost && s == world.scrollsTotal) {
    AddScoreProc(world, 1000);
    if (lateBonus) {
      WaitFrameProc(world, 2000);
      DrawTextProc(world, "CLEAR BONUS 100000 ", kCyan, kBlack, 155, 200);
      PlaySoundProc(world, Sound::KELMODO_BONUS);
    } else {
      WaitFrameProc(world, 7000);
      DrawTextProc(world, "PERFECT BONUS 100000 ", kCyan, kBlack, 115, 200);
      PlaySoundProc(world, Sound::NIN_PERFECT);
    }
    // The extra line is drawn after the first present and the wait, so it needs this second
    // present to appear.
    PresentFrame(world);
  }
}

void GameOverProc(World& world) {
  PlaySoundProc(world, Sound::NIN_GAMEOVER);
  SetDrawModeProc(world, DrawMode::MaskPen);
  FillBoxProc(world, 0, 0, world.screenWidth, world.screenHeight, Rgb(79, 79, 79));
  // Copy mode must be back before the text and petals, or they too would be masked with the
  // picture beneath.
  SetDrawModeProc(world, DrawMode::Copy);
  DrawTextProc(world, "GAME OVER ", kRed, kBlack, 180, 180);
  DrawPetalsProc(world);
  PresentAndWaitProc(world, 5000);
}

// Text, colours and positions repeat those of the drawing calls, so a change there has to be made
// here as well.
void KeepHeldScreenTextsProc(World& world) {
  KeepTextProc(world, "SCENE CLEAR BONUS ", kMagenta, kBlack, 130, 100);
  KeepTextProc(world, "BONUS STAGE CLEAR ", kMagenta, kBlack, 130, 100);
  KeepTextProc(world, "NO BONUS ", kMagenta, kBlack, 190, 100);
  KeepTextProc(world, "PERFECT BONUS 100000 ", kCyan, kBlack, 115, 200);
  KeepTextProc(world, "CLEAR BONUS 100000 ", kCyan, kBlack, 155, 200);
  KeepTextProc(world, "GAME OVER ", kRed, kBlack, 180, 180);
  KeepTextProc(world, "DREAM IS MORE CONTINUED... ", Rgb(0, 0, 0), kBlue, 80, 300);  // the interlude's
  // The fixed words of the tally's sums: only their numbers are composed then.
  KeepTextWordsProc(world, "1000 x 0 = 0 ", kYellow, kBlack, 175, 170);
  // Both kinds of bonus stage print their time sum in these colours at this place.
  KeepTextWordsProc(world, "TIME 0 x 1000 = 0 ", kYellow, kBlack, 150, 170);
  KeepTextWordsProc(world, "x 0 / 0", kWhite, kBlack, 235, 140);
}
