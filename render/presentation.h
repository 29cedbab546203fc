// Showing the back buffer: pixel for pixel, or scaled in the zoomed mode;
// window-state changes and the box wipe.
#pragma once

#include "base/world.h"

// Shows the frame, with the shown panels over it.
void PresentFrame(World& world);

// Recomputes the zoom surfaces and geometry after a window-state change.
void WindowStateProc(World& world);

// The operator's zoom toggle (Alt+Enter).
void ZoomToggleProc(World& world);

// Zoom geometry from a window height (start-up uses the designed height).
void ComputeZoomGeometry(World& world, double outerHeight, double outerWidth, bool newOverscan);

// Black bands closing in (inward) or opening out, 16 frame intervals.
void WipeProc(World& world, Boolean inward);

// The two black edge strips every game frame ends with.
void DrawEdgeStripsProc(World& world);
