// The settings panel: frame wait, sound switches, rules, weapon and the layer
// switches. Every control writes its field at once; the controls only keep
// the values they show.
#include "ui/settings_panel.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/virtual_keys.h"
#include "render/raster/primitives.h"
#include "ui/cheat_shop.h"
#include "ui/controls.h"
#include "ui/key_commands.h"

namespace {

constexpr ControlRect kFrameConfig{2040, 240, 3615, 2895};
constexpr const char* kFrameConfigCaption = "<<設定>>";

struct CheckBoxRow {
  const char* name;
  const char* caption;
  ControlRect rect;
};

// In box order: Check1(0..9), then the named boxes.
constexpr CheckBoxRow kCheckBoxes[kCheckBoxCount] = {
    {"Check1(0)", "背景表示(0)", {240, 480, 1800, 255}},
    {"Check1(1)", "プレイヤーの動作(1)", {240, 720, 2160, 255}},
    {"Check1(2)", "敵・巻物の動作(2)", {240, 960, 1800, 255}},
    {"Check1(3)", "プレイヤーの武器(3)", {240, 1200, 2160, 255}},
    {"Check1(4)", "敵との衝突(4)", {240, 1560, 1800, 255}},
    {"Check1(5)", "敵の武器(5)", {240, 1800, 1800, 255}},
    {"Check1(6)", "表示(6)", {2160, 720, 1155, 255}},
    {"Check1(7)", "表示(7)", {2160, 960, 1155, 255}},
    {"Check1(8)", "表示(8)", {2160, 1200, 1155, 255}},
    {"Check1(9)", "表示(9)", {2160, 1800, 1155, 255}},
    {"CheckFps", "FPS表示(F)", {2160, 480, 1245, 255}},
    {"CheckEternal", "永パ防止(E)", {240, 2040, 1485, 255}},
    {"Checkgamap", "鹵獲(G)", {2160, 2040, 1125, 255}},
    {"CheckSound", "音を鳴らす(M)", {240, 2280, 1485, 255}},
    {"CheckEnSE", "敵の音も(N)", {2160, 2280, 1245, 255}},
    {"CheckGorr", "ｺﾞﾙandﾋﾟｸｻ(B)", {240, 2520, 1485, 255}},
};

constexpr ControlRect kLabelLoopInt{120, 240, 1545, 180};
constexpr ControlRect kHScrollLoopInt{1680, 200, 1695, 255};
constexpr Integer kLoopIntMin = 10;
constexpr Integer kLoopIntMax = 100;
constexpr Integer kLoopIntSmallStep = 1;
constexpr Integer kLoopIntLargeStep = 10;

constexpr ControlRect kComboWeapon{2160, 1440, 1215, 300};
constexpr const char* kWeaponItems[5] = {"0:手裏剣", "1:鎌", "2:爆弾", "3:雷", "4:弓矢"};
constexpr int kWeaponItemCount = 5;

Integer& CheckValue(World& world, int box) {
  switch (box) {
    case kCheckFps:
      return world.checkFpsValue;
    case kCheckEternal:
      return world.checkEternalValue;
    case kCheckgamap:
      return world.checkgamapValue;
    case kCheckSound:
      return world.checkSoundValue;
    case kCheckEnSE:
      return world.checkEnSEValue;
    case kCheckGorr:
      return world.checkGorrValue;
    default:
      return world.check1Value[box];
  }
}

// A check box's click handler: the box's value goes into its field.
void CheckBoxClickProc(World& world, int box) {
  const bool checked = CheckValue(world, box) != 0;
  switch (box) {
    case kCheckFps:
      world.showFps = checked;
      break;
    case kCheckEternal:
      world.eternalCheck = checked;
      break;
    case kCheckgamap:
      world.riddenFrog = checked ? 0 : -1;
      break;
    case kCheckSound:
      world.soundOn = checked;
      break;  // the music plays on until it is next stopped
    case kCheckEnSE:
      world.enemySoundOn = checked;
      break;
    case kCheckGorr:
      world.companionOn = checked;
      world.companion1State = 0;
      world.companion2State = 0;
      break;
    default:
      world.layerSwitch[box] = checked;
      break;
  }
}

// The frame wait's change handler.
void LoopIntChangeProc(World& world) {
  const Integer v = world.hScrollLoopIntValue;
  world.loopInterval = v;
  world.labelLoopIntCaption = "ウェイト " + std::to_string(v) + "(FPS:" + std::to_string(IntDiv(1000, v)) + ")";
}

// The weapon list's click handler.
void WeaponListClickProc(World& world) {
  if (world.comboWeaponListIndex >= 0) world.weaponKind = world.comboWeaponListIndex;
}

// The operator picks an item: the list takes the focus and its handler runs.
void PickWeaponProc(World& world, int item) {
  world.comboWeaponFocused = true;
  world.comboWeaponDropped = false;
  world.comboWeaponListIndex = static_cast<Integer>(item);
  WeaponListClickProc(world);
}

// The operator clicks a check box: it takes the focus and flips.
void ClickCheckBoxProc(World& world, int box) {
  world.comboWeaponFocused = false;
  Integer& value = CheckValue(world, box);
  value = value != 0 ? 0 : 1;
  CheckBoxClickProc(world, box);
}

// The scroll bar hands the focus straight back to the window, so the arrow
// keys keep steering the hero.
void ScrollByOperatorProc(World& world, Integer value) {
  world.comboWeaponFocused = false;
  SetLoopIntScrollProc(world, static_cast<Integer>(std::clamp<int>(value, kLoopIntMin, kLoopIntMax)));
}

void ConfigMouseDownProc(World& world, Integer button, Single x, Single y) {
  if (world.comboWeaponDropped) {
    // With the list dropped, a click picks an item or just closes the list.
    const int item = ComboListItemAt(kComboWeapon, kWeaponItemCount, x, y);
    world.comboWeaponDropped = false;
    if (item >= 0 && button == 1) PickWeaponProc(world, item);
    return;
  }
  if (button != 1) return;
  if (ControlHit(kComboWeapon, x, y)) {
    world.comboWeaponFocused = true;
    world.comboWeaponDropped = true;
    return;
  }
  // Later boxes lie over earlier ones where they overlap.
  for (int box = kCheckBoxCount - 1; box >= 0; --box) {
    if (!ControlHit(kCheckBoxes[box].rect, x, y)) continue;
    ClickCheckBoxProc(world, box);
    return;
  }
  if (ControlHit(kHScrollLoopInt, x, y)) {
    ScrollByOperatorProc(world, HScrollClickValue(kHScrollLoopInt, kLoopIntMin, kLoopIntMax, kLoopIntSmallStep,
                                                  kLoopIntLargeStep, world.hScrollLoopIntValue, x));
  }
}

void DrawSettingsPanelProc(World& world) {
  namespace cc = control_colour;
  const ControlCanvas canvas = FrameCanvas(kFrameConfig);
  DrawFrameProc(world, canvas, kFrameConfigCaption, cc::kFace, cc::kText);
  DrawLabelProc(world, canvas, kLabelLoopInt, world.labelLoopIntCaption, cc::kText, false);
  DrawHScrollBarProc(world, canvas, kHScrollLoopInt, kLoopIntMin, kLoopIntMax, world.hScrollLoopIntValue);
  for (int box = 0; box < kCheckBoxCount; ++box) {
    DrawCheckBoxProc(world, canvas, kCheckBoxes[box].rect, kCheckBoxes[box].caption, CheckValue(world, box), cc::kText);
  }
  DrawComboBoxProc(world, canvas, kComboWeapon, kWeaponItems, world.comboWeaponListIndex,
                   world.comboWeaponFocused && !world.comboWeaponDropped);
  if (world.comboWeaponDropped) {
    DrawComboListProc(world, canvas, kComboWeapon, kWeaponItems, world.comboWeaponListIndex);
  }
}

// "Check1(7)" with base "Check1" gives 7.
bool IndexedName(std::string_view name, std::string_view base, int& index) {
  if (name.size() < base.size() + 3 || name.substr(0, base.size()) != base || name[base.size()] != '(' ||
      name.back() != ')') {
    return false;
  }
  const std::string_view digits = name.substr(base.size() + 1, name.size() - base.size() - 2);
  if (digits.size() > 5) return false;  // no control array is that long; keeps the sum in range
  index = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  return !digits.empty();
}

}  // namespace

