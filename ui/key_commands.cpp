// Key-down commands of the window.
#include "ui/key_commands.h"

#include "core/startup.h"
#include "platform/platform.h"
#include "platform/virtual_keys.h"
#include "render/presentation.h"

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
const char* EnableDisable(bool value) { return value ? "ENABLE." : "DISABLE."; }

}  // namespace

void ShowMessageProc(World& world, const std::string& text, Integer frames) {
  world.messageText = text;
  world.messageTimer = frames;
}

void KeyDownProc(World& world, int16_t keyCode, int16_t shift) {
  if (world.gameRunning) world.idleTimer = 0;
  switch (keyCode) {
    case vk::kReturn:
      if (shift == kAltMask) {
        ZoomToggleProc(world);
      } else {
        KeyDownProc(world, vk::kSpace, 0);
      }
      break;
    case vk::kEscape:
      if (world.frameConfigVisible) {
        world.frameConfigVisible = false;
      } else if (world.frameCheatVisible) {
        world.frameCheatVisible = false;
      } else if (world.gameRunning) {
        world.lives = -1;
        world.heroLost = true;
        world.demoKind = 0;
      } else {
        ShutDownProc(world);
      }
      break;
    case vk::kUp:
      if (!world.gameRunning) world.continueSelected = false;
      break;
    case vk::kDown:
      if (!world.gameRunning) world.continueSelected = true;
      break;
    case vk::kLetter('B'):
      world.companionOn = !world.companionOn;
      world.companion1State = 0;
      world.companion2State = 0;
      ShowMessageProc(world, std::string("Gorr and Pixa ") + TrueFalse(world.companionOn), 30);
      break;
    case vk::kLetter('E'):
      world.eternalCheck = !world.eternalCheck;
      ShowMessageProc(world, std::string("Eternal Check ") + TrueFalse(world.eternalCheck), 30);
      break;
    case vk::kLetter('F'):
      world.showFps = !world.showFps;
      break;
    case vk::kLetter('M'):
      world.soundOn = !world.soundOn;
      ShowMessageProc(world, std::string("MUSIC/SOUND ") + EnableDisable(world.soundOn), 30);
      break;
    case vk::kLetter('N'):
      world.enemySoundOn = !world.enemySoundOn;
      ShowMessageProc(world, std::string("EN'S SOUND ") + EnableDisable(world.enemySoundOn), 30);
      break;
    default:
      break;
  }
}

void MouseDownProc(World&, int16_t, int16_t, float, float) {}
