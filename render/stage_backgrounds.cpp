// Stage backgrounds: the sky gradients, the distant scenery, the ground fill,
// the stage pictures at their scroll offsets, the gorge's lightning and sun,
// the final scene's sky and the toad perched on the top floor.
#include "render/stage_backgrounds.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "base/score_award.h"
#include "player/hero_weapons.h"
#include "render/raster/primitives.h"

namespace {

// A colour from components that may leave 0..255, held at the ends.
uint32_t ClampedRgb(int r, int g, int b) {
  return Rgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// Horizontal bands a 24th of the screen high, shifted down by d units, from
// dark at the top to light at the bottom in the scene's tone.
void DrawGradientProc(World& world, Single d) {
  const int band = RoundHalfEven(world.screenHeight / 24);
  const int last = RoundHalfEven(world.screenHeight);
  if (band <= 0) return;
  for (int y = 0; y <= last; y += band) {
    const int v = RoundHalfEven(255 / world.screenHeight * y);
    uint32_t colour = 0;
    if (world.bonusStage) {
      colour = Rgb(v, 0, v);
    } else if (world.skyTone == 0) {
      colour = Rgb(v, v, 255);
    } else if (world.skyTone == 1) {
      colour = Rgb(255, v, v);
    } else if (world.skyTone == 2) {
      colour = Rgb(v, 255, v);
    } else if (world.skyTone == 3) {
      colour = Rgb(v, v, v);
    } else {
      return;
    }
    FillBoxProc(world, 0, y + d, world.screenWidth, y + d + world.screenHeight / 24, colour);
  }
}

uint32_t TowerGroundColour(const World& world) {
  if (world.stageLayout == 2) return Rgb(243, 191, 63);
  if (world.stageLayout == 3) return world.bonusStage ? Rgb(0, 0, 0) : Rgb(35, 59, 239);
  return Rgb(153, 150, 153);
}

// Layouts 1..3: the tower, or above it the sky and the distant scenery.
void DrawTowerProc(World& world) {
  world.bgTop = -10910 - world.scrollY + world.groundY;
  world.bgLeft = -world.scrollX;
  if (world.scrollY < -10000) {
    SetBackColourProc(world, Rgb(255, 255, 255));
    // The sky moves at a quarter of the camera's speed, the scenery at half.
    DrawGradientProc(world, world.bonusStage ? 0 : IntDiv(world.scrollY, 4) + 2500);
    const int scenery = 2 * world.stageLayout - 2;
    BuildMaskPairProc(world, 256, 110, Pic(Img::img_exbg, scenery), Pic(Img::img_exbg, scenery + 1), false, false, 0);
    MaskBlitProc(world, 0, IntDiv(world.scrollY, 2) + 11500, 0, 0, 256, 110, 0, 0, 0);
    return;
  }
  DrawGradientProc(world, 0);
  const Single pictureHeight = world.stageH0 * 15;
  FillBoxProc(world, 0, world.bgTop + (pictureHeight - 995) + 2 * world.groundY, world.screenWidth, world.screenHeight,
              TowerGroundColour(world));
  // The scenery borrowed the pair while the camera was high; refilling it
  // with the same picture again costs nothing.
  FillTowerPictureProc(world);
  MaskBlitProc(world, world.bgLeft, world.bgTop, 0, 0, 256, 560, 0, 0, 0);
}

void DrawStorehouseProc(World& world) {
  world.bgTop = -800;
  world.bgLeft = world.stageW1 * -15 / 2 - world.scrollX;
  MaskBlitProc(world, world.bgLeft, world.bgTop, 0, 0, world.stageW1, world.stageH1, 0, 0, 0);
}

// Layout 10's storm: the sky flashes in the later part of every 100 chaser
// frames (flickering every 15), and thunder rolls as each flash begins.
uint32_t StormSkyColour(World& world) {
  const Integer c = world.chaserClock;
  const bool flash = (Mod(c, 100) > 60 && Mod(c, 15) > 1) || world.companion2State == 4;
  if (!flash) return Rgb(0, 0, 96);
  if (Mod(c, 100) == 61) {
    PlaySoundProc(world, Mod(IntDiv(c, 100), 2) != 0 ? Sound::KAGE_THUNDER2 : Sound::KAGE_THUNDER1);
  }
  return Rgb(127, 159, 255);
}

// Layouts 8..10: plain sky, the far picture with parallax, then the near one.
void DrawGorgeProc(World& world) {
  uint32_t sky = Rgb(40, 0, 184);
  if (world.stageLayout == 10) sky = StormSkyColour(world);
  if (world.stageLayout == 9) sky = Rgb(240, 60, 60);
  SetBackColourProc(world, sky);
  world.bgTop = -10900 - world.scrollY + world.groundY;
  world.bgLeft = world.stageW2 * -15 / 5 * 4 - world.scrollX;
  const Single left = world.bgLeft, top = world.bgTop;
  MaskBlitProc(world, left - left / 4, top / 2 - 7200 - top / 5, 0, 0, world.stageW2, world.stageH2, 0, 0, 2);
  if (world.stageLayout == 9) {
    // OR with the inverted red pen leaves the red and lights the rest: the
    // sunset sky under the sun turns pale.
    SetPenWidthProc(world, 30);
    SetDrawModeProc(world, DrawMode::MergeNotPen);
    const Single sunX = 6700 + left / 4, sunY = 7200 + top / 2 - top / 5;
    LineProc(world, sunX, sunY, sunX, sunY, Rgb(255, 0, 0));
    ResetPenProc(world);
  }
  MaskBlitProc(world, left, top, 0, 0, world.stageW2, world.stageH2, 0, 0, 0);
}

// The final boss is gone: the final bonus, everything else in the scene
// cleared away, then the ending on the ship.
void FinishFinalSceneProc(World& world) {
  world.frameCheatVisible = false;
  AddScoreProc(world, world.jewels * 100);
  AddScoreProc(world, world.lives * 1000);
  AddScoreProc(world, world.scrollsTaken * 10);
  if (world.scrollsTaken == world.scrollsTotal) AddScoreProc(world, 1000);
  world.riddenFrog = -1;
  world.frogPose = 0;
  world.carState = -1;
  world.carPhase = 0;
  world.chaserClock = -1000;  // the ending's ship clock
  for (Integer slot = 0; slot <= 34; ++slot) {
    ActorRecord& actor = world.entities[slot];
    if (actor.state == 0 || actor.state == 6) continue;
    if (actor.isBoss) {
      actor.hitPoints = 0;
      DamageBossProc(world, slot, -1, world.heroX, -1);
    } else {
      DefeatActorProc(world, slot, -1);
    }
  }
  // The ship goes into pair 2: the ending draws the stage picture of pair 0
  // in front of it.
  const RgbaImage& ship = Pic(Img::img_misi, 1);
  BuildMaskPairProc(world, static_cast<Single>(ship.width), static_cast<Single>(ship.height), ship,
                    Pic(Img::img_misi, 0), false, false, 2);
  RunUpperStep(world.upper.runEnding, world);
}

// Layout 11: the sky brightens from black toward purple as the final boss
// loses its hit points.
void DrawFinalStageProc(World& world) {
  const ActorRecord& leader = world.entities[35];
  if (leader.state == 0) {
    FinishFinalSceneProc(world);
    return;
  }
  BeginBackdropProc(world);
  const int h = leader.hitPoints;
  if (h > 99) {
    SetBackColourProc(world, ClampedRgb(IntDiv(200 - h, 2), 0, 200 - h));
  } else {
    SetBackColourProc(world, ClampedRgb(150 - h, 0, 150 - IntDiv(h, 2)));
  }
  world.bgTop = world.stageH3 * -15 / 2 - world.scrollY + 4180;
  world.bgLeft = world.stageW3 * -15 / 2 - world.scrollX;
  MaskBlitProc(world, world.bgLeft, world.bgTop, 0, 0, world.stageW3, world.stageH3, 0, 0, 0);
}

// A kind-0 leader with no frog in the scene leaves the toad sitting on the
// top floor; it blinks every 20 frames while the hero stands still.
void DrawPerchedToadProc(World& world) {
  if (world.entities[35].kind != 0 || world.frogPose != 0 || world.bonusStage) return;
  const int frame = Mod(IntDiv(world.idleTimer, 20), 2);
  DrawPicProc(world, Pic(Img::img_gama, frame), world.screenWidth / 12 * 8 - world.scrollX,
              world.floorY[8] - world.scrollY + world.groundY, true);
}

}  // namespace

void FillTowerPictureProc(World& world) {
  if (world.stageLayout == 3) {
    const RgbaImage& image = world.bonusStage ? Pic(Img::img_subtitle, 0) : Pic(Img::img_zenkubo_stage, 4);
    BuildMaskPairProc(world, 256, 560, image, Pic(Img::img_zenkubo_stage, 3), false, false, 0);
  } else {
    const RgbaImage& image = Pic(Img::img_zenkubo_stage, world.stageLayout);
    BuildMaskPairProc(world, 256, 560, image, Pic(Img::img_zenkubo_stage, 0), false, false, 0);
  }
}

void DrawBackgroundProc(World& world) {
  const Integer layout = world.stageLayout;
  // The skies and fills under the stage pictures are painted only where the
  // pictures leave them visible.
  if (layout >= 1 && layout <= 10) BeginBackdropProc(world);
  if (layout >= 1 && layout <= 3) {
    DrawTowerProc(world);
  } else if (layout >= 4 && layout <= 7) {
    DrawStorehouseProc(world);
  } else if (layout >= 8 && layout <= 10) {
    DrawGorgeProc(world);
  } else if (layout == 11) {
    DrawFinalStageProc(world);
  }
  EndBackdropProc(world);
  DrawPerchedToadProc(world);
}