const char* CheckBoxCaption(int box) { return kCheckBoxes[std::clamp(box, 0, kCheckBoxCount - 1)].caption; }
ControlRect CheckBoxRect(int box) { return kCheckBoxes[std::clamp(box, 0, kCheckBoxCount - 1)].rect; }
const char* CheckBoxName(int box) { return kCheckBoxes[std::clamp(box, 0, kCheckBoxCount - 1)].name; }

void LoadPanelsProc(World& world) {
  if (world.panelsLoaded) return;
  world.panelsLoaded = true;
  world.hScrollLoopIntValue = kLoopIntMin;
  world.labelLoopIntCaption = "ウェイト 100(FPS:10)";
  world.comboWeaponListIndex = -1;
  constexpr const char* kDesignPrices[7] = {"-10,000 pts.", "-1,000 x Enemys pts.", "-20,000 pts.", "-50,000 pts.",
                                            "-80,000 pts.", "-100,000 pts.",        "-10,000 pts."};
  for (int i = 0; i < 7; ++i) world.label1Caption[i] = kDesignPrices[i];
  for (Boolean& enabled : world.command1Enabled) enabled = true;
}

void SetCheckBoxProc(World& world, int box, Integer value) {
  LoadPanelsProc(world);
  if (box < 0 || box >= kCheckBoxCount) return;
  Integer& current = CheckValue(world, box);
  if (current == value) return;
  current = value;
  CheckBoxClickProc(world, box);
}

