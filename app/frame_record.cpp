// The driver's per-frame records.
#include "app/frame_record.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Hashes a presented surface, names the kind of each frame and measures what drawing it cost.
// KindOf carries flags from one frame to the next, so it has to be called once per presented
// frame, in order; LayoutOf then takes the kind it returned. Record closes the timing that
// StartDrawing opened and files a cost ratio under that kind, and WriteSummary sorts those ratios
// once the run is over.
uint64_t FramePixelHash(const Surface& frame) {
  // FNV-1a over whole words: a change of any one pixel changes the hash.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(static_cast<uint64_t>(frame.width) << 32 | static_cast<uint32_t>(frame.height));
  for (const uint32_t p : frame.pixels) mix(p);
  return h;
}

std::string_view FrameKindTracker::KindOf(const World& world) {
  // Only the step from stopped to running latches the demo flag, so a later change of autoMode
  // does not rename the game under way.
  if (world.gameRunning && !wasRunning_) {
    demo_ = world.autoMode;
    ending_ = false;
  }
  wasRunning_ = world.gameRunning;
  // Taken before any early return, so a noted tune counts for this frame only.
  const bool interludeSound = std::exchange(interludeSound_, false);
  if (!world.sceneOver) sceneOverSeen_ = false;
  if (world.frameConfigVisible || world.frameCheatVisible) return "panel";
  if (!world.gameRunning) return world.screen.backColour == Rgb(199, 0, 0) ? "title-rays" : "title-sunset";
  // The ending runs in the title's loop over the final stage, on a blue sky.
  if (world.stageLayout == 11 && world.screen.backColour == Rgb(0, 0, 223)) ending_ = true;
  if (ending_) return "ending";
  if (demo_) return "demo";
  if (world.lives < 0) return "game-over";
  if (world.sceneOver) {
    // The first frame of a scene's end is its last play frame.
    if (sceneOverSeen_) {
      return interludeSound ? "interlude" : "tally";
    }
    sceneOverSeen_ = true;
  }
  if (world.sceneCardTimer < 160) return "card";
  return world.bonusStage ? "bonus" : "play";
}

int FrameKindTracker::LayoutOf(const World& world, std::string_view kind) {
  if (kind.starts_with("title") || kind == "interlude") return 0;
  return world.gameRunning ? world.stageLayout : 0;
}

void FrameCostRecorder::Record(int64_t frame, std::string_view kind, int layout, const Surface& back) {
  const auto drawn = Clock::now();
  const double drawUs = std::chrono::duration<double, std::micro>(drawn - start_ - excluded_).count();
  // One copy of the back buffer, into a buffer kept between frames.
  copy_.resize(back.pixels.size());
  const auto copyStart = Clock::now();
  std::memcpy(copy_.data(), back.pixels.data(), back.pixels.size() * sizeof(uint32_t));
  const auto copyEnd = Clock::now();
  // The lower bound keeps the division below from meeting a copy time of zero.
  const double copyUs = std::max(0.001, std::chrono::duration<double, std::micro>(copyEnd - copyStart).count());
  std::fprintf(out_, "%lld %.*s %d %.2f %.2f\n", static_cast<long long>(frame), static_cast<int>(kind.size()),
               kind.data(), layout, drawUs, copyUs);
  auto it = ratios_.find(kind);
  if (it == ratios_.end()) it = ratios_.emplace(std::string(kind), std::vector<double>{}).first;
  it->second.push_back(drawUs / copyUs);
  // StartDrawing leaves this sum alone, so it is cleared here for the next frame.
  excluded_ = {};
}

void FrameCostRecorder::WriteSummary() {
  for (auto& [kind, ratios] : ratios_) {
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    // Nearest rank: with n = 20, (1900 + 99) / 100 - 1 = 18, the 19th smallest ratio.
    const double p95 = ratios[std::min(n - 1, (n * 95 + 99) / 100 - 1)];
    std::fprintf(out_, "# %s median %.2f p95 %.2f copies over %zu frames\n", kind.c_str(), median, p95, n);
  }
}
