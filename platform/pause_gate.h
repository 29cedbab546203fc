// Pausing play. The platform's event dispatch holds while paused, so the game
// gets no events and runs no frame, and its clock leaves the paused time out,
// so the frame pacing never catches up afterwards.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/virtual_keys.h"

class PauseGate {
 public:
  // Set by the app: true while a game is in play (not the title, the attract
  // demo or an open panel). Without it nothing ever pauses.
  std::function<bool()> inPlay;
  bool pauseOnFocusLoss = true;

  static bool IsPauseKey(int16_t key) { return key == vk::kLetter('P') || key == vk::kPause; }

  bool Paused() const { return paused_; }
  // P or Pause: resumes while paused, pauses while in play. True when the
  // gate took the key, which then never reaches the game; a held key's
  // repeats are taken without toggling.
  bool TakePauseKey(int16_t key, int64_t nowMs, bool repeat = false);
  // The window lost the focus: pauses play when the switch says so.
  void FocusLost(int64_t nowMs);
  // The game's clock: real time less the time spent paused.
  int64_t GameTime(int64_t nowMs) const;

 private:
  void Set(bool paused, int64_t nowMs);

  bool paused_ = false;
  int64_t pausedSince_ = 0;
  int64_t pausedTotal_ = 0;
};

struct Surface;
struct Overlay;
class Platform;

// The frame shown while paused: a dimmed copy of the last frame (with its
// overlay, if any) with "PAUSE" over its middle. out keeps its storage from
// pause to pause.
void ComposePausedFrame(Platform& platform, const Surface& frame, const Overlay* overlay, Surface& out);
