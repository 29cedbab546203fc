// Presentation, zoom geometry and the box wipe.
#include "render/presentation.h"

#include "platform/platform.h"
#include "render/frame_pacing.h"
#include "render/raster/primitives.h"

namespace {

// Shows the finished back buffer through the platform, scaled by zoom values kept in World.
// WindowStateProc refreshes those values from the window, and PresentFrame packs them into a
// ZoomCopy for each frame shown. The wipe draws into the same back buffer and presents after each
// step.
ZoomCopy CurrentZoom(World& world) {
  ZoomCopy zoom;
  Platform* p = world.platform;
  if (p == nullptr) return zoom;
  zoom.visible = world.gameRunning ? world.zoompicVisible : world.zoompictitleVisible;
  zoom.left = world.zoomLeft;
  // The offset widens only the copy handed to the platform; the stored width and left edge stay as
  // computed.
  zoom.width = world.zoomWidth + world.yugamiOffset;
  zoom.height = world.zoomHeight;
  return zoom;
}

}  // namespace

void PresentFrame(World& world) {
  EndBackdropProc(world);  // whatever is held back is painted before the frame is shown
  SettleBackdropProc(world);
  // Tested after the backdrop steps, so they run even with no platform to show the frame.
  if (world.platform == nullptr) return;
  if (!world.frameConfigVisible && !world.frameCheatVisible) {
    world.platform->Present(world.screen.back, nullptr, CurrentZoom(world));
    return;
  }
  // The panels lie over the window like controls: the platform shows them
  // over the frame, so the back buffer itself never holds them.
  RunUpperStep(world.upper.updatePanels, world);
  world.platform->Present(world.screen.back, &world.screen.panels, CurrentZoom(world));
}

namespace {

// The zoomed height from the window's outer height; a new overscan is taken
// from that height only when asked.
void SetZoomHeight(World& world, double outerHeight, bool newOverscan) {
  if (newOverscan) world.zoomOverscan = static_cast<Single>(RoundHalfEven(outerHeight / 28.0));
  world.zoomHeight = static_cast<Single>(outerHeight + world.zoomOverscan);
}

// The zoomed width, 9.75/8 of the height, centred in the window.
void SetZoomWidthAndLeft(World& world, double outerWidth) {
  // Needs zoomHeight set first. An outer height of 8400 with a new overscan of 300 gives 8700,
  // hence a width of 10603; in a window 9600 wide the left edge is 4800 - 5302 = -502.
  world.zoomWidth = static_cast<Single>(RoundHalfEven(world.zoomHeight / 8.0 * 9.75));
  world.zoomLeft = static_cast<Single>(RoundHalfEven(outerWidth / 2.0) - RoundHalfEven(world.zoomWidth / 2.0));
}

}  // namespace

void ComputeZoomGeometry(World& world, double outerHeight, double outerWidth, bool newOverscan) {
  SetZoomHeight(world, outerHeight, newOverscan);
  SetZoomWidthAndLeft(world, outerWidth);
}

void WindowStateProc(World& world) {
  Platform* p = world.platform;
  if (p == nullptr) return;
  const double h = p->WindowHeightUnits();
  const double w = p->WindowWidthUnits();
  if (p->IsMaximized()) {
    world.zoompicVisible = true;
    world.zoompictitleVisible = true;
    // Maximised, the stored overscan is kept instead of being taken from the larger height.
    SetZoomHeight(world, h, false);
  } else if (h == world.screenHeight && w == world.screenWidth) {
    world.zoompicVisible = false;
    world.zoompictitleVisible = false;
    SetZoomHeight(world, h, true);
  } else if (h < world.screenHeight || w < world.screenWidth) {
    p->ResetWindowSize();
  } else {
    SetZoomHeight(world, h, true);
    world.zoompicVisible = true;
    world.zoompictitleVisible = true;
  }
  // The width is asked for again because the reset above may have changed the window.
  SetZoomWidthAndLeft(world, p->WindowWidthUnits());
  if (!world.gameRunning) world.zoompictitleVisible = false;
}

void ZoomToggleProc(World& world) {
  Platform* p = world.platform;
  if (p == nullptr) return;
  if (p->IsMaximized()) {
    world.windowMode = 0;
    p->Restore();
  } else {
    world.windowMode = 2;
    p->Maximize();
  }
  // Must run before the flags below are set: outside a running game it ends by hiding the title
  // zoom, which a maximised window needs shown.
  WindowStateProc(world);
  if (p->IsMaximized()) {
    world.frameConfigVisible = false;
    if (world.gameRunning) {
      world.zoompictitleVisible = false;
      world.zoompicVisible = true;
    } else {
      world.zoompictitleVisible = true;
    }
    PresentFrame(world);
  }
}

void WipeProc(World& world, Boolean inward) {
  constexpr int kSteps = 16;
  const double h = world.screenHeight / (2.0 * kSteps);
  const double w = world.screenWidth / (2.0 * kSteps);
  const double sw = world.screenWidth, sh = world.screenHeight;
  for (int step = 1; step <= kSteps; ++step) {
    // Ring 1 lies at the screen edge and ring 16 reaches the centre, since 16 * h is half the
    // height. Each step adds one ring to those already painted.
    const int k = inward ? step : kSteps + 1 - step;
    const uint32_t black = Rgb(0, 0, 0);
    FillBoxProc(world, 0, static_cast<Single>(k * h), static_cast<Single>(sw), static_cast<Single>((k - 1) * h), black);
    FillBoxProc(world, 0, static_cast<Single>(sh - k * h), static_cast<Single>(sw),
                static_cast<Single>(sh - (k - 1) * h), black);
    // The side bands span only the rows between the top and bottom bands of the same ring.
    FillBoxProc(world, static_cast<Single>(k * w), static_cast<Single>(k * h), static_cast<Single>((k - 1) * w),
                static_cast<Single>(sh - k * h), black);
    FillBoxProc(world, static_cast<Single>(sw - k * w), static_cast<Single>(k * h),
                static_cast<Single>(sw - (k - 1) * w), static_cast<Single>(sh - k * h), black);
    PresentAndWaitProc(world, world.loopInterval);
  }
}

void DrawEdgeStripsProc(World& world) {
  // FillBoxProc applies the current draw mode; MergeNotPen would turn these black strips white.
  FillBoxProc(world, world.screenWidth - 100, 0, world.screenWidth, world.screenHeight, Rgb(0, 0, 0));
  FillBoxProc(world, 0, world.screenHeight - 500, world.screenWidth, world.screenHeight, Rgb(0, 0, 0));
}
