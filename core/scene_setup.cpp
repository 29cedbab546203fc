// Scene progression: the next scene or bonus stage with its kinds, bosses,
// floors and jewel field, the round start, the scene card and the loading of
// the stage pictures.
#include "core/scene_setup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/floor_plans.h"
#include "enemies/actor_table.h"
#include "platform/asset_pages.h"
#include "platform/background_task.h"
#include "player/hero_motion.h"
#include "player/key_polling.h"
#include "render/raster/primitives.h"
#include "render/stage_backgrounds.h"

namespace {

// Layout of each scene 1..20 (index = scene). Scene 17 is decided by the
// lives held, so its entry here is the ordinary one.
constexpr std::array<Integer, 21> kSceneLayout{0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 4, 8, 1, 5, 9, 2, 6, 10, 3, 11};

// Readiness threshold of each kind 0..4 in an ordinary slot.
constexpr std::array<Integer, 5> kReadyMax{80, 20, 2, 60, 40};

Integer LayoutOfScene(const World& world, Integer scene) {
  if (scene == 17) return world.lives == 9 ? 7 : 6;
  return kSceneLayout[static_cast<size_t>(std::clamp<int>(scene, 0, 20))];
}

}  // namespace

void ChooseActorKindsProc(World& world, Integer previousScene) {
  const Integer m = static_cast<Integer>(Mod(previousScene, 50));
  for (int i = 0; i <= 35; ++i) {
    ActorRecord& actor = world.entities[i];
    Integer kind = 0;
    if (m <= 9) {
      if (i == 35)
        kind = static_cast<Integer>(Mod(m + 1, 5));
      else if (i >= 24 || m >= 5)
        kind = static_cast<Integer>(Mod(m, 5));
    } else if (i < 35) {
      kind = static_cast<Integer>(Mod(world.random.Next() * 5.0, 5));
    } else {
      kind = static_cast<Integer>(Mod(m + 1, 5));
      if (kind == 0) kind = 6;
    }
    actor.kind = kind;
    actor.state = 2;
    actor.readyMax = kind <= 4 ? kReadyMax[static_cast<size_t>(kind)] : 0;
    if (i == 35) {
      // A kind-0 leader is quick after an even scene number, slow after an odd one.
      if (kind == 0) actor.readyMax = Mod(previousScene, 2) == 0 ? 1 : 30;
      actor.readyMax = static_cast<Integer>(IntDiv(actor.readyMax, 2));
    }
  }
}

void SetFloorsProc(World& world) {
  const StageWidths widths{world.screenWidth, world.stageW1, world.stageW2, world.stageW3};
  for (int i = 0; i <= 8; ++i) {
    const PlannedFloor floor = PlannedFloorOf(world.stageLayout, i, widths);
    world.floorStep = floor.step;
    world.floorY[i] = world.groundY - floor.rise;
    world.floorLeft[i] = floor.left;
    world.floorRight[i] = floor.right;
  }
}

namespace {

// 36 jewels, four to a floor, every other floor shifted half a column.
void LayJewelFieldProc(World& world) {
  const Single w = world.screenWidth;
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 3; ++j) {
      world.jewelFieldY[j][i] = world.floorY[i];
      world.jewelFieldX[j][i] = w / 6 * (j + 1) + (i % 2 == 0 ? w / 12 : 0) - 60;
      world.jewelFieldPresent[j][i] = true;
      world.scrollsTotal += 1;
    }
  }
}

// The late bonus stage: a duel with one kelmodo boss in slot 34.
void SetUpDuelProc(World& world) {
  for (int i = 0; i <= 35; ++i) {
    if (i != 34) world.entities[i].state = 0;
  }
  ActorRecord& boss = world.entities[34];
  boss.isBoss = true;
  boss.kind = 5;
  if (world.kelmodoLevel < 4) world.kelmodoLevel += 1;
  // A first duel entered from level -1 counts as level 1.
  if (world.kelmodoLevel == 0) world.kelmodoLevel = 1;
  boss.hitPoints = static_cast<Integer>(Mod(world.kelmodoLevel, 4) * 40 + 40);
}

