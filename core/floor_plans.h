// The floor plans of the stage layouts: each floor's rise above the ground
// line and its two ends. Scene set-up lays the floors out by them, and the
// stage pictures draw their ledges where they put them.
#pragma once

#include <algorithm>
#include <array>

#include "base/world_types.h"

// The widths some plans scale with: the screen's, and the pixel widths of the
// first tarupon, kelmodo and mirokan stage pictures.
struct StageWidths {
  Single screenWidth, stageW1, stageW2, stageW3;
};

// One floor of a plan: floorY = groundY - rise.
struct PlannedFloor {
  Single rise, left, right;
  Single step;  // the layout's floorStep
};

namespace floor_plan {

// An end at the stage's edge rather than at a fixed x: where it lies depends
// on the screen's width in the tower, on the picture's in layout 11.
inline constexpr Single kEdge = 1e9f;

// Layouts 0, 1 and 2: floor i lies 1440 i above the ground line; the stage's
// edge is the screen's right end less 360.
inline constexpr Single kTowerRise = 1440;
inline constexpr std::array<Single, 9> kTowerLeft{240, 2400, 1700, 1200, 2200, 700, 2800, 1400, 2400};
inline constexpr std::array<Single, 9> kTowerRight{kEdge, 6200, 5500, 6900, 6700, 5200, 6200, 5300, 5700};

// Layout 3 (and every bonus stage): the tower's lines; floors 0..5 span
// 240 .. the screen's right end less 360, floors 6..8 these.
inline constexpr std::array<Single, 3> kKeepTopLeft{1120, 1880, 1920};
inline constexpr std::array<Single, 3> kKeepTopRight{6540, 5780, 5740};

// Layout 11: the rise of each floor and its ends; the stage's edges are the
// picture's ends.
inline constexpr std::array<Single, 9> kFinalRise{0, 960, 1440, 1920, 2400, 2880, 3360, 4320, 24000};
inline constexpr std::array<Single, 9> kFinalLeft{kEdge, kEdge, 1800, 7650, -3450, 2750, 8100, 8800, kEdge};
inline constexpr std::array<Single, 9> kFinalRight{kEdge, -850, 5400, kEdge, -1850, 4900, kEdge, kEdge, kEdge};

}  // namespace floor_plan

// Floor i (0..8) of a layout (0..11). Layouts 4..7 and 8..10 have no table:
// their floors share a few lines and span the whole picture.
constexpr PlannedFloor PlannedFloorOf(int layout, int i, const StageWidths& widths) {
  using namespace floor_plan;
  if (layout <= 3) {
    const Single rise = kTowerRise * i;
    const Single screenEdge = widths.screenWidth - 360;
    if (layout == 3) {
      return {rise, i <= 5 ? 240 : kKeepTopLeft[i - 6], i <= 5 ? screenEdge : kKeepTopRight[i - 6], 3};
    }
    return {rise, kTowerLeft[i], kTowerRight[i] == kEdge ? screenEdge : kTowerRight[i], 3};
  }
  if (layout <= 7) {
    // Floors 3..8 share the top line.
    const Single w1 = widths.stageW1;
    return {1200.0f * std::min(i, 3), -(15 * w1) / 2 + 240, 22.5f * w1 - 480, 2.5f};
  }
  if (layout <= 10) {
    // Floors 1..8 share one line far above the ground.
    const Single w2 = widths.stageW2;
    return {i == 0 ? 0.0f : 12480.0f, -10 * w2 - 960, 17.5f * w2, 26};
  }
  // The top floor is the boss's perch far above; the placement of the actors
  // uses its step of 50.
  const Single edgeLeft = -(15 * widths.stageW3) / 2 + 240;
  const Single edgeRight = 22.5f * widths.stageW3 - 240;
  return {kFinalRise[i], kFinalLeft[i] == kEdge ? edgeLeft : kFinalLeft[i],
          kFinalRight[i] == kEdge ? edgeRight : kFinalRight[i], i == 8 ? 50.0f : 1.0f};
}
