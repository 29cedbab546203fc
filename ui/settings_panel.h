// The settings panel: frame wait, sound switches, rules, weapon and the layer switches.
#pragma once

#include <string_view>

#include "base/world.h"
#include "ui/controls.h"

// Sets the panel's controls from the state.
void SyncPanelProc(World& world);
// Brings the shown panels (settings panel and cheat shop) in the screen's
// overlay up to date, for the presentation to show over the frame.
void UpdatePanelsProc(World& world);
// Draws the shown panels into the back buffer itself.
void DrawPanelsProc(World& world);
// A click on a shown panel; true when a panel took it.
Boolean PanelMouseDownProc(World& world, Integer button, Single xUnits, Single yUnits);

// Gives the controls of both panels their design values the first time either is used.
void LoadPanelsProc(World& world);

// The check boxes: Check1(0..9) are boxes 0 to 9, the named ones follow.
constexpr int kCheckFps = 10;
constexpr int kCheckEternal = 11;
constexpr int kCheckgamap = 12;
constexpr int kCheckSound = 13;
constexpr int kCheckEnSE = 14;
constexpr int kCheckGorr = 15;
constexpr int kCheckBoxCount = 16;
const char* CheckBoxCaption(int box);
const char* CheckBoxName(int box);
ControlRect CheckBoxRect(int box);

// Setting a control from code runs its handler, as a user's change would,
// whenever the value actually changes.
void SetCheckBoxProc(World& world, int box, Integer value);
void SetLoopIntScrollProc(World& world, Integer value);
void SetWeaponListIndexProc(World& world, Integer index);

// A digit typed while the weapon list has the focus picks the item it begins with.
void WeaponListKeyProc(World& world, int16_t keyCode);
// True while the weapon list holds the keyboard focus.
Boolean WeaponListFocused(const World& world);

// The right button's and the test keys' toggle: sync, move to its place, show
// or hide, and leave the zoomed window.
void ToggleSettingsPanelProc(World& world);

// A control event by control name, as a script sends it: "click", "scroll"
// VALUE or "select" INDEX. Controls of a hidden frame and disabled buttons
// take nothing. False when no control has that name.
Boolean PanelControlEventProc(World& world, std::string_view kind, std::string_view control, int value);
