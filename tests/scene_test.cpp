// Scene set-up, round start, scene card and stage backgrounds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "audio/sound_bank.h"
#include "core/scene_setup.h"
#include "core/startup.h"
#include "platform/background_task.h"
#include "render/raster/primitives.h"
#include "render/stage_backgrounds.h"
#include "test_world.h"

namespace {

// Sets up the scene that follows previousScene.
void SetUpAfter(World& world, Integer previousScene) {
  world.sceneNo = previousScene;
  SetupSceneProc(world);
}

struct KindRow {
  Integer scene;
  Integer low;     // slots 0..23
  Integer middle;  // slots 24..34
  Integer leader;  // slot 35
};

TEST(SceneKinds, FixedKindsOfScenesOneToTen) {
  TestWorld t;
  const KindRow rows[] = {{1, 0, 0, 1}, {2, 0, 1, 2}, {3, 0, 2, 3}, {4, 0, 3, 4}, {5, 0, 4, 0},
                          {6, 0, 0, 1}, {7, 1, 1, 2}, {8, 2, 2, 3}, {9, 3, 3, 4}, {10, 4, 4, 0}};
  for (const KindRow& row : rows) {
    ChooseActorKindsProc(*t, row.scene - 1);
    for (int i = 0; i <= 35; ++i) {
      const Integer expected = i < 24 ? row.low : i < 35 ? row.middle : row.leader;
      EXPECT_EQ(t->entities[i].kind, expected) << "scene " << row.scene << " slot " << i;
      EXPECT_EQ(t->entities[i].state, 2);
    }
  }
}

TEST(SceneKinds, LaterScenesDrawEveryKindButFixTheLeader) {
  TestWorld t;
  const Integer leaders[] = {1, 2, 3, 4, 6, 1, 2, 3, 4, 6};
  bool seen[5] = {};
  for (Integer scene = 11; scene <= 20; ++scene) {
    ChooseActorKindsProc(*t, scene - 1);
    EXPECT_EQ(t->entities[35].kind, leaders[scene - 11]) << "scene " << scene;
    for (int i = 0; i <= 34; ++i) {
      const Integer kind = t->entities[i].kind;
      ASSERT_TRUE(kind >= 0 && kind <= 4) << "scene " << scene << " slot " << i;
      seen[kind] = true;
    }
  }
  for (int kind = 0; kind <= 4; ++kind) EXPECT_TRUE(seen[kind]) << "kind " << kind;
}

// The leader's threshold is half its kind's, and a kind-0 leader is quick
// after an even scene number and slow after an odd one.
TEST(SceneKinds, LeaderThresholds) {
  struct Row {
    Integer scene;
    Integer readyMax;
  };
  const Row rows[] = {{1, 10}, {2, 1}, {3, 30}, {4, 20}, {5, 0}, {10, 15}, {15, 0}, {20, 10}};
  for (const Row& row : rows) {
    TestWorld t;
    SetUpAfter(*t, row.scene - 1);
    EXPECT_EQ(t->entities[35].readyMax, row.readyMax) << "scene " << row.scene;
  }
}

TEST(SceneKinds, OrdinaryThresholdsFollowTheKind) {
  TestWorld t;
  const Integer byKind[] = {80, 20, 2, 60, 40};
  ChooseActorKindsProc(*t, 12);
  for (int i = 0; i <= 34; ++i) EXPECT_EQ(t->entities[i].readyMax, byKind[t->entities[i].kind]) << "slot " << i;
}

// Every scene number after the first gives the same kinds and bosses, and the
// same generator state for what follows, whatever came before.
TEST(SceneKinds, SameSceneNumberRepeatsKindsAndBosses) {
  for (Integer previous = 1; previous <= 19; ++previous) {
    TestWorld a, b;
    a->random.Seed(11);
    b->random.Seed(987654);
    a->kelmodoLevel = b->kelmodoLevel = 2;
    SetUpAfter(*a, previous);
    SetUpAfter(*b, previous);
    EXPECT_EQ(a->random.State(), b->random.State()) << "after scene " << previous;
    for (int i = 0; i <= 35; ++i) {
      const ActorRecord& x = a->entities[i];
      const ActorRecord& y = b->entities[i];
      EXPECT_EQ(x.kind, y.kind) << "after scene " << previous << " slot " << i;
      EXPECT_EQ(bool(x.isBoss), bool(y.isBoss)) << "after scene " << previous << " slot " << i;
      EXPECT_EQ(x.hitPoints, y.hitPoints) << "after scene " << previous << " slot " << i;
      EXPECT_EQ(x.readyMax, y.readyMax) << "after scene " << previous << " slot " << i;
    }
  }
}

TEST(SceneKinds, FirstSceneOfANewGameIsNotReseeded) {
  TestWorld a, b;
  a->random.Seed(11);
  b->random.Seed(987654);
  SetUpAfter(*a, 0);
  SetUpAfter(*b, 0);
  EXPECT_EQ(a->sceneNo, 1);
  EXPECT_NE(a->random.State(), b->random.State());
}

// Kelmodo bosses only from scene 12 and only in slots 24..34; kind 6 outside
// the leader slot only in scenes 16..19. Scene 20's leader is the final boss.
TEST(SceneBosses, WhereBossesAndKindSixAppear) {
  int bosses = 0;
  for (Integer scene = 1; scene <= 20; ++scene) {
    TestWorld t;
    SetUpAfter(*t, scene - 1);
    for (int i = 0; i <= 34; ++i) {
      const ActorRecord& actor = t->entities[i];
      if (actor.isBoss) {
        ++bosses;
        EXPECT_GE(scene, 12) << "slot " << i;
        EXPECT_GE(i, 24) << "scene " << scene;
        EXPECT_EQ(actor.kind, 5);
        EXPECT_EQ(actor.hitPoints, scene == 20 ? (t->kelmodoLevel % 4 + 1) * 40 : 40);
      } else {
        EXPECT_NE(actor.kind, 5) << "scene " << scene << " slot " << i;
      }
      if (actor.kind == 6) {
        EXPECT_TRUE(scene >= 16 && scene <= 19) << "scene " << scene << " slot " << i;
      }
    }
  }
  EXPECT_GT(bosses, 0);
}

TEST(SceneBosses, FinalSceneLeaderAndEndingActors) {
  TestWorld t;
  t->kelmodoLevel = 1;
  SetUpAfter(*t, 19);
  const ActorRecord& boss = t->entities[35];
  EXPECT_EQ(boss.kind, 5);
  EXPECT_TRUE(boss.isBoss);
  EXPECT_EQ(boss.hitPoints, 200);
  EXPECT_EQ(boss.readyMax, 10);
  EXPECT_EQ(t->kelmodoLevel, 2);
  for (int k = 0; k <= 1; ++k) {
    EXPECT_EQ(t->endingActors[k].state, 1);
    EXPECT_EQ(t->endingActors[k].x, 1900 - 100 * k);
    EXPECT_TRUE(t->endingActors[k].facingLeft);
  }
}

TEST(SceneLayouts, LayoutToneAndChaserRulePerScene) {
  struct Row {
    Integer scene;
    Integer layout;
    Integer skyTone;
    bool eternal;
  };
  const Row rows[] = {{1, 1, 0, false}, {2, 2, 1, false}, {3, 3, 2, false},  {4, 1, 3, false}, {5, 2, 0, false},
                      {6, 3, 1, false}, {7, 1, 2, false}, {8, 2, 3, false},  {9, 3, 0, false}, {10, 1, 2, false},
                      {11, 4, 3, true}, {12, 8, 0, true}, {13, 1, 1, true},  {14, 5, 2, true}, {15, 9, 3, true},
                      {16, 2, 0, true}, {17, 6, 1, true}, {18, 10, 2, true}, {19, 3, 3, true}, {20, 11, 1, true}};
  for (const Row& row : rows) {
    TestWorld t;
    t->eternalCheck = !row.eternal;
    SetUpAfter(*t, row.scene - 1);
    EXPECT_EQ(t->sceneNo, row.scene);
    EXPECT_EQ(t->stageLayout, row.layout) << "scene " << row.scene;
    EXPECT_EQ(t->skyTone, row.skyTone) << "scene " << row.scene;
    EXPECT_EQ(bool(t->eternalCheck), row.eternal) << "scene " << row.scene;
    EXPECT_FALSE(t->bonusStage);
    EXPECT_EQ(t->sceneCardTimer, 0);
    EXPECT_EQ(t->stageTimer, 0);
  }
}

TEST(SceneLayouts, SceneSeventeenWithNineLivesUsesLayoutSeven) {
  for (Integer lives : {9, 8, 3}) {
    TestWorld t;
    t->lives = lives;
    SetUpAfter(*t, 16);
    EXPECT_EQ(t->stageLayout, lives == 9 ? 7 : 6) << "lives " << lives;
  }
}

// Spot checks of each layout's floor plan: step, and one floor's line and ends
// (y as the rise above the ground line).
TEST(SceneLayouts, FloorPlans) {
  struct Row {
    Integer previousScene;
    Integer layout;
    Single step;
    int floor;
    Single rise, left, right;
  };
  const Row rows[] = {
      {0, 1, 3, 0, 0, 240, 7410},
      {1, 2, 3, 4, 5760, 2200, 6700},
      {3, 1, 3, 8, 11520, 2400, 5700},
      {2, 3, 3, 5, 7200, 240, 7410},
      {2, 3, 3, 6, 8640, 1120, 6540},
      {2, 3, 3, 8, 11520, 1920, 5740},
      {10, 4, 2.5f, 2, 2400, -3450, 10590},
      {10, 4, 2.5f, 7, 3600, -3450, 10590},
      {11, 8, 26, 0, 0, -6560, 9800},
      {17, 10, 26, 5, 12480, -6560, 9800},
      {19, 11, 50, 1, 960, -3592.5f, -850},
      {19, 11, 50, 3, 1920, 7650, 11257.5f},
      {19, 11, 50, 8, 24000, -3592.5f, 11257.5f},
  };
  for (const Row& row : rows) {
    TestWorld t;
    SetUpAfter(*t, row.previousScene);
    ASSERT_EQ(t->stageLayout, row.layout);
    EXPECT_EQ(t->floorStep, row.step) << "layout " << row.layout;
    EXPECT_EQ(t->groundY - t->floorY[row.floor], row.rise) << "layout " << row.layout << " floor " << row.floor;
    EXPECT_EQ(t->floorLeft[row.floor], row.left) << "layout " << row.layout << " floor " << row.floor;
    EXPECT_EQ(t->floorRight[row.floor], row.right) << "layout " << row.layout << " floor " << row.floor;
  }
}

TEST(SceneBonus, ThreeJewelsAfterAnEarlySceneLayTheJewelField) {
  TestWorld t;
  t->jewels = 3;
  SetUpAfter(*t, 10);
  EXPECT_TRUE(t->bonusStage);
  EXPECT_EQ(t->sceneNo, 10);
  EXPECT_EQ(t->jewels, 0);
  EXPECT_EQ(t->stageLayout, 3);
  EXPECT_EQ(t->sceneCardTimer, 159);
  EXPECT_EQ(t->stageTimer, 1500);
  EXPECT_EQ(t->scrollsTotal, 36);
  for (const ActorRecord& actor : t->entities) EXPECT_EQ(actor.state, 0);
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 3; ++j) {
      EXPECT_TRUE(t->jewelFieldPresent[j][i]);
      EXPECT_EQ(t->jewelFieldY[j][i], t->floorY[i]);
    }
    EXPECT_FALSE(t->jewelFieldPresent[4][i]);
  }
  EXPECT_FLOAT_EQ(t->jewelFieldX[0][0], 1882.5f);  // shifted half a column on even floors
  EXPECT_FLOAT_EQ(t->jewelFieldX[3][1], 5120.0f);
  EXPECT_EQ(t->heroX, t->screenWidth / 2);
  EXPECT_EQ(t->heroY, t->floorY[0]);

  // The tally after the bonus stage finds no jewels and moves on to scene 11.
  SetupSceneProc(*t);
  EXPECT_FALSE(t->bonusStage);
  EXPECT_EQ(t->sceneNo, 11);
  EXPECT_EQ(t->scrollsTotal, 0);
  EXPECT_FALSE(t->jewelFieldPresent[0][0]);
}

