// Game controllers through SDL's game-controller interface, plugged in and out
// at any time. A pad holds down the virtual keys the keyboard's play keys
// would and sends the key-down events of the keys it stands for, so the game
// sees a keyboard.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_bindings.h"

// The mapping file read beside the settings file: gamecontrollerdb.txt.
std::string GamepadMappingFile(const std::string& settingsPath);

class SdlGamepad {
 public:
  // Starts SDL's game-controller subsystem (which takes the mappings of
  // SDL_GAMECONTROLLERCONFIG itself), adds the mappings of mappingFile when it
  // exists, and opens every controller already attached.
  SdlGamepad(KeyPoll& keys, std::function<void(int16_t virtualKey)> keyDown, const std::string& mappingFile);
  ~SdlGamepad();
  SdlGamepad(const SdlGamepad&) = delete;
  SdlGamepad& operator=(const SdlGamepad&) = delete;

  // Takes a controller event (true) or leaves any other event (false).
  bool HandleEvent(const SDL_Event& event, uint32_t nowMs);
  // Sends Esc once Back has been held for kBackHoldMs.
  void Update(uint32_t nowMs);
  size_t Count() const { return pads_.size(); }

  static constexpr uint32_t kBackHoldMs = 1000;
  // The left stick counts as pushed past half way, and as let go again below
  // a little less, so that a stick resting near the edge does not chatter.
  static constexpr int kStickPress = 16384;
  static constexpr int kStickRelease = 12000;

 private:
  enum Input {
    kPadLeft,
    kPadRight,
    kPadUp,
    kPadDown,
    kStickLeft,
    kStickRight,
    kStickUp,
    kStickDown,
    kSouth,
    kWest,
    kEast,
    kStart,
    kInputCount
  };
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, kInputCount> down{};
    bool back = false;
    uint32_t backSince = 0;
    bool backSent = false;
  };

  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  Pad* Find(SDL_JoystickID id);
  void Set(Pad& pad, Input input, bool down);
  void Stick(Pad& pad, Input negative, Input positive, int value);
  void RefreshHolds();

  KeyPoll& keys_;
  std::function<void(int16_t)> keyDown_;
  bool started_ = false;
  std::vector<Pad> pads_;
};
