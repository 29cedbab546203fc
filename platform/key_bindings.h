// The play keys the player may rebind in the settings file's "KEYS" section,
// and the key poll that answers the game's queries through them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The five rebindable play actions, in the order of their "KEYS" lines.
enum class PlayAction { kLeft, kRight, kJump, kDrop, kAttack };
constexpr int kPlayActionCount = 5;

// One line of the "KEYS" section: its name, its default value and the
// virtual key the game polls for the action.
struct PlayActionKey {
  const char* name;
  const char* defaults;
  int16_t polledKey;
};
extern const std::array<PlayActionKey, kPlayActionCount> kPlayActionKeys;

// SDL key codes bound to each action.
struct KeyBindings {
  std::array<std::vector<int32_t>, kPlayActionCount> keys;

  // Arrows move, Up or Z jumps, Down drops, X attacks.
  static KeyBindings Defaults();
};

// The SDL key codes of a comma-separated list of SDL key names ("Left, A",
// "Keypad 4"), matched without regard to case. Names SDL does not know are
// left out and added to unknown.
std::vector<int32_t> ParseKeyList(std::string_view text, std::vector<std::string>& unknown);

// Reads the "KEYS" section of the settings file; each action missing there is
// written back with its default keys, so the player finds every line to edit.
// An action whose line names no known key keeps its defaults. Every problem
// is added to messages as one line.
KeyBindings ReadKeyBindings(const std::string& settingsPath, std::vector<std::string>& messages);

// ReadKeyBindings with its messages printed on stderr after "program: ".
KeyBindings LoadKeyBindings(const std::string& settingsPath, const char* program);

// The state behind the platform's key poll: a pressed-since-the-last-query
// latch per virtual key, the bound play keys, and the virtual keys a gamepad
// holds down. The game's polls of the play keys (the arrows, Z and X) are
// answered through the bindings only, so a key that was rebound away no
// longer acts; every other virtual key answers for itself.
class KeyPoll {
 public:
  KeyPoll() : bindings_(KeyBindings::Defaults()) {}

  void SetBindings(KeyBindings bindings) { bindings_ = std::move(bindings); }
  const KeyBindings& Bindings() const { return bindings_; }

  // A key or mouse button went down: keyCode is its SDL key code (0 for a
  // mouse button), virtualKey its virtual key (0 when it has none).
  void Press(int32_t keyCode, int16_t virtualKey);

  // The gamepad holds a virtual key down or lets it go; a new hold counts as
  // a press.
  void Hold(int16_t virtualKey, bool down);
  bool Held(int16_t virtualKey) const { return pad_[Index(virtualKey)]; }

  // Forgets every press not yet polled; what is held stays held.
  void DropPresses() { latch_.fill(false); }

  // The poll of one virtual key: down now or pressed since its last query.
  // keyDown tells whether a key code is down now; ownDown whether the virtual
  // key itself is, for the keys outside the bindings.
  bool Query(int16_t virtualKey, const std::function<bool(int32_t)>& keyDown, bool ownDown);

 private:
  static size_t Index(int16_t virtualKey) { return static_cast<size_t>(virtualKey) & 0xFF; }

  KeyBindings bindings_;
  std::array<bool, 256> latch_{};
  std::array<bool, 256> pad_{};
};
