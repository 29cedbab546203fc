// Scene set-up (being written).
#include "core/scene_setup.h"

void SetupSceneProc(World&) {}
void ScenePlacementProc(World&) {}
void SceneCardStepProc(World& world) { world.sceneCardTimer += 1; }
void DrawSceneCardProc(World&) {}
void PrepareStagePicturesProc(World&) {}
