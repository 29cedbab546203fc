// Controller buttons and the left stick as the keyboard's keys.
#include "platform/sdl_gamepad.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/virtual_keys.h"

namespace {

// Each input: the virtual key it holds down, and the key whose key-down event
// its press sends. The south button jumps and also acts as Space, so that it
// starts a game from the title and leaves the demo as players expect of it.
struct InputKeys {
  int16_t held;
  int16_t event;
};
// Indexed by Input, so the rows must keep the enum's order; the constructor's static_assert checks
// only their number.
constexpr InputKeys kInputKeys[] = {
    {vk::kLeft, vk::kLeft},
    {vk::kRight, vk::kRight},
    {vk::kUp, vk::kUp},
    {vk::kDown, vk::kDown},  // d-pad
    {vk::kLeft, vk::kLeft},
    {vk::kRight, vk::kRight},
    {vk::kUp, vk::kUp},
    {vk::kDown, vk::kDown},  // stick
    {vk::kUp, vk::kSpace},   // south
    {vk::kLetter('X'), vk::kLetter('X')},
    {vk::kLetter('X'), vk::kLetter('X')},  // west, east
    {vk::kSpace, vk::kSpace},              // start
};

}  // namespace

std::string GamepadMappingFile(const std::string& settingsPath) {
  // A settings path without a directory gives a bare file name, which is looked up in the working
  // directory.
  return (std::filesystem::path(settingsPath).parent_path() / "gamecontrollerdb.txt").string();
}

SdlGamepad::SdlGamepad(KeyPoll& keys, std::function<void(int16_t)> keyDown, const std::string& mappingFile)
    : keys_(keys), keyDown_(std::move(keyDown)) {
  static_assert(std::size(kInputKeys) == kInputCount);
  // The result is kept so that the destructor quits the subsystem only if this start succeeded.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) return;
  std::error_code ec;
  // The error_code overload keeps a failed file check from throwing. A missing file is passed over
  // silently, while one that SDL rejects is reported and the pads still open.
  if (!mappingFile.empty() && std::filesystem::is_regular_file(mappingFile, ec) &&
      SDL_GameControllerAddMappingsFromFile(mappingFile.c_str()) < 0) {
    std::fprintf(stderr, "zenkubo-vs-tarupon: gamepad mappings in %s not read: %s\n", mappingFile.c_str(),
                 SDL_GetError());
  }
  // The subsystem announced the controllers it knew before the file's
  // mappings were added; those the file adds are opened here.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) Open(i);
  }
}

SdlGamepad::~SdlGamepad() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  // With the list empty, RefreshHolds finds nothing pressed and lets go of every key, so keys_
  // must outlive this object.
  pads_.clear();
  RefreshHolds();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer goes into pads_, so opening or closing a pad can invalidate it.
SdlGamepad::Pad* SdlGamepad::Find(SDL_JoystickID id) {
  const auto at = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
  return at == pads_.end() ? nullptr : &*at;
}

void SdlGamepad::Open(int deviceIndex) {
  // A controller can arrive twice, from the constructor's scan and from its own added event; the
  // instance id shows it is already open.
  if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  Pad pad;
  pad.controller = controller;
  pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  pads_.push_back(pad);
}

void SdlGamepad::Close(SDL_JoystickID id) {
  Pad* pad = Find(id);
  if (pad == nullptr) return;
  SDL_GameControllerClose(pad->controller);
  pads_.erase(pads_.begin() + (pad - pads_.data()));
  // A pad unplugged with a button down may send no release, so its keys are let go here unless
  // another pad still holds them.
  RefreshHolds();
}

void SdlGamepad::Set(Pad& pad, Input input, bool down) {
  // Only changes pass, so repeated reports of one state send no second key-down.
  if (pad.down[input] == down) return;
  pad.down[input] = down;
  // Holds are updated before the event goes out, so a handler that polls the key already sees it
  // down.
  RefreshHolds();
  if (down && keyDown_) keyDown_(kInputKeys[input].event);
}

void SdlGamepad::Stick(Pad& pad, Input negative, Input positive, int value) {
  // The threshold depends on the present state: 13000 does not press a resting stick, but keeps
  // one pressed that came back from 17000, until it falls below 12000. The negative side is passed
  // negated, so both directions compare a positive reach.
  const auto pushed = [&](Input input, int reach) { return reach >= (pad.down[input] ? kStickRelease : kStickPress); };
  const bool toNegative = pushed(negative, -value);
  const bool toPositive = pushed(positive, value);
  Set(pad, negative, toNegative);
  Set(pad, positive, toPositive);
}

void SdlGamepad::RefreshHolds() {
  // Each held value in kInputKeys must be listed here, or its key would never reach Hold.
  constexpr int16_t kHeldKeys[] = {vk::kLeft, vk::kRight, vk::kUp, vk::kDown, vk::kLetter('X'), vk::kSpace};
  for (const int16_t key : kHeldKeys) {
    bool held = false;
    for (const Pad& pad : pads_) {
      // Several inputs share a key, so it is held while at least one is down: letting go of the
      // south button keeps Up held if d-pad up is still pressed.
      for (int i = 0; i < kInputCount; ++i) held = held || (pad.down[i] && kInputKeys[i].held == key);
    }
    keys_.Hold(key, held);
  }
}

bool SdlGamepad::HandleEvent(const SDL_Event& event, uint32_t nowMs) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added event, which is a device index; in the other controller events it is the
      // instance id that Find and Close take.
      Open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      if (pad == nullptr) return true;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          Set(*pad, kPadLeft, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          Set(*pad, kPadRight, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          Set(*pad, kPadUp, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          Set(*pad, kPadDown, down);
          break;
        case SDL_CONTROLLER_BUTTON_A:
          Set(*pad, kSouth, down);
          break;
        case SDL_CONTROLLER_BUTTON_X:
          Set(*pad, kWest, down);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          Set(*pad, kEast, down);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          Set(*pad, kStart, down);
          break;
        case SDL_CONTROLLER_BUTTON_BACK:
          // Only the first down starts the timer, so a repeated one cannot push the Esc further
          // off.
          if (down && !pad->back) {
            pad->backSince = nowMs;
            pad->backSent = false;
          }
          // A release before kBackHoldMs clears this, and Update then sends nothing.
          pad->back = down;
          break;
        default:
          break;
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.caxis.which);
      if (pad == nullptr) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(*pad, kStickLeft, kStickRight, event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(*pad, kStickUp, kStickDown, event.caxis.value);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

void SdlGamepad::Update(uint32_t nowMs) {
  for (Pad& pad : pads_) {
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFF00 to 0x300 is 1024 ms, past
    // the limit of 1000.
    if (pad.back && !pad.backSent && nowMs - pad.backSince >= kBackHoldMs) {
      // Set before the handler runs, so one hold sends one Esc even if the handler leads back
      // here.
      pad.backSent = true;
      // The handler may dispatch events, which may close pads: nothing here
      // is touched after it.
      if (keyDown_) keyDown_(vk::kEscape);
      // A second pad that is also due gets its turn on the next call.
      return;
    }
  }
}