// Kelmodo bosses from scene 12 on and kind-6 actors in scenes 16..19, drawn
// slot by slot for 24..35.
void AddBossesProc(World& world) {
  const Integer scene = world.sceneNo;
  if (scene == 20 && world.kelmodoLevel < 4) world.kelmodoLevel += 1;
  const Integer chance = static_cast<Integer>(IntDiv(scene, 3));
  for (int i = 24; i <= 35; ++i) {
    ActorRecord& actor = world.entities[i];
    const float r = world.random.Next();
    if (Mod(r * 35.0, 35) < chance && i != 35 && scene > 11) {
      actor.isBoss = true;
      actor.kind = 5;
      const int k = scene == 20 ? Mod(world.kelmodoLevel, 4) : 0;
      actor.hitPoints = static_cast<Integer>((k + 1) * 40);
      continue;
    }
    const float c = world.random.Next();
    if (scene >= 16 && scene <= 19 && Mod(c * 20.0, 20) < chance) {
      const float e = world.random.Next();
      // The leader turns into kind 6 only one time in ten.
      if (!(i == 35 && Mod(e * 10.0, 10) != 0)) actor.kind = 6;
    }
    actor.isBoss = false;
  }
}

void ClearBlastTablesProc(World& world) {
  for (int slot = 0; slot <= 35; ++slot) {
    for (int spark = 0; spark <= 30; ++spark) {
      world.blastVx[spark][slot] = 0;
      world.blastVy[spark][slot] = 0;
      for (int t = 0; t <= 20; ++t) world.blastTrail[t][spark][slot] = PointRecord{-1, -1, -1, -1};
    }
  }
}

void FillPairProc(World& world, Img set, int image, int mask, Single widthPx, Single heightPx, Integer pair) {
  BuildMaskPairProc(world, widthPx, heightPx, Pic(set, image), Pic(set, mask), false, false, pair);
}

void FillFarGorgePairProc(World& world) {
  FillPairProc(world, Img::img_kelmodo_stage, 3, 2, world.stageW2, world.stageH2, 2);
}

void StartStageLoadProc(World& world);

}  // namespace

void SetupSceneProc(World& world) {
  // What the title read of the embedded files (the music above all) is not
  // needed in play.
  ReleaseEmbeddedAssetPages();
  world.musicTrack = -1;
  // The zoom surfaces keep no picture of their own, so there is nothing to clear.
  ResetHeroProc(world);
  world.sceneOver = false;

  for (int i = 0; i <= 35; ++i) {
    world.entities[i] = ActorRecord{};
    world.dropX[i] = 0;
    world.dropY[i] = 0;
    world.dropKind[i] = 0;
  }
  for (int j = 0; j <= 4; ++j) {
    for (int i = 0; i <= 8; ++i) {
      world.jewelFieldX[j][i] = 0;
      world.jewelFieldY[j][i] = 0;
      world.jewelFieldPresent[j][i] = false;
    }
  }

  // Every scene number repeats its kinds and bosses; the first scene of a
  // new game goes on with the generator as it is.
  const Integer before = world.sceneNo;
  if (before != 0) world.random.Seed(-before);

  if (world.jewels == 3) {
    world.bonusStage = true;
    world.jewels = 0;
    world.stageLayout = 3;
    world.sceneCardTimer = 159;
    world.stageTimer = 1500;
  } else {
    world.bonusStage = false;
    world.stageTimer = 0;
    world.sceneCardTimer = 0;
  }

  // The early bonus stage has no actors at all.
  if (!(world.bonusStage && before <= 10)) ChooseActorKindsProc(world, before);

  if (!world.bonusStage) {
    world.sceneNo = static_cast<Integer>(Mod(world.sceneNo + 1, 21));
    if (world.sceneNo == 0) world.sceneNo = 1;
    world.skyTone = static_cast<Integer>(Mod(IntDiv(world.sceneNo, 10) + world.sceneNo + 3, 4));
    world.stageLayout = LayoutOfScene(world, world.sceneNo);
    world.eternalCheck = world.sceneNo >= 11;
  }

  SetFloorsProc(world);
  world.scrollsTotal = 0;
  world.scrollsTaken = 0;

  if (world.bonusStage && world.sceneNo < 11) {
    LayJewelFieldProc(world);
  } else if (world.bonusStage) {
    SetUpDuelProc(world);
  } else {
    AddBossesProc(world);
  }

  if (world.sceneNo == 20) {
    ActorRecord& boss = world.entities[35];
    boss.kind = 5;
    boss.isBoss = true;
    boss.hitPoints = 200;
    boss.readyMax = 10;
    for (int k = 0; k <= 1; ++k) {
      ActorRecord& walker = world.endingActors[k];
      walker.state = 1;
      walker.x = static_cast<Single>(1900 - 100 * k);
      walker.y = 0;
      walker.facingLeft = true;
    }
  }

  ClearBlastTablesProc(world);
  ScenePlacementProc(world);
  // A bonus stage shows no card: its first frame lays the pictures itself.
  if (world.sceneCardTimer < 159) StartStageLoadProc(world);
}

