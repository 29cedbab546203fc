// The settings panel: frame wait, sound switches, rules, weapon and the layer switches.
#pragma once

#include "core/world.h"

// Sets the panel's controls from the state.
void SyncPanelProc(World& world);
// Draws the settings panel and the cheat shop over the frame when shown.
void DrawPanelsProc(World& world);
// A click on a shown panel; true when a panel took it.
Boolean PanelMouseDownProc(World& world, Integer button, Single xUnits, Single yUnits);