void SetLoopIntScrollProc(World& world, Integer value) {
  LoadPanelsProc(world);
  // A value outside the bar's range is refused and the bar keeps its own.
  if (value < kLoopIntMin || value > kLoopIntMax || value == world.hScrollLoopIntValue) return;
  world.hScrollLoopIntValue = value;
  LoopIntChangeProc(world);
}

void SetWeaponListIndexProc(World& world, Integer index) {
  LoadPanelsProc(world);
  if (index < -1 || index >= kWeaponItemCount || index == world.comboWeaponListIndex) return;
  world.comboWeaponListIndex = index;
  WeaponListClickProc(world);
}

void SyncPanelProc(World& world) {
  LoadPanelsProc(world);
  auto flag = [](bool on) { return static_cast<Integer>(on ? 1 : 0); };
  SetLoopIntScrollProc(world, static_cast<Integer>(std::clamp<Long>(world.loopInterval, -32768, 32767)));
  SetCheckBoxProc(world, kCheckFps, flag(world.showFps));
  SetCheckBoxProc(world, kCheckEternal, flag(world.eternalCheck));
  SetCheckBoxProc(world, kCheckgamap, flag(world.riddenFrog != -1));
  SetWeaponListIndexProc(world, world.weaponKind);
  for (int k = 0; k <= 9; ++k) SetCheckBoxProc(world, k, flag(world.layerSwitch[k]));
  SetCheckBoxProc(world, kCheckSound, flag(world.soundOn));
  SetCheckBoxProc(world, kCheckEnSE, flag(world.enemySoundOn));
  SetCheckBoxProc(world, kCheckGorr, flag(world.companionOn));
}

Boolean WeaponListFocused(const World& world) { return world.frameConfigVisible && world.comboWeaponFocused; }

void WeaponListKeyProc(World& world, int16_t keyCode) {
  const int item = keyCode - vk::k0;
  if (WeaponListFocused(world) && item >= 0 && item < kWeaponItemCount) PickWeaponProc(world, item);
}

void ToggleSettingsPanelProc(World& world) {
  SyncPanelProc(world);
  world.frameConfigVisible = !world.frameConfigVisible;
  world.comboWeaponFocused = false;
  world.comboWeaponDropped = false;
  if (world.windowMode == 2) KeyDownProc(world, vk::kReturn, kAltMask);
}

namespace {

// The frames of the shown panels, in drawing order.
int ShownCanvases(const World& world, ControlCanvas (&out)[2]) {
  int n = 0;
  if (world.frameCheatVisible) out[n++] = ShopCanvas();
  if (world.frameConfigVisible) out[n++] = FrameCanvas(kFrameConfig);
  return n;
}

// Everything the shown panels' pixels depend on: each frame paints every
// pixel inside it whatever lies beneath, and its pictures never change.
std::string PanelKey(World& world) {
  std::string key;
  key += world.frameCheatVisible ? 'S' : '-';
  key += world.frameConfigVisible ? 'C' : '-';
  key.append(reinterpret_cast<const char*>(&world.platform), sizeof world.platform);  // the text face
  if (world.frameCheatVisible) AppendShopKey(world, key);
  if (world.frameConfigVisible) {
    auto number = [&key](int v) { key += std::to_string(v) + ','; };
    key += world.labelLoopIntCaption;
    key += '\0';
    number(world.hScrollLoopIntValue);
    for (int box = 0; box < kCheckBoxCount; ++box) number(CheckValue(world, box));
    number(world.comboWeaponListIndex);
    key += world.comboWeaponFocused ? 'F' : '-';
    key += world.comboWeaponDropped ? 'D' : '-';
  }
  return key;
}

// Takes the shown frames' pixels from the surface they were drawn on, row
// by row: where frames overlap, the row's pixels are taken once.
void CapturePanels(const Surface& s, const ControlCanvas* canvases, int count, Overlay& out) {
  out.spans.clear();
  out.pixels.clear();
  int top = s.height, bottom = 0;
  for (int i = 0; i < count; ++i) {
    top = std::min(top, std::max(canvases[i].top, 0));
    bottom = std::max(bottom, std::min(canvases[i].bottom, s.height));
  }
  for (int y = top; y < bottom; ++y) {
    std::pair<int, int> cuts[2];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      const ControlCanvas& c = canvases[i];
      const int x0 = std::max(c.left, 0), x1 = std::min(c.right, s.width);
      if (y >= c.top && y < c.bottom && x1 > x0) cuts[n++] = {x0, x1};
    }
    if (n == 2 && cuts[1] < cuts[0]) std::swap(cuts[0], cuts[1]);
    for (int i = 0; i < n; ++i) {
      auto [x0, x1] = cuts[i];
      for (; i + 1 < n && cuts[i + 1].first <= x1; ++i) x1 = std::max(x1, cuts[i + 1].second);
      out.spans.push_back({y, x0, x1, static_cast<uint32_t>(out.pixels.size())});
      const uint32_t* row = s.pixels.data() + static_cast<size_t>(y) * s.width;
      out.pixels.insert(out.pixels.end(), row + x0, row + x1);
    }
  }
}

}  // namespace

