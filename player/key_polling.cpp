// Key polling through the platform's per-key latch.
#include "player/key_polling.h"

#include "platform/platform.h"
#include "platform/virtual_keys.h"

Boolean GetKeyProc(World& world, int16_t virtualKey) {
  // With no platform attached, every key reads as not pressed.
  if (world.platform == nullptr) return false;
  return world.platform->GetAsyncKey(virtualKey);
}

void FlushKeysProc(World& world) {
  constexpr int16_t kKeys[] = {vk::kLeft,        vk::kRight, vk::kUp,      vk::kLetter('Z'), vk::kLetter('X'),
                               vk::kLetter('S'), vk::kDown,  vk::kLButton, vk::kRButton};
  // The answers are discarded because the query itself uses up a remembered press; a key still
  // held reads as down afterwards.
  for (const int16_t key : kKeys) GetKeyProc(world, key);
}