TEST(SceneBonus, ThreeJewelsAfterALateSceneStartTheDuel) {
  struct Row {
    Integer levelBefore, levelAfter, hitPoints;
  };
  const Row rows[] = {{-1, 1, 80}, {1, 2, 120}, {2, 3, 160}, {3, 4, 40}, {4, 4, 40}};
  for (const Row& row : rows) {
    TestWorld t;
    t->jewels = 3;
    t->kelmodoLevel = row.levelBefore;
    SetUpAfter(*t, 14);
    EXPECT_TRUE(t->bonusStage);
    EXPECT_EQ(t->sceneNo, 14);
    EXPECT_EQ(t->stageLayout, 3);
    EXPECT_EQ(t->kelmodoLevel, row.levelAfter);
    for (int i = 0; i <= 35; ++i) {
      if (i != 34) {
        EXPECT_EQ(t->entities[i].state, 0) << "slot " << i;
      }
    }
    const ActorRecord& boss = t->entities[34];
    EXPECT_EQ(boss.kind, 5);
    EXPECT_TRUE(boss.isBoss);
    EXPECT_EQ(boss.hitPoints, row.hitPoints) << "level before " << row.levelBefore;
    EXPECT_EQ(boss.x, t->screenWidth / 5 * 4);
    EXPECT_EQ(boss.y, t->floorY[8]);
    EXPECT_EQ(boss.motion, 3);
    EXPECT_EQ(boss.vy, 80);
    EXPECT_EQ(t->heroY, t->floorY[6]);
    EXPECT_EQ(t->heroX, t->screenWidth / 5);
  }
}