void UpdatePanelsProc(World& world) {
  LoadPanelsProc(world);
  // The panels are drawn again only when something they show has changed.
  Screen& screen = world.screen;
  std::string key = PanelKey(world);
  if (key == screen.panelKey) return;
  ControlCanvas canvases[2];
  const int count = ShownCanvases(world, canvases);
  // They are drawn on a surface of their own: every frame paints each of its
  // pixels, so whatever that surface held before does not show.
  Surface& canvas = screen.panelCanvas;
  if (canvas.width != screen.back.width || canvas.height != screen.back.height) {
    canvas.Resize(screen.back.width, screen.back.height);
  }
  std::swap(screen.back, canvas);
  // The settings panel lies over the shop where both are open.
  if (world.frameCheatVisible) DrawCheatShopProc(world);
  if (world.frameConfigVisible) DrawSettingsPanelProc(world);
  std::swap(screen.back, canvas);
  CapturePanels(canvas, canvases, count, screen.panels);
  screen.panelKey = std::move(key);
}

void DrawPanelsProc(World& world) {
  UpdatePanelsProc(world);
  LayOverlay(world.screen.panels, world.screen.back);
  ForgetBackdropProc(world);
}

Boolean PanelMouseDownProc(World& world, Integer button, Single xUnits, Single yUnits) {
  LoadPanelsProc(world);
  if (world.frameConfigVisible && ControlHit(kFrameConfig, xUnits, yUnits)) {
    ConfigMouseDownProc(world, button, xUnits - kFrameConfig.left, yUnits - kFrameConfig.top);
    return true;
  }
  if (world.frameConfigVisible && world.comboWeaponDropped) {
    world.comboWeaponDropped = false;  // a click anywhere else only closes the list
    return true;
  }
  return ShopMouseDownProc(world, button, xUnits, yUnits);
}

Boolean PanelControlEventProc(World& world, std::string_view kind, std::string_view control, int value) {
  LoadPanelsProc(world);
  const bool shown = world.frameConfigVisible;
  int index = 0;
  if (IndexedName(control, "Command1", index)) {
    if (index > 10) return false;
    if (kind == "click") ShopControlClickProc(world, static_cast<Integer>(index));
    return true;
  }
  if (IndexedName(control, "Label1", index)) return index <= 6;
  if (control == "FrameCheat" || control == "Image1") return true;
  if (control == "FrameConfig" || control == "LabelLoopInt") return true;
  if (control == "HScrollLoopInt") {
    if (shown && kind == "scroll") ScrollByOperatorProc(world, static_cast<Integer>(std::clamp(value, -32768, 32767)));
    if (shown && kind == "click") world.comboWeaponFocused = false;
    return true;
  }
  if (control == "ComboWeapon") {
    if (!shown) return true;
    if (kind == "click") {
      world.comboWeaponFocused = true;
      world.comboWeaponDropped = !world.comboWeaponDropped;
    } else if (kind == "select" && value >= 0 && value < kWeaponItemCount) {
      PickWeaponProc(world, value);
    }
    return true;
  }
  for (int box = 0; box < kCheckBoxCount; ++box) {
    if (control != kCheckBoxes[box].name) continue;
    if (shown && kind == "click") ClickCheckBoxProc(world, box);
    return true;
  }
  return false;
}
