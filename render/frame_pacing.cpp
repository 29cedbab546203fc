// The frame wait and the present-and-wait step.
#include "render/frame_pacing.h"

#include "platform/platform.h"
#include "render/presentation.h"

// Spaces frames by sleeping only for what is left of ms since the last wait ended, so drawing time
// counts towards the frame.
void WaitFrameProc(World& world, Long ms) {
  Platform* p = world.platform;
  if (p == nullptr) return;
  int64_t remaining = int64_t{ms} - ElapsedMs(p->TimeMs(), world.lastWaitEnd);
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
  // Stamped after the event dispatch, so time spent handling events is not taken off the next
  // wait.
  world.lastWaitEnd = p->TimeMs();
}

void PresentAndWaitProc(World& world, Long ms) {
  PresentFrame(world);
  WaitFrameProc(world, ms);
}
