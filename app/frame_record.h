// The driver's per-frame records: what kind of frame was presented, a hash of
// its pixels, and what drawing it cost beside one copy of the back buffer.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"
#include "base/world.h"

// A 64-bit hash of a frame's size and pixels.
uint64_t FramePixelHash(const Surface& frame);

// Tells the kind of each presented frame from the world and the sounds played.
class FrameKindTracker {
 public:
  // Told of every sound the game plays (the interlude is known by its tune).
  void NoteSound(std::string_view label) {
    if (label == "NIN_ed") interludeSound_ = true;
  }
  // The kind of the frame being presented, and its layout (0 where none).
  std::string_view KindOf(const World& world);
  static int LayoutOf(const World& world, std::string_view kind);

 private:
  bool wasRunning_ = false;
  bool demo_ = false;
  bool sceneOverSeen_ = false;
  bool ending_ = false;
  bool interludeSound_ = false;
};

// Writes one line per presented frame and a per-kind summary at the end.
class FrameCostRecorder {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FrameCostRecorder(std::FILE* out) : out_(out) {}
  // The frame's drawing starts now (after the previous one was presented).
  void StartDrawing() { start_ = Clock::now(); }
  // Time the driver spends on its own work inside a frame is not the game's.
  void Exclude(Clock::duration d) { excluded_ += d; }
  void Record(int64_t frame, std::string_view kind, int layout, const Surface& back);
  void WriteSummary();

 private:
  std::FILE* out_;
  Clock::time_point start_ = Clock::now();
  Clock::duration excluded_{};
  std::vector<uint32_t> copy_;
  std::map<std::string, std::vector<double>, std::less<>> ratios_;
};
