// The pause switch and the paused time.
#include "platform/pause_gate.h"

#include <algorithm>

#include "platform/platform.h"

// Resuming is tested before inPlay, so a pause can end even when inPlay is unset or answers false;
// starting one needs it to answer true.
bool PauseGate::TakePauseKey(int16_t key, int64_t nowMs, bool repeat) {
  if (!IsPauseKey(key)) return false;
  if (repeat) return paused_ || (inPlay && inPlay());
  if (paused_) {
    Set(false, nowMs);
    return true;
  }
  if (!inPlay || !inPlay()) return false;
  Set(true, nowMs);
  return true;
}

void PauseGate::FocusLost(int64_t nowMs) {
  if (pauseOnFocusLoss && !paused_ && inPlay && inPlay()) Set(true, nowMs);
}

// Paused at 1000 and resumed at 4000, pausedTotal_ is 3000, so 5000 reads as 2000; during that
// pause the result stays at 1000.
int64_t PauseGate::GameTime(int64_t nowMs) const { return nowMs - pausedTotal_ - (paused_ ? nowMs - pausedSince_ : 0); }

void PauseGate::Set(bool paused, int64_t nowMs) {
  // A second pause must not move pausedSince_, or time already spent paused would count as play.
  if (paused == paused_) return;
  if (paused) {
    pausedSince_ = nowMs;
  } else {
    pausedTotal_ += nowMs - pausedSince_;
  }
  paused_ = paused;
}

void ComposePausedFrame(Platform& platform, const Surface& frame, const Overlay* overlay, Surface& out) {
  out = frame;
  if (overlay != nullptr) LayOverlay(*overlay, out);
  // The shift halves all three channels at once; the mask drops the bit each channel would push
  // into the one below.
  for (uint32_t& p : out.pixels) p = (p >> 1) & 0x7F7F7Fu;
  // A black band behind the word so it reads over any scene.
  const int top = frame.height / 2 - 20, bottom = frame.height / 2 + 20;
  for (int y = std::max(top, 0); y < std::min(bottom, frame.height); ++y)
    for (int x = 0; x < frame.width; ++x) out.At(x, y) = 0;
  platform.DrawGlyphs(out, "PAUSE", frame.width / 2 - 36, frame.height / 2 - 13, frame.width, bottom, Rgb(255, 255, 0));
}
