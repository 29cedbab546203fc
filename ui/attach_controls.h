// The operator's controls joined to the game at start-up: the key commands,
// the mouse and the two panels, handed to the rooms below that run them.
#pragma once

#include "base/world.h"

class Platform;

// Registers the key and mouse handlers with the platform and hands the
// panels' drawing and syncing to the presentation and the round start.
void AttachControlsProc(World& world);

// The game's whole start-up: StartUpProc, then AttachControlsProc. No event
// is dispatched in between, so the handlers are in place before any arrives.
void StartUpWithControlsProc(World& world, Platform& platform);