void ScenePlacementProc(World& world) {
  const Single w = world.screenWidth, g = world.groundY;
  ResetHeroProc(world);
  FlushKeysProc(world);
  RunUpperStep(world.upper.syncPanels, world);  // the settings panel's controls

  for (int i = 0; i <= 120; ++i) {
    world.chaserTrailX[i] = -480;
    world.chaserTrailY[i] = -480;
  }
  world.chaserVx = 0;
  world.chaserVy = 0;
  world.chaserState = 0;
  world.chaserClock = 0;
  world.chaserFloorY = 0;

  world.fireMagic = 0;
  world.shakeTimer = 0;

  world.frogX = w / 12 * 8;
  world.frogY = world.floorY[8] - 1;
  world.frogFloorY = FindFloorProc(world, world.frogY, world.frogFloorLeft, world.frogFloorRight);
  world.frogPose = 0;
  world.swallowTimer = 0;
  world.riddenFrog = -1;

  ActorRecord& leader = world.entities[35];
  leader.airVx = 0;
  leader.walkVx = 0;
  leader.facingLeft = true;

  PlaceActorsProc(world);
  for (Integer& kind : world.dropKind) kind = -1;

  if (world.sceneNo > 10 && world.bonusStage) {
    world.heroFloorY = world.floorY[6];
    world.heroY = world.floorY[6];
    world.heroX = w / 5;
    // The duel's boss drops into the arena from the top floor.
    ActorRecord& boss = world.entities[34];
    boss.x = w / 5 * 4;
    boss.y = world.floorY[8];
    boss.motion = 3;
    boss.vy = 80;
    boss.facingLeft = true;
  } else {
    world.heroFloorY = world.floorY[0];
    if (world.stageLayout >= 8 && world.stageLayout <= 10) {
      world.heroY = 3400;
      world.heroX = static_cast<Single>(w / -2.6);
    } else {
      world.heroY = world.floorY[0];
      world.heroX = w / 2;
    }
  }
  world.heroFloorLeft = world.floorLeft[0];
  world.heroFloorRight = world.floorRight[0];

  // A jewel still falling when the life was lost drops again from the top.
  if (world.stageTimer > 999 && !world.bonusStage) world.stageTimer = 999;

  world.carPhase = 0;
  world.carX = world.heroX;
  world.carY = world.heroY;
  world.carState = -1;
  world.carRideTimer = 0;

  world.companion1State = 0;
  world.companion1X = world.floorLeft[0];
  world.companion1Y = g;
  world.companion1Vx = 0;
  world.companion1Vy = 0;
  // He stands on the ground floor; its ends turn him back at its edges from
  // his first step, before any fall finds them.
  world.companion1FloorY = world.floorY[0];
  world.companion1FloorLeft = world.floorLeft[0];
  world.companion1FloorRight = world.floorRight[0];
  world.companion2State = 0;
  world.companion2X = world.floorLeft[0];
  world.companion2Y = g;
  world.companion2Vx = 0;
  world.companion2Vy = 0;

  world.attackDelay = 300;
  world.messageText = "";
  world.messageTimer = 0;
  world.kickJump = false;
  world.hadThreeJewels = world.jewels == 3;

  for (int slot = 0; slot <= 35; ++slot) {
    world.bossRush[slot] = 0;
    for (int arm = 0; arm <= 1; ++arm) {
      world.armState[arm][slot] = 0;
      for (int s = 0; s <= 5; ++s) {
        world.armPoints[s][arm][slot] = PointRecord{};
        world.armAngle[s][arm][slot] = 360;
        world.armLength[s][arm][slot] = 0;
      }
    }
  }

  world.cameraTarget = -1;
  world.cameraX = world.heroX;
  world.cameraY = world.heroY;
}