TEST(ScenePlacement, HeroCarFrogAndCompanionsAtTheRoundStart) {
  struct Row {
    Integer previousScene;
    Single heroX, heroY;  // heroY < 0: on floor 0
  };
  const Row rows[] = {{0, 3885, -1}, {10, 3885, -1}, {11, -2988.4615f, 3400}, {19, 3885, -1}};
  for (const Row& row : rows) {
    TestWorld t;
    t->jewels = 2;
    t->stageTimer = 1200;
    SetUpAfter(*t, row.previousScene);
    EXPECT_FLOAT_EQ(t->heroX, row.heroX) << "after scene " << row.previousScene;
    EXPECT_EQ(t->heroY, row.heroY < 0 ? t->floorY[0] : row.heroY);
    EXPECT_EQ(t->heroFloorY, t->floorY[0]);
    EXPECT_EQ(t->heroFloorLeft, t->floorLeft[0]);
    EXPECT_EQ(t->heroFloorRight, t->floorRight[0]);
    EXPECT_EQ(t->carX, t->heroX);
    EXPECT_EQ(t->carState, -1);
    EXPECT_EQ(t->frogX, t->screenWidth / 12 * 8);
    EXPECT_EQ(t->frogY, t->floorY[8] - 1);
    EXPECT_EQ(t->riddenFrog, -1);
    EXPECT_EQ(t->companion1X, t->floorLeft[0]);
    EXPECT_EQ(t->companion2Y, t->groundY);
    EXPECT_EQ(t->cameraTarget, -1);
    EXPECT_EQ(t->cameraX, t->heroX);
    EXPECT_EQ(t->attackDelay, 300);
    EXPECT_FALSE(t->hadThreeJewels);
    EXPECT_EQ(t->armAngle[5][1][35], 360);
    EXPECT_EQ(t->dropKind[0], -1);
    EXPECT_EQ(t->blastTrail[20][30][35].prevY, -1);
  }
}

