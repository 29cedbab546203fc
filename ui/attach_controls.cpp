// Joining the key commands, the mouse and the panels to the game.
#include "ui/attach_controls.h"

#include "core/startup.h"
#include "platform/platform.h"
#include "ui/key_commands.h"
#include "ui/settings_panel.h"

// Hands panel drawing and syncing to world.upper and routes platform events to the key and mouse
// procedures. StartUpProc goes first because a null world.platform skips the handlers. They
// capture world by reference, so it must outlive them.
void AttachControlsProc(World& world) {
  world.upper.updatePanels = UpdatePanelsProc;
  world.upper.syncPanels = SyncPanelProc;
  if (world.platform == nullptr) return;
  EventHandlers& handlers = world.platform->Handlers();
  handlers.keyDown = [&world](int16_t key, int16_t shift) { KeyDownProc(world, key, shift); };
  handlers.mouseDown = [&world](int16_t button, int16_t shift, float x, float y) {
    MouseDownProc(world, button, shift, x, y);
  };
}

void StartUpWithControlsProc(World& world, Platform& platform) {
  StartUpProc(world, platform);
  AttachControlsProc(world);
}
