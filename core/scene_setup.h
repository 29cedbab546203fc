// Scene progression: the next scene or bonus stage, its layout, floors and
// actor kinds, the round start, the scene card and the stage pictures.
#pragma once

#include "core/world.h"

// Prepares the next scene or bonus stage and runs the round start.
void SetupSceneProc(World& world);

// The round start: hero, actors, frog, car and companions placed.
void ScenePlacementProc(World& world);

// One frame of the scene card.
void SceneCardStepProc(World& world);
void DrawSceneCardProc(World& world);

// Loads the layout's stage pictures into the buffer pairs.
void PrepareStagePicturesProc(World& world);
