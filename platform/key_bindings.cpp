// Play-key bindings from the settings file, and the key poll over them.
#include "platform/key_bindings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/profile_strings.h"
#include "platform/virtual_keys.h"

// The order must follow PlayAction, because the same index picks the action's keys in KeyBindings.
// The defaults are SDL key names that go through ParseKeyList like a line from the settings file.
// The last column is the one virtual key the game asks for, whatever keys are bound.
const std::array<PlayActionKey, kPlayActionCount> kPlayActionKeys = {{
    {"LEFT", "Left", vk::kLeft},
    {"RIGHT", "Right", vk::kRight},
    {"JUMP", "Up,Z", vk::kUp},
    {"DROP", "Down", vk::kDown},
    {"ATTACK", "X", vk::kLetter('X')},
}};

namespace {

constexpr std::string_view kSection = "KEYS";

// Strips blanks and tabs at the ends only; names such as "Keypad 4" keep their inner blank.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<int32_t> DefaultKeys(int action) {
  std::vector<std::string> unknown;
  return ParseKeyList(kPlayActionKeys[static_cast<size_t>(action)].defaults, unknown);
}

// The action the game polls through this virtual key, or -1.
int ActionPolledAs(int16_t virtualKey) {
  for (int i = 0; i < kPlayActionCount; ++i) {
    if (kPlayActionKeys[static_cast<size_t>(i)].polledKey == virtualKey) return i;
  }
  return -1;
}

// The virtual keys whose polls only the bindings answer: the polled keys and
// Z, the second jump key, which the jump's poll of Up already covers.
bool AnsweredByBindings(int16_t virtualKey) {
  return ActionPolledAs(virtualKey) >= 0 || virtualKey == vk::kLetter('Z');
}

}  // namespace

KeyBindings KeyBindings::Defaults() {
  KeyBindings bindings;
  for (int i = 0; i < kPlayActionCount; ++i) bindings.keys[static_cast<size_t>(i)] = DefaultKeys(i);
  return bindings;
}

// Keeps the order of the list and drops empty parts and duplicates: "Left, ,A,left" gives two
// keys, Left and A. As the comma separates names, it cannot itself stand as a key name.
std::vector<int32_t> ParseKeyList(std::string_view text, std::vector<std::string>& unknown) {
  std::vector<int32_t> keys;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string name(Trim(text.substr(0, comma)));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (name.empty()) continue;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) {
      unknown.push_back(name);
    } else if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      keys.push_back(key);
    }
  }
  return keys;
}

KeyBindings ReadKeyBindings(const std::string& settingsPath, std::vector<std::string>& messages) {
  KeyBindings bindings = KeyBindings::Defaults();
  // Without a settings file there is nothing to read or to write back.
  if (settingsPath.empty()) return bindings;
  // The missing lines are added in one write, in the background.
  std::vector<ProfileEntry> missing;
  for (int i = 0; i < kPlayActionCount; ++i) {
    const PlayActionKey& line = kPlayActionKeys[static_cast<size_t>(i)];
    // A control character no line can hold marks a missing key.
    constexpr std::string_view kMissing = "\x01";
    std::string text = GetProfileString(settingsPath, kSection, line.name, kMissing);
    if (text == kMissing) {
      text = line.defaults;
      // The default text is queued for writing and also parsed below, so the action works at once
      // without waiting for the write.
      missing.push_back(ProfileEntry{std::string(kSection), std::string(line.name), text});
    }
    std::vector<std::string> unknown;
    std::vector<int32_t> keys = ParseKeyList(text, unknown);
    const std::string where = "[KEYS] " + std::string(line.name) + ": ";
    for (const std::string& name : unknown) messages.push_back(where + "unknown key name '" + name + "' ignored");
    // Reached when the text is empty or all its names are unknown. Only the bindings in memory
    // fall back to the defaults; the player's line is not rewritten.
    if (keys.empty()) {
      messages.push_back(where + "no known key, keeping " + line.defaults);
      keys = DefaultKeys(i);
    }
    bindings.keys[static_cast<size_t>(i)] = std::move(keys);
  }
  if (!missing.empty()) WriteProfileStringsInBackground(settingsPath, std::move(missing));
  return bindings;
}

KeyBindings LoadKeyBindings(const std::string& settingsPath, const char* program) {
  std::vector<std::string> messages;
  KeyBindings bindings = ReadKeyBindings(settingsPath, messages);
  for (const std::string& message : messages) std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return bindings;
}

// Latches a press under the virtual key the game polls, not the key pressed: with the defaults, Z
// sets the latch of Up. A key bound to several actions latches each of them.
void KeyPoll::Press(int32_t keyCode, int16_t virtualKey) {
  if (keyCode != 0) {
    for (int i = 0; i < kPlayActionCount; ++i) {
      const std::vector<int32_t>& keys = bindings_.keys[static_cast<size_t>(i)];
      if (std::find(keys.begin(), keys.end(), keyCode) != keys.end()) {
        latch_[Index(kPlayActionKeys[static_cast<size_t>(i)].polledKey)] = true;
      }
    }
  }
  // Keys answered by the bindings are left out, or a rebound arrow key would still trigger its old
  // action.
  if (virtualKey != 0 && !AnsweredByBindings(virtualKey)) latch_[Index(virtualKey)] = true;
}

void KeyPoll::Hold(int16_t virtualKey, bool down) {
  const size_t index = Index(virtualKey);
  // Only the change from up to down latches, so a gamepad that reports the same hold again does
  // not add presses.
  if (down && !pad_[index]) latch_[index] = true;
  pad_[index] = down;
}

// Reading clears the latch, so a press and release between two polls is seen exactly once, while a
// held key keeps answering true.
bool KeyPoll::Query(int16_t virtualKey, const std::function<bool(int32_t)>& keyDown, bool ownDown) {
  const size_t index = Index(virtualKey);
  bool down = latch_[index] || pad_[index];
  latch_[index] = false;
  // For the play keys ownDown is ignored; their state comes from the latch, the gamepad and the
  // bound keys. Z has no action of its own, so it answers from the first two alone.
  if (!AnsweredByBindings(virtualKey)) return down || ownDown;
  if (const int action = ActionPolledAs(virtualKey); action >= 0) {
    for (const int32_t key : bindings_.keys[static_cast<size_t>(action)]) down = keyDown(key) || down;
  }
  return down;
}
