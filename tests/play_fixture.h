// Shared set-up of the play tests: the tower stage's floors, the hero on a
// floor, a walking actor, and the sounds played.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/world.h"
#include "core/floor_plans.h"
#include "platform/headless_platform.h"

// Layout 1's floors from its plan, without the rest of a scene's set-up.
inline void SetTowerFloors(World& w) {
  const StageWidths widths{w.screenWidth, w.stageW1, w.stageW2, w.stageW3};
  for (int i = 0; i < 9; ++i) {
    const PlannedFloor floor = PlannedFloorOf(1, i, widths);
    w.floorY[i] = w.groundY - floor.rise;
    w.floorLeft[i] = floor.left;
    w.floorRight[i] = floor.right;
  }
}

// The hero standing on a floor at x.
inline void StandHeroOn(World& w, int floor, Single x) {
  w.heroX = x;
  w.heroY = w.heroFloorY = w.floorY[floor];
  w.heroFloorLeft = w.floorLeft[floor];
  w.heroFloorRight = w.floorRight[floor];
}

// A walking actor standing on a floor, slow to grow ready.
inline ActorRecord& PutWalkingActor(World& w, int slot, int kind, int floor, Single x) {
  ActorRecord& a = w.entities[slot];
  a.kind = static_cast<Integer>(kind);
  a.state = 2;
  a.motion = 1;
  a.pose = 1;
  a.x = x;
  a.y = w.floorY[floor] - 1;
  a.floorY = w.floorY[floor];
  a.floorLeft = w.floorLeft[floor];
  a.floorRight = w.floorRight[floor];
  a.walkVx = 32;
  a.readyMax = 1000;
  return a;
}

// The names of the sounds played, in order.
struct SoundLog {
  std::vector<std::string> names;

  void Attach(HeadlessPlatform& platform) {
    platform.SetLog([this](int64_t, std::string_view what, std::string_view detail) {
      if (what == "sound") names.emplace_back(detail);
    });
  }
  bool Played(std::string_view name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
};
