// Key-down commands of the window.
#include "ui/key_commands.h"

#include "audio/music_player.h"
#include "core/scene_setup.h"
#include "core/scoring.h"
#include "core/startup.h"
#include "platform/platform.h"
#include "platform/virtual_keys.h"
#include "player/hero_motion.h"
#include "render/frame_pacing.h"
#include "render/presentation.h"
#include "ui/cheat_shop.h"
#include "ui/settings_panel.h"

namespace {

// The caption's name part: the text before "(".
std::string NamePart(const char* caption) {
  // Only the part before the first "(" is kept, so "敵・巻物の動作(2)" gives "敵・巻物の動作"; a caption without
  // one comes back whole, since find then returns npos.
  const std::string text(caption);
  return text.substr(0, text.find('('));
}

// The layer check box's caption and value; the display layers 6 to 9 are
// named after the action whose actors they draw.
std::string LayerMessage(int k, bool value) {
  // Boxes 6 to 9 are captioned only "表示(n)", so the action's name goes in front: 6, 7 and 8 borrow
  // from boxes 1, 2 and 3, and 9 from box 5. Layer 6 switched on reads "プレイヤーの動作表示(6) True".
  std::string prefix;
  if (k >= 6 && k <= 8) prefix = NamePart(CheckBoxCaption(k - 5));
  if (k == 9) prefix = NamePart(CheckBoxCaption(5));
  return prefix + CheckBoxCaption(k) + " " + (value ? "True" : "False");
}

Integer CheckedValue(bool on) { return static_cast<Integer>(on ? 1 : 0); }

// The limit is inclusive, so right after SkipSceneCardProc sets 159 the card still counts as
// showing until the timer moves past it.
bool SceneCardShowing(const World& world) { return world.sceneCardTimer <= 159; }

void SkipSceneCardProc(World& world) {
  world.sceneCardTimer = 159;
  WaitFrameProc(world, 100);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
const char* EnableDisable(bool value) { return value ? "ENABLE." : "DISABLE."; }

}  // namespace

// There is one message line and no queue: a new message replaces the text and the remaining time
// of the last one.
void ShowMessageProc(World& world, const std::string& text, Integer frames) {
  world.messageText = text;
  world.messageTimer = frames;
}

// Some keys are carried out by calling this procedure again with another key, and
// ToggleSettingsPanelProc calls it too, with Alt+Return. Modifiers are compared for equality, so
// Shift together with Ctrl does not count as kShiftMask.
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
      // Each press undoes one level: the settings panel first, then the shop, then the run, and
      // only on the title does it shut the program down.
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
    case vk::kSpace:
      // While auto mode runs with no panel open, and outside stage layout 11, Space only leaves
      // auto mode and ends the run. In the other cases it skips the scene card of a run, or starts
      // a game from the title.
      if (!world.autoMode || world.stageLayout == 11 || world.frameConfigVisible || world.frameCheatVisible) {
        if (world.gameRunning) {
          if (SceneCardShowing(world)) SkipSceneCardProc(world);
        } else {
          // Auto mode may still be on here, because an open panel or layout 11 also lets it
          // through the test above.
          world.autoMode = false;
          world.gameRunning = true;
          world.zoompictitleVisible = false;
          StartGameProc(world, world.continueSelected);
          SetupSceneProc(world);
        }
      } else {
        world.autoMode = false;
        world.gameRunning = false;
      }
      break;
    case vk::kPrior:
      if (shift == kShiftMask) {
        world.yugamiOffset -= 1;
        ShowMessageProc(world, "YUGAMI OFFSET IS " + std::to_string(world.yugamiOffset), 30);
      } else if (world.gameRunning) {
        // The search runs down from the entity below the current one, or from 35 when none is
        // followed (-1), past slots whose state is 0. From 5, with 4 empty and 3 in use, it gives
        // 3; running off the bottom gives -1 again. The index is tested before the slot is read.
        int target = world.cameraTarget == -1 ? 35 : RoundHalfEven(world.cameraTarget) - 1;
        while (target >= 0 && world.entities[target].state == 0) --target;
        world.cameraTarget = static_cast<Single>(target < 0 ? -1 : target);
      }
      break;
    case vk::kNext:
      if (shift == kShiftMask) {
        world.yugamiOffset += 1;
        ShowMessageProc(world, "YUGAMI OFFSET IS " + std::to_string(world.yugamiOffset), 30);
      } else if (world.cameraTarget == 35) {
        // Stepping past the last slot returns to following no entity. This works without a running
        // game too, as End can select 35 at any time.
        world.cameraTarget = -1;
      } else if (world.gameRunning) {
        int target = world.cameraTarget == -1 ? 0 : RoundHalfEven(world.cameraTarget) + 1;
        while (target <= 35 && world.entities[target].state == 0) ++target;
        world.cameraTarget = static_cast<Single>(target > 35 ? -1 : target);
      }
      break;
    case vk::kEnd:
      // Slot 35 is taken whatever its state, unlike the stepping keys, which pass over empty
      // slots.
      world.cameraTarget = 35;
      world.cameraX = world.entities[35].x;
      world.cameraY = world.entities[35].y;
      break;
    case vk::kHome:
      world.cameraTarget = -1;
      world.cameraX = world.heroX;
      world.cameraY = world.heroY;
      break;
    case vk::kUp:
      // The choice made with Up and Down is handed to StartGameProc when Space starts the game.
      if (!world.gameRunning) world.continueSelected = false;
      break;
    case vk::kDown:
      if (!world.gameRunning) world.continueSelected = true;
      break;
    case vk::kTab:
    case vk::kLetter('Q'):
      if (world.testMode) {
        world.frameCheatVisible = false;
        ToggleSettingsPanelProc(world);
      }
      break;
    case vk::kLetter('A'):
      if (!world.testMode) break;
      if (shift == kShiftMask) {
        world.autoMode = !world.autoMode;
        ShowMessageProc(world, std::string("AUTO MODE ") + TrueFalse(world.autoMode), 30);
      } else {
        // Without a modifier every layer goes on; with any modifier other than Shift alone every
        // layer goes off. The remaining settings get the same values in both cases.
        for (Boolean& on : world.layerSwitch) on = shift == 0;
        world.eternalCheck = false;
        world.soundOn = true;
        world.enemySoundOn = true;
        world.companionOn = false;
        ShowMessageProc(world, std::string("ALL SETTING ") + TrueFalse(shift == 0), 30);
        // Reopened through Q so that the controls show the new values.
        if (world.frameConfigVisible) {
          // The panel must be marked hidden first, as Q toggles it and would otherwise close it.
          // The toggle copies the fields into the controls before showing them.
          world.frameConfigVisible = false;
          KeyDownProc(world, vk::kLetter('Q'), 0);
        }
      }
      break;
    case vk::kLetter('B'):
      // The field flips first and the box follows; the box's handler then writes the same value
      // back, so the two agree. E, F, M and N work the same way.
      world.companionOn = !world.companionOn;
      // The box's handler also restarts both companions.
      SetCheckBoxProc(world, kCheckGorr, CheckedValue(world.companionOn));
      ShowMessageProc(world, std::string("Gorr and Pixa ") + TrueFalse(world.companionOn), 30);
      break;
    case vk::kLetter('C'):
      // The shop is closed, and stays closed, while the settings panel is open, outside a run and
      // in a bonus stage.
      if (world.frameConfigVisible || !world.gameRunning || world.bonusStage) {
        world.frameCheatVisible = false;
      } else if (shift != 0) {
        if (world.testMode) world.sceneOver = true;
      } else if (PurchaseAllowed(world, true)) {
        RefreshShopProc(world);
        world.frameCheatVisible = !world.frameCheatVisible;
      } else {
        world.frameCheatVisible = false;
      }
      break;
    case vk::kLetter('D'):
      if (world.gameRunning) {
        if (world.testMode) {
          world.sceneNo = 20;
          // The level cycles through 0 to 4. Adding 4 modulo 5 steps back by one without going
          // negative: from 0, Shift gives 4. Other modifiers leave the level as it is.
          if (shift == 0)
            world.kelmodoLevel = static_cast<Integer>(Mod(world.kelmodoLevel + 1, 5));
          else if (shift == kShiftMask)
            world.kelmodoLevel = static_cast<Integer>(Mod(world.kelmodoLevel + 4, 5));
        }
      } else {
        world.titleTimer = 223;
        if (shift == kShiftMask) {
          SetupSceneProc(world);
          // Set after SetupSceneProc, so nothing the setup does can replace this value.
          world.demoKind = 2;
        } else {
          world.demoKind = 1;
        }
      }
      break;
    case vk::kLetter('H'):
      // The count is raised to 3 at most: at 2 the key still works, at 3 it does nothing.
      if (world.testMode && world.jewels <= 2) {
        world.stageTimer = -1;
        world.jewels += 1;
        ShowMessageProc(world, "宝玉取得", 30);
      }
      break;
    case vk::kLetter('V'):
      KillHeroProc(world);
      break;
    case vk::kLetter('X'):
    case vk::kLetter('Z'):
      // Unlike Space, these keys neither start a game nor leave auto mode.
      if (world.gameRunning && SceneCardShowing(world)) SkipSceneCardProc(world);
      break;
    case vk::kLetter('G'):
    case vk::kLetter('K'):
    case vk::kLetter('L'):
    case vk::kLetter('O'):
    case vk::kLetter('U'):
    case vk::kLetter('W'):
      PurchaseProc(world, keyCode);
      break;
    case vk::kLetter('E'):
      world.eternalCheck = !world.eternalCheck;
      SetCheckBoxProc(world, kCheckEternal, CheckedValue(world.eternalCheck));
      ShowMessageProc(world, std::string("Eternal Check ") + TrueFalse(world.eternalCheck), 30);
      break;
    case vk::kLetter('F'):
      world.showFps = !world.showFps;
      SetCheckBoxProc(world, kCheckFps, CheckedValue(world.showFps));
      break;
    case vk::kLetter('M'):
      // The stop has to come before the switch is flipped; afterwards sound would count as off, no
      // stop would be sent and the music would play on.
      StopTrackProc(world);  // sends nothing while sound is already off
      world.soundOn = !world.soundOn;
      SetCheckBoxProc(world, kCheckSound, CheckedValue(world.soundOn));
      ShowMessageProc(world, std::string("MUSIC/SOUND ") + EnableDisable(world.soundOn), 30);
      break;
    case vk::kLetter('N'):
      world.enemySoundOn = !world.enemySoundOn;
      SetCheckBoxProc(world, kCheckEnSE, CheckedValue(world.enemySoundOn));
      ShowMessageProc(world, std::string("EN'S SOUND ") + EnableDisable(world.enemySoundOn), 30);
      break;
    default:
      if (keyCode >= vk::k0 && keyCode <= vk::k0 + 9 && world.testMode) {
        // The digit serves both as layer index and as box number, because the first ten check
        // boxes are the layer boxes in order.
        const int k = keyCode - vk::k0;
        // The weapon list has five items, so with the focus there 5 to 9 choose nothing, and no
        // digit switches a layer.
        if (WeaponListFocused(world)) {
          WeaponListKeyProc(world, keyCode);  // the list takes the digit as a choice of item
        } else {
          world.layerSwitch[k] = !world.layerSwitch[k];
          SetCheckBoxProc(world, k, CheckedValue(world.layerSwitch[k]));
        }
        ShowMessageProc(world, LayerMessage(k, world.layerSwitch[k]), 30);
      }
      break;
  }
}

void MouseDownProc(World& world, int16_t button, int16_t, float xUnits, float yUnits) {
  // The panels get the click first, and true means it was used up. A right click inside the open
  // settings panel therefore does not toggle it.
  if (PanelMouseDownProc(world, button, xUnits, yUnits)) return;
  // In play the right button steers the hero, so it opens the panel only on
  // the title and in auto mode.
  if (button == 2 && (!world.gameRunning || world.autoMode)) ToggleSettingsPanelProc(world);
}