TEST(ScenePlacement, LostLifeDropsAFallingJewelAgain) {
  TestWorld t;
  SetUpAfter(*t, 4);
  t->stageTimer = 1400;
  t->jewels = 3;
  ScenePlacementProc(*t);
  EXPECT_EQ(t->stageTimer, 999);
  EXPECT_TRUE(t->hadThreeJewels);
}

// The card runs 160 frames: music on the first, the picture and the colour
// fade on 1..159, the stage pictures on the last.
TEST(SceneCard, RunsOneHundredSixtyFrames) {
  TestWorld t;
  SetUpAfter(*t, 0);
  struct Expect {
    int frame;
    uint32_t colour;
  };
  const Expect colours[] = {
      {1, Rgb(253, 0, 2)}, {79, Rgb(97, 0, 158)}, {80, Rgb(95, 0, 160)}, {127, Rgb(1, 0, 160)}, {159, Rgb(1, 0, 160)}};
  size_t next = 0;
  for (int frame = 1; frame <= 160; ++frame) {
    ASSERT_LT(t->sceneCardTimer, 160);
    SceneCardStepProc(*t);
    EXPECT_EQ(t->sceneCardTimer, frame);
    if (frame == 1) {
      EXPECT_EQ(t->musicTrack, 1);
      EXPECT_FALSE(t->musicLoop);
      EXPECT_EQ(t->screen.picture1[0].height, 480);  // the card picture, doubled
    }
    if (next < std::size(colours) && colours[next].frame == frame) {
      EXPECT_EQ(t->screen.backColour, colours[next].colour) << "frame " << frame;
      ++next;
    }
  }
  EXPECT_EQ(t->sceneCardTimer, 160);
  EXPECT_EQ(t->screen.picture1[0].width, 512);  // the tower picture, doubled
  EXPECT_EQ(t->screen.picture1[0].height, 1120);
}

// The gorge's far pair is filled during its card: a card played through and
// one skipped at once (auto mode) leave the same pairs behind.
TEST(SceneCard, GorgePairsAreTheSameWhetherTheCardRunsOrIsSkipped) {
  TestWorld played, skipped;
  for (World* w : {&*played, &*skipped}) SetUpAfter(*w, 11);
  ASSERT_EQ(played->stageLayout, 8);
  while (played->sceneCardTimer < 160) SceneCardStepProc(*played);
  skipped->sceneCardTimer = 159;
  SceneCardStepProc(*skipped);
  for (int buffer = 0; buffer < 4; ++buffer) {
    SCOPED_TRACE(buffer);
    const Surface &a = played->screen.picture1[buffer], &b = skipped->screen.picture1[buffer];
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.pixels == b.pixels);
  }
  EXPECT_EQ(played->screen.pairSource[1].image, &Pic(Img::img_kelmodo_stage, 3));
}

TEST(SceneCard, BonusStageSkipsStraightToItsPicture) {
  TestWorld t;
  t->jewels = 3;
  SetUpAfter(*t, 4);
  t->musicTrack = 5;
  SceneCardStepProc(*t);
  EXPECT_EQ(t->sceneCardTimer, 160);
  EXPECT_EQ(t->musicTrack, 5);
  EXPECT_EQ(t->screen.pairSource[0].image, &Pic(Img::img_subtitle, 0));
  EXPECT_EQ(t->screen.pairSource[0].mask, &Pic(Img::img_zenkubo_stage, 3));
}