namespace {

struct StagePicture {
  Img set;
  int index;
};

// The pictures PrepareStagePicturesProc reads for the scene's layout.
std::vector<StagePicture> StagePictures(const World& world) {
  const Integer layout = world.stageLayout;
  if (layout == 3) {
    return {{world.bonusStage ? Img::img_subtitle : Img::img_zenkubo_stage, world.bonusStage ? 0 : 4},
            {Img::img_zenkubo_stage, 3}};
  }
  if (layout <= 2) return {{Img::img_zenkubo_stage, layout}, {Img::img_zenkubo_stage, 0}};
  if (layout <= 7) return {{Img::img_tarupon_stage, layout - 3}, {Img::img_tarupon_stage, 0}};
  if (layout <= 10) {
    return {{Img::img_kelmodo_stage, 3},
            {Img::img_kelmodo_stage, 2},
            {Img::img_kelmodo_stage, 1},
            {Img::img_kelmodo_stage, 0}};
  }
  return {{Img::img_mirokan_stage, 1}, {Img::img_mirokan_stage, 0}};
}

// A buffer pair PrepareStagePicturesProc fills for the layout: the image and
// the mask picture (indexes into StagePictures) and the size in pixels.
struct StagePair {
  Integer pair;
  size_t image, mask;
  Single widthPx, heightPx;
};

std::vector<StagePair> StagePairs(const World& world) {
  const Integer layout = world.stageLayout;
  if (layout <= 3) return {{0, 0, 1, 256, 560}};
  if (layout <= 7) return {{0, 0, 1, world.stageW1, world.stageH1}};
  if (layout <= 10) return {{2, 0, 1, world.stageW2, world.stageH2}, {0, 2, 3, world.stageW2, world.stageH2}};
  return {{0, 0, 1, world.stageW3, world.stageH3}};
}

// The coming scene's stage pictures, decoded from the scene's start while
// the card shows, and their pairs filled, each pair on a thread of its own
// into pictures and a screen of the load's own. The card's last frame takes
// them once every thread is joined, so no frame reads what a thread writes;
// there the pairs' fills find their buffers made. A load let go before then
// (another scene comes, the world goes) drops the work not yet begun.
struct StageLoad : PendingWork::Work {
  struct Picture {
    StagePicture which;
    RgbaImage image;
  };
  struct Pair {
    StagePair where;
    Screen made;
  };
  ~StageLoad() override {
    for (BackgroundTask& task : tasks) task.Drop();
  }
  Integer layout = -1;
  Boolean bonus = false;
  std::vector<std::unique_ptr<Picture>> pictures;  // stable for the threads
  std::vector<std::unique_ptr<Pair>> pairs;
  PairRuns interludeRuns;  // of the interlude's picture through the title's
  std::vector<BackgroundTask> tasks;
};

// Joins the load's threads and hands its pictures to the catalogue and its
// pairs to the screen; a load made for another scene is only let go.
void FinishStageLoadProc(World& world) {
  auto* load = static_cast<StageLoad*>(world.stageLoad.held.get());
  if (load != nullptr && load->layout == world.stageLayout && load->bonus == world.bonusStage) {
    for (BackgroundTask& task : load->tasks) task.Wait();
    for (const auto& picture : load->pictures) {
      AdoptPicture(picture->which.set, picture->which.index, std::move(picture->image));
    }
    for (const auto& pair : load->pairs) {
      const StagePicture& image = load->pictures[pair->where.image]->which;
      const StagePicture& mask = load->pictures[pair->where.mask]->which;
      LayMaskPair(world.screen, pair->made, pair->where.pair, Pic(image.set, image.index), Pic(mask.set, mask.index));
    }
    if (!load->interludeRuns.spans.empty()) {
      LayPictureRuns(world.screen, std::move(load->interludeRuns), Pic(Img::img_ed, 0), Pic(Img::img_subtitle, 0));
    }
  }
  world.stageLoad.held.reset();
}

void StartStageLoadProc(World& world) {
  FinishStageLoadProc(world);
  // The last scene's far picture and the pairs' earlier fills go first, so
  // that they and the coming scene's buffers are not all held at once.
  ReleaseSparePairs(world.screen);
  auto made = std::make_unique<StageLoad>();
  StageLoad& load = *made;
  world.stageLoad.held = std::move(made);
  load.layout = world.stageLayout;
  load.bonus = world.bonusStage;
  for (const StagePicture& which : StagePictures(world)) {
    load.pictures.push_back(std::make_unique<StageLoad::Picture>(StageLoad::Picture{which, {}}));
  }
  for (const StagePair& where : StagePairs(world)) {
    load.pairs.push_back(std::make_unique<StageLoad::Pair>(StageLoad::Pair{where, {}}));
    StageLoad::Pair* pair = load.pairs.back().get();
    StageLoad::Picture* image = load.pictures[where.image].get();
    StageLoad::Picture* mask = load.pictures[where.mask].get();
    load.tasks.emplace_back([pair, image, mask] {
      BackgroundTask maskTask([mask] { mask->image = DecodeCataloguePicture(mask->which.set, mask->which.index); });
      image->image = DecodeCataloguePicture(image->which.set, image->which.index);
      maskTask.Wait();
      const StagePair& at = pair->where;
      BuildMaskPair(pair->made, at.widthPx, at.heightPx, image->image, mask->image, false, false, at.pair);
    });
  }
  // The interlude after scene 10 shows a picture of its own through the
  // title's picture.
  if (world.sceneNo == 10 && !world.bonusStage) {
    load.pictures.push_back(std::make_unique<StageLoad::Picture>(StageLoad::Picture{{Img::img_ed, 0}, {}}));
    StageLoad::Picture* picture = load.pictures.back().get();
    PairRuns* runs = &load.interludeRuns;
    load.tasks.emplace_back([picture, runs] {
      picture->image = DecodeCataloguePicture(Img::img_ed, 0);
      *runs = ReadPictureRuns(picture->image, DecodeCataloguePicture(Img::img_subtitle, 0));
    });
  }
}

}  // namespace

