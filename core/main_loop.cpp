// The main loop and frame pacing.
#include "core/main_loop.h"

#include "core/scoring.h"
#include "core/title_screen.h"
#include "platform/platform.h"
#include "render/presentation.h"
#include "render/primitives.h"

namespace {

Long Now(World& world) { return world.platform != nullptr ? world.platform->TimeMs() : 0; }

// Block B: the overlays of every scene frame.
void DrawOverlaysProc(World& world) {
  if (world.showFps) {
    for (int i = 0; i <= 8; ++i) {
      const Single top = world.floorY[i] - world.scrollY + world.groundY + 480;
      FillBoxProc(world, world.floorLeft[i] - world.scrollX, top, world.floorRight[i] - world.scrollX, top + 60,
                  Rgb(0, 159, 0));
    }
  }
  FpsStepProc(world, RoundHalfEven(1000.0 / world.loopInterval));
  if (world.showFps) DrawTextProc(world, world.fpsText, Rgb(255, 0, 0), Rgb(0, 0, 0), 370, 360);
  DrawStatusProc(world);
}

// Block C: scene over, life lost, or an ordinary frame.
void EndOfFrameProc(World& world) {
  if (world.sceneOver) {
    if (world.autoMode) {
      world.gameRunning = false;
      WaitFrameProc(world, 1000);
      return;
    }
    PresentFrame(world);
    SetDrawModeProc(world, DrawMode::MaskPen);
    FillBoxProc(world, 0, 0, world.screenWidth, world.screenHeight, Rgb(79, 79, 79));
    SetDrawModeProc(world, DrawMode::Copy);
    SceneTallyProc(world);
    WaitFrameProc(world, world.heroLost ? 3000 : (world.sceneNo > 10 && world.bonusStage) ? 5000 : 7000);
    world.heroLost = false;
    world.sceneOver = false;
    world.gameRunning = false;
    return;
  }
  if (world.heroLost) {
    PresentFrame(world);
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
      if (before == 0) GameOverProc(world);
      world.gameRunning = false;
    } else {
      DrawTextProc(world, "READY! ", Rgb(255, 0, 255), Rgb(0, 0, 0), 220, 180);
      PresentFrame(world);
      WaitFrameProc(world, 1000);
    }
    return;
  }
  PresentFrame(world);
  WaitFrameProc(world, world.loopInterval);
}

}  // namespace

void WaitFrameProc(World& world, Long ms) {
  Platform* p = world.platform;
  if (p == nullptr) return;
  int64_t remaining = static_cast<int64_t>(ms) + world.lastWaitEnd - Now(world);
  if (remaining <= 10) {
    remaining = 10;
  } else {
    while (remaining > 100) {
      p->DispatchEvents();
      p->Sleep(100);
      remaining -= 100;
    }
  }
  p->Sleep(static_cast<int32_t>(remaining));
  p->DispatchEvents();
  world.lastWaitEnd = Now(world);
}

void FpsStepProc(World& world, Long target) {
  const Long now = Now(world);
  if (now < world.fpsWindowStart + 1000) {
    world.fpsFrames += 1;
  } else {
    world.fpsText = "FPS: " + std::to_string(world.fpsFrames) + "/" + std::to_string(target);
    world.fpsWindowStart += 1000;
    world.fpsFrames = 1;
  }
}

void SceneFrameProc(World& world) {
  if (world.stageLayout > 7 || world.sceneCardTimer < 160) ClearBackBufferProc(world);
  if (world.sceneCardTimer < 160) {
    if (world.autoMode) world.sceneCardTimer = 159;
    world.sceneCardTimer += 1;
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
  }
}