TEST(SceneCard, StagePicturesPerLayout) {
  struct Row {
    Integer layout;
    Img set;
    int image, mask;
    int widthPx, heightPx;
  };
  const Row rows[] = {{1, Img::img_zenkubo_stage, 1, 0, 512, 1120}, {2, Img::img_zenkubo_stage, 2, 0, 512, 1120},
                      {3, Img::img_zenkubo_stage, 4, 3, 512, 1120}, {4, Img::img_tarupon_stage, 1, 0, 984, 480},
                      {7, Img::img_tarupon_stage, 4, 0, 984, 480},  {9, Img::img_kelmodo_stage, 1, 0, 1120, 1120},
                      {11, Img::img_mirokan_stage, 1, 0, 1022, 480}};
  for (const Row& row : rows) {
    TestWorld t;
    t->stageLayout = row.layout;
    PrepareStagePicturesProc(*t);
    EXPECT_EQ(t->screen.pairSource[0].image, &Pic(row.set, row.image)) << "layout " << row.layout;
    EXPECT_EQ(t->screen.pairSource[0].mask, &Pic(row.set, row.mask)) << "layout " << row.layout;
    EXPECT_EQ(t->screen.picture1[0].width, row.widthPx);
    EXPECT_EQ(t->screen.picture1[1].height, row.heightPx);
    if (row.layout == 9) {
      EXPECT_EQ(t->screen.pairSource[1].image, &Pic(Img::img_kelmodo_stage, 3));
      EXPECT_EQ(t->screen.pairSource[1].mask, &Pic(Img::img_kelmodo_stage, 2));
    }
  }
}

// The pictures and pairs a scene's start makes on threads of their own are
// those the card's last frame would make itself: the same pixels and runs,
// and each pair's source the catalogue's own pictures.
TEST(SceneCard, PicturesLoadedWhileTheCardShowsMatchThoseMadeOnItsLastFrame) {
  for (const Integer scene : {1, 3, 11, 12, 20}) {  // layouts 1, 3, 4, 8, 11
    TestWorld loaded;
    SetUpAfter(*loaded, scene - 1);
    loaded->sceneCardTimer = 159;
    SceneCardStepProc(*loaded);
    TestWorld direct;
    direct->sceneNo = scene;
    direct->stageLayout = loaded->stageLayout;
    PrepareStagePicturesProc(*direct);
    const Screen& a = loaded->screen;
    const Screen& b = direct->screen;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(a.picture1[k].width, b.picture1[k].width) << "scene " << scene << " buffer " << k;
      EXPECT_TRUE(a.picture1[k].pixels == b.picture1[k].pixels) << "scene " << scene << " buffer " << k;
    }
    for (int slot = 0; slot < 2; ++slot) {
      EXPECT_TRUE(a.pairSource[slot] == b.pairSource[slot]) << "scene " << scene << " slot " << slot;
      ASSERT_EQ(a.pairRuns[slot].spans.size(), b.pairRuns[slot].spans.size()) << "scene " << scene;
      for (size_t i = 0; i < a.pairRuns[slot].spans.size(); ++i) {
        const PairRuns::Span &x = a.pairRuns[slot].spans[i], &y = b.pairRuns[slot].spans[i];
        ASSERT_TRUE(x.begin == y.begin && x.end == y.end && x.kind == y.kind) << "scene " << scene << " span " << i;
      }
      EXPECT_TRUE(a.pairRuns[slot].rowStart == b.pairRuns[slot].rowStart) << "scene " << scene;
    }
  }
}

// Scene 10's load reads the interlude picture's runs through the title's
// picture too: laid in as the catalogue pictures' own, they are the runs the
// interlude's copy would read.
TEST(SceneCard, SceneTensLoadReadsTheInterludesRuns) {
  TestWorld t;
  SetUpAfter(*t, 9);
  t->sceneCardTimer = 159;
  SceneCardStepProc(*t);
  const PairRuns& laid = t->screen.pictureRuns;
  const RgbaImage &image = Pic(Img::img_ed, 0), &mask = Pic(Img::img_subtitle, 0);
  EXPECT_EQ(laid.image, image.pixels.data());
  EXPECT_EQ(laid.mask, mask.pixels.data());
  const PairRuns read = ReadPictureRuns(image, mask);
  EXPECT_TRUE(laid.rowStart == read.rowStart);
  ASSERT_EQ(laid.spans.size(), read.spans.size());
  for (size_t i = 0; i < read.spans.size(); ++i) {
    const PairRuns::Span &a = laid.spans[i], &b = read.spans[i];
    ASSERT_TRUE(a.begin == b.begin && a.end == b.end && a.kind == b.kind) << i;
  }
}