void SceneCardStepProc(World& world) {
  if (world.sceneCardTimer == 0) {
    world.musicTrack = 1;
    world.musicLoop = false;
  }
  const Integer t = world.sceneCardTimer;
  world.sceneCardTimer = static_cast<Integer>(t + 1);
  if (t == 159) {
    PrepareStagePicturesProc(world);
  } else {
    // The stage pictures are being decoded meanwhile (see StageLoad).
    DrawSceneCardProc(world);
  }
}

void DrawSceneCardProc(World& world) {
  const int t = world.sceneCardTimer;
  if (t == 1) FillPairProc(world, Img::img_subtitle, 0, 1, 256, 240, 0);
  // Red fades into blue over the first 80 frames; then the red goes on fading.
  if (t < 80) {
    SetBackColourProc(world, Rgb(255 - 2 * t, 0, 2 * t));
  } else if (t < 128) {
    SetBackColourProc(world, Rgb(255 - 2 * t, 0, 160));
  }
  MaskBlitProc(world, 0, 0, 0, 0, 256, 240, 0, 0, 0);
  const double moonX = 1200 + t * (30 + t / 10.0);
  const double moonY = 1500 - t * (30 - t / 5.0);
  DrawPicProc2(world, Pic(Img::img_moon, 0), static_cast<Single>(moonX), static_cast<Single>(moonY), false, 0, 0, 720,
               720);
  if (world.sceneNo == 20) {
    DrawTextProc(world, "FINAL SCENE ", Rgb(255, 255, 0), Rgb(0, 0, 0), 180, 100);
  } else {
    DrawTextProc(world, "SCENE " + std::to_string(world.sceneNo), Rgb(255, 255, 0), Rgb(0, 0, 0), 200, 100);
  }
}

void PrepareStagePicturesProc(World& world) {
  FinishStageLoadProc(world);
  const Integer layout = world.stageLayout;
  if (layout <= 3) {
    FillTowerPictureProc(world);
  } else if (layout <= 7) {
    FillPairProc(world, Img::img_tarupon_stage, layout - 3, 0, world.stageW1, world.stageH1, 0);
  } else if (layout <= 10) {
    FillFarGorgePairProc(world);
    // The far picture's pixels go before the near one's buffers are made.
    ReleasePicture(Img::img_kelmodo_stage, 3);
    ReleasePicture(Img::img_kelmodo_stage, 2);
    FillPairProc(world, Img::img_kelmodo_stage, 1, 0, world.stageW2, world.stageH2, 0);
  } else {
    FillPairProc(world, Img::img_mirokan_stage, 1, 0, world.stageW3, world.stageH3, 0);
  }
  // Past the tower these pictures are only ever drawn from their pairs: their
  // pixels go until the next scene card decodes them again.
  if (layout > 3) {
    for (const StagePicture& picture : StagePictures(world)) ReleasePicture(picture.set, picture.index);
  }
}
