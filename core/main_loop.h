// The main loop: one pass per frame, the frame wait and the FPS read-out.
#pragma once

#include "base/world.h"

// Runs until the process ends (from inside an event handler).
void MainLoopProc(World& world);

// Waits until ms after the end of the last wait, dispatching window events;
// every wait sleeps at least 10 ms, long waits in slices of 100 ms.
void WaitFrameProc(World& world, Long ms);

// Counts a frame; once a second replaces fpsText with the count and target.
void FpsStepProc(World& world, Long target);

// The end of a frame whose scene is over: tally, save, next scene.
void SceneOverProc(World& world);

// The end of a frame in which a life was lost: round restart or game over.
void LifeLostProc(World& world);

// One frame of a scene: the card or play, the overlays and the end of frame.
void SceneFrameProc(World& world);
