// Shared set-up of the play tests: the tower stage's floors, the hero on a
// floor, a walking actor, and the sounds played.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/world.h"
#include "platform/headless_platform.h"

inline constexpr Single kTowerFloorLeft[9] = {240, 2400, 1700, 1200, 2200, 700, 2800, 1400, 2400};
inline constexpr Single kTowerFloorRight[9] = {7410, 6200, 5500, 6900, 6700, 5200, 6200, 5300, 5700};

// Layout 1's floors by hand: floor i at groundY - 1440 i.
inline void SetTowerFloors(World& w) {
  for (int i = 0; i < 9; ++i) {
    w.floorY[i] = w.groundY - 1440 * i;
    w.floorLeft[i] = kTowerFloorLeft[i];
    w.floorRight[i] = kTowerFloorRight[i];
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
