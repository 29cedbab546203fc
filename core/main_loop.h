// The main loop: one pass per frame, the ends of scenes and lives, and the
// FPS read-out.
#pragma once

#include "base/world.h"
#include "render/frame_pacing.h"

// Runs until the process ends (from inside an event handler).
void MainLoopProc(World& world);

// Counts a frame; once a second replaces fpsText with the count and target.
void FpsStepProc(World& world, Long target);

// The end of a frame whose scene is over: tally, save, next scene.
void SceneOverProc(World& world);

// The end of a frame in which a life was lost: round restart or game over.
void LifeLostProc(World& world);

// One frame of a scene: the card or play, the overlays and the end of frame.
void SceneFrameProc(World& world);
