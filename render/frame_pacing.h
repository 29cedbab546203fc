// Frame pacing: the frame wait every pause of the game goes through, and the
// present-and-wait step of the screens that hold a picture for a while.
#pragma once

#include "base/world.h"

// Waits until ms after the end of the last wait, dispatching window events;
// every wait sleeps at least 10 ms, long waits in slices of 100 ms.
void WaitFrameProc(World& world, Long ms);

// Shows the frame, then waits ms after the last wait.
void PresentAndWaitProc(World& world, Long ms);
