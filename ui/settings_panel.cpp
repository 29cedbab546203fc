// The settings panel: frame wait, sound switches, rules, weapon and the layer switches. (being written).
#include "ui/settings_panel.h"

void SyncPanelProc(World&) {}
void DrawPanelsProc(World&) {}
Boolean PanelMouseDownProc(World&, Integer, Single, Single) { return false; }