// More pieces of work than threads, each waiting for pieces of its own (as a
// pair's fill waits for its mask's decoding): every one finishes, and what
// each wrote is there after its Wait.
TEST(SceneCard, BackgroundWorkThatWaitsForWorkOfItsOwnFinishes) {
  std::vector<long> sums(24, 0);
  std::vector<BackgroundTask> tasks;
  for (size_t k = 0; k < sums.size(); ++k) {
    tasks.emplace_back([&sums, k] {
      long parts[3] = {0, 0, 0};
      std::vector<BackgroundTask> inner;
      for (int i = 0; i < 3; ++i) inner.emplace_back([&parts, i, k] { parts[i] = static_cast<long>(k) * 10 + i; });
      for (BackgroundTask& t : inner) t.Wait();
      sums[k] = parts[0] + parts[1] + parts[2];
    });
  }
  for (BackgroundTask& t : tasks) t.Wait();
  for (size_t k = 0; k < sums.size(); ++k) EXPECT_EQ(sums[k], static_cast<long>(k) * 30 + 3) << k;
}

// Every kept thread busy until release is set, so that work handed on now
// waits in the queue. The blockers are held for the process: a death test's
// child ends with them still running.
void OccupyEveryThread(std::atomic<bool>& release) {
  static auto* blockers = new std::vector<BackgroundTask>;
  std::atomic<size_t> started = 0;
  for (size_t k = 0; k < BackgroundTask::kThreads; ++k) {
    blockers->emplace_back([&release, &started] {
      ++started;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  while (started < BackgroundTask::kThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(SceneCard, DroppedWorkNotBegunNeverRunsAndWorkBegunIsWaitedFor) {
  std::atomic<bool> release = false;
  OccupyEveryThread(release);
  std::atomic<bool> queuedRan = false;
  BackgroundTask queued([&queuedRan] { queuedRan = true; });
  queued.Drop();  // returns at once: every thread is busy
  release = true;

  std::atomic<bool> begun = false, go = false, finished = false;
  BackgroundTask running([&] {
    begun = true;
    while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    finished = true;
  });
  while (!begun) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  go = true;
  running.Drop();
  EXPECT_TRUE(finished) << "the work begun had finished when Drop returned";
  // Once the threads have taken whatever was queued, the dropped work is still undone.
  BackgroundTask([] {}).Wait();
  for (size_t k = 0; k < BackgroundTask::kThreads; ++k) BackgroundTask([] {}).Wait();
  EXPECT_FALSE(queuedRan);
}

// The coming scene's pictures still waiting for a thread when the process
// ends are never decoded then: the world that holds them is not let go at
// exit, and work run while the process ends would find this thread's scratch
// buffers already destroyed.
TEST(SceneCardDeathTest, AProcessEndingWithTheComingScenesLoadQueuedEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::atomic<bool> never = false;
        auto* t = new TestWorld;    // still there when the process ends
        FillTowerPictureProc(**t);  // this thread's scratch buffers made
        OccupyEveryThread(never);
        SetUpAfter(**t, 11);  // scene 12's gorge pictures queued
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SceneCard, APictureDecodedOnAnotherThreadIsTheCataloguesPicture) {
  RgbaImage apart;
  BackgroundTask([&apart] { apart = DecodeCataloguePicture(Img::img_kelmodo_stage, 2); }).Wait();
  const RgbaImage& own = Pic(Img::img_kelmodo_stage, 2);
  EXPECT_EQ(apart.width, own.width);
  EXPECT_EQ(apart.height, own.height);
  EXPECT_FALSE(own.pixels.empty());
  EXPECT_TRUE(apart.pixels == own.pixels);
  ReleasePicture(Img::img_kelmodo_stage, 2);
}

// The title's pair filled on a thread at start-up is the one the title's
// frames fill, in either style (the sunset fills pair 0 with its own picture
// first), and the frame copied from it the same.
TEST(SceneCard, TheTitlePairFilledAheadIsTheOneTheTitleFills) {
  for (const bool sunset : {true, false}) {
    SCOPED_TRACE(sunset);
    TestWorld ahead, direct;
    TitlePicturesAhead pictures;
    pictures.Adopt(ahead->screen);
    const uint32_t* const laid = ahead->screen.picture1[0].pixels.data();
    const RgbaImage& image = Pic(Img::img_title, 1);
    for (World* w : {&*ahead, &*direct}) {
      if (sunset) BuildMaskPairProc(*w, 256, 240, Pic(Img::img_subtitle, 0), Pic(Img::img_subtitle, 1), true, false, 0);
      BuildMaskPairProc(*w, static_cast<Single>(image.width), static_cast<Single>(image.height), image,
                        Pic(Img::img_title, 0), false, false, 0);
      MaskBlitProc(*w, 0, 0, 0, 0, static_cast<Single>(image.width), static_cast<Single>(image.height), 0, 0, 0);
    }
    EXPECT_TRUE(ahead->screen.pairSource[0] == direct->screen.pairSource[0]);
    EXPECT_TRUE(ahead->screen.picture1[0].pixels == direct->screen.picture1[0].pixels);
    EXPECT_TRUE(ahead->screen.picture1[1].pixels == direct->screen.picture1[1].pixels);
    EXPECT_TRUE(ahead->screen.back.pixels == direct->screen.back.pixels);
    // The title's own fill found the laid pair and kept it.
    EXPECT_EQ(ahead->screen.picture1[0].pixels.data(), laid);
  }
}

// A world in a layout with its stage pictures loaded, ready for the background.
struct BackgroundWorld {
  explicit BackgroundWorld(Integer layout, bool bonus = false) {
    t->stageLayout = layout;
    t->bonusStage = bonus;
    t->skyTone = 0;
    t->entities[35].kind = 1;  // no perched toad unless a test asks for it
    PrepareStagePicturesProc(*t);
  }
  uint32_t Pixel(int x, int y) { return t->screen.back.At(x, y); }
  TestWorld t;
};

// With the tower scrolled far to the side only the sky and the ground show.
TEST(BackgroundGradient, BandColoursPerTone) {
  struct Row {
    Integer tone;
    bool bonus;
    uint32_t top, middle;  // rows 2 and 230 (v = 0 and v = 128)
  };
  const Row rows[] = {{0, false, Rgb(0, 0, 255), Rgb(128, 128, 255)},
                      {1, false, Rgb(255, 0, 0), Rgb(255, 128, 128)},
                      {2, false, Rgb(0, 255, 0), Rgb(128, 255, 128)},
                      {3, false, Rgb(0, 0, 0), Rgb(128, 128, 128)},
                      {1, true, Rgb(0, 0, 0), Rgb(128, 0, 128)}};
  for (const Row& row : rows) {
    BackgroundWorld b(3, row.bonus);
    b.t->skyTone = row.tone;
    b.t->scrollX = 100000;
    b.t->scrollY = 0;
    DrawBackgroundProc(*b.t);
    EXPECT_EQ(b.Pixel(10, 2), row.top) << "tone " << row.tone;
    EXPECT_EQ(b.Pixel(10, 230), row.middle) << "tone " << row.tone;
  }
}

TEST(BackgroundTower, GroundFillColourPerLayout) {
  struct Row {
    Integer layout;
    bool bonus;
    uint32_t ground;
  };
  const Row rows[] = {{1, false, Rgb(153, 150, 153)},
                      {2, false, Rgb(243, 191, 63)},
                      {3, false, Rgb(35, 59, 239)},
                      {3, true, Rgb(0, 0, 0)}};
  for (const Row& row : rows) {
    BackgroundWorld b(row.layout, row.bonus);
    b.t->scrollX = 100000;
    b.t->scrollY = 2000;  // the fill starts at 8456 - scrollY units, row 430
    DrawBackgroundProc(*b.t);
    EXPECT_EQ(b.Pixel(10, 430), row.ground) << "layout " << row.layout;
    EXPECT_NE(b.Pixel(10, 420), row.ground) << "layout " << row.layout;
  }
}

// At -10000 the tower is still drawn; above it only sky and scenery, and the
// tower's pair is back in place once the camera comes down.
TEST(BackgroundTower, HighCameraShowsOnlySkyAndScenery) {
  BackgroundWorld b(1);
  b.t->scrollX = 0;
  auto rowIsOneColour = [&](int y) {
    for (int x = 0; x < b.t->screen.back.width; ++x) {
      if (b.Pixel(x, y) != b.Pixel(0, y)) return false;
    }
    return true;
  };
  b.t->scrollY = -10000;
  DrawBackgroundProc(*b.t);
  EXPECT_FALSE(rowIsOneColour(300));
  b.t->scrollY = -10000.5f;
  DrawBackgroundProc(*b.t);
  EXPECT_TRUE(rowIsOneColour(300));
  EXPECT_EQ(b.Pixel(0, 2), Rgb(0, 0, 255));  // band offset 0 at -10000.5
  b.t->scrollY = -10000;
  DrawBackgroundProc(*b.t);
  EXPECT_EQ(b.t->screen.pairSource[0].image, &Pic(Img::img_zenkubo_stage, 1));
  EXPECT_FALSE(rowIsOneColour(300));
}

class RecordingSoundKit : public SoundKit {
 public:
  explicit RecordingSoundKit(std::vector<int32_t>& played) : played_(played) {}
  void dsInit() override {}
  int32_t dsCreateRes(std::span<const uint8_t>, int16_t, std::string_view) override { return 0; }
  void dsPlay(int32_t& handle) override { played_.push_back(handle); }
  void dsFree(int32_t& handle) override { handle = 0; }
  void dsQuit() override {}

 private:
  std::vector<int32_t>& played_;
};

class SilentMusic : public MusicDevice {
 public:
  void SendCommand(std::string_view, std::string*) override {}
};

TEST(BackgroundGorge, StormFlashesAndThunder) {
  struct Row {
    Integer clock;
    Integer companion2State;
    bool flash;
    int32_t sound;  // 0 none, else the handle played
  };
  constexpr int32_t kThunder1 = 101, kThunder2 = 102;
  const Row rows[] = {{161, 0, true, kThunder2}, {261, 0, true, kThunder1}, {61, 0, false, 0}, {61, 4, true, kThunder1},
                      {77, 0, true, 0},          {90, 0, false, 0},         {40, 0, false, 0}, {40, 4, true, 0}};
  for (const Row& row : rows) {
    BackgroundWorld b(10);
    std::vector<int32_t> played;
    b.t.platform->SetAudio(std::make_unique<RecordingSoundKit>(played), std::make_unique<SilentMusic>());
    b.t->soundOn = true;
    b.t->soundHandles[static_cast<size_t>(Sound::KAGE_THUNDER1)] = kThunder1;
    b.t->soundHandles[static_cast<size_t>(Sound::KAGE_THUNDER2)] = kThunder2;
    b.t->chaserClock = row.clock;
    b.t->companion2State = row.companion2State;
    DrawBackgroundProc(*b.t);
    EXPECT_EQ(b.t->screen.backColour, row.flash ? Rgb(127, 159, 255) : Rgb(0, 0, 96)) << "clock " << row.clock;
    const std::vector<int32_t> expected = row.sound == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{row.sound};
    EXPECT_EQ(played, expected) << "clock " << row.clock;
  }
}

TEST(BackgroundGorge, SkyAndPlacement) {
  struct Row {
    Integer layout;
    uint32_t sky;
  };
  for (const Row& row : {Row{8, Rgb(40, 0, 184)}, Row{9, Rgb(240, 60, 60)}}) {
    BackgroundWorld b(row.layout);
    b.t->scrollX = 100;
    b.t->scrollY = 500;
    DrawBackgroundProc(*b.t);
    EXPECT_EQ(b.t->screen.backColour, row.sky);
    EXPECT_EQ(b.t->bgLeft, -6820);
    EXPECT_EQ(b.t->bgTop, -10900 - 500 + b.t->groundY);
    EXPECT_EQ(b.t->screen.penWidth, 1);
    EXPECT_EQ(b.t->screen.drawMode, DrawMode::Copy);
  }
}

TEST(BackgroundFinal, SkyFollowsTheFinalBossHitPoints) {
  struct Row {
    Integer hitPoints;
    uint32_t sky;
  };
  const Row rows[] = {
      {200, Rgb(0, 0, 0)}, {151, Rgb(24, 0, 49)}, {100, Rgb(50, 0, 100)}, {99, Rgb(51, 0, 101)}, {0, Rgb(150, 0, 150)}};
  for (const Row& row : rows) {
    BackgroundWorld b(11);
    b.t->entities[35].state = 2;
    b.t->entities[35].hitPoints = row.hitPoints;
    DrawBackgroundProc(*b.t);
    EXPECT_EQ(b.t->screen.backColour, row.sky) << "hit points " << row.hitPoints;
    EXPECT_FLOAT_EQ(b.t->bgLeft, -3832.5f);
  }
}

TEST(BackgroundToad, PerchedOnlyWithAKindZeroLeaderAndNoFrog) {
  struct Row {
    Integer leaderKind, frogPose;
    bool bonus, drawn;
  };
  const Row rows[] = {{0, 0, false, true}, {1, 0, false, false}, {0, 2, false, false}, {0, 0, true, false}};
  for (const Row& row : rows) {
    BackgroundWorld with(3, row.bonus), without(3, row.bonus);
    for (BackgroundWorld* b : {&with, &without}) {
      b->t->scrollX = 0;
      b->t->scrollY = -8000;
      for (int i = 0; i <= 8; ++i) b->t->floorY[i] = b->t->groundY - 1440 * i;
      b->t->frogPose = row.frogPose;
    }
    with.t->entities[35].kind = row.leaderKind;
    DrawBackgroundProc(*with.t);
    DrawBackgroundProc(*without.t);
    EXPECT_EQ(with.t->screen.back.pixels != without.t->screen.back.pixels, row.drawn)
        << "kind " << row.leaderKind << " frog " << row.frogPose << " bonus " << row.bonus;
  }
}

}  // namespace
