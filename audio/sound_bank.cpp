// The sound bank over the platform's sound kit.
#include "audio/sound_bank.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <type_traits>

#include "assets/embedded.h"
#include "platform/platform.h"

void PlaySoundProc(World& world, Sound sound) {
  if (!world.soundOn || world.platform == nullptr) return;
  world.platform->Sound().dsPlay(world.soundHandles[static_cast<size_t>(sound)]);
}

static_assert(kSoundTable.size() == std::extent_v<decltype(World::soundHandles)>, "one handle per sound");

namespace {

// Resources are looked up without regard to case: "NIN_ed" may be stored as NIN_ED.
std::span<const uint8_t> FindSoundBytes(size_t sound) {
  std::string file(kSoundTable[sound].name);
  for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto bytes = FindEmbeddedAsset("sounds/" + file + ".wav");
  if (bytes.empty()) bytes = FindEmbeddedAsset("sounds/" + std::string(kSoundTable[sound].name) + ".wav");
  return bytes;
}

// Each sound's bytes, looked up once: every part of the loading reads them all.
std::span<const uint8_t> SoundBytes(size_t sound) {
  static const auto found = [] {
    std::array<std::span<const uint8_t>, kSoundTable.size()> all{};
    for (size_t i = 0; i < all.size(); ++i) all[i] = FindSoundBytes(i);
    return all;
  }();
  return found[sound];
}

}  // namespace

void LoadSoundBankProc(World& world) { LoadSoundBankPartProc(world, 0, 1); }

void LoadSoundBankPartProc(World& world, int part, int parts) {
  if (world.platform == nullptr || parts < 1 || part < 0 || part >= parts) return;
  SoundKit& kit = world.platform->Sound();
  if (part == 0) kit.dsInit();
  size_t total = 0;
  for (size_t i = 0; i < kSoundTable.size(); ++i) total += SoundBytes(i).size();
  size_t before = 0;
  for (size_t i = 0; i < kSoundTable.size(); ++i) {
    const auto bytes = SoundBytes(i);
    // A sound belongs to the part in whose share of all the bytes it starts,
    // so the parts cost about the same.
    const size_t share = total == 0 ? 0 : std::min(before * parts / total, static_cast<size_t>(parts - 1));
    before += bytes.size();
    if (share == static_cast<size_t>(part)) world.soundHandles[i] = kit.dsCreateRes(bytes, 1, kSoundTable[i].name);
  }
}

void FreeSoundBankProc(World& world) {
  if (world.platform == nullptr) return;
  SoundKit& kit = world.platform->Sound();
  for (Long& handle : world.soundHandles) kit.dsFree(handle);
  kit.dsQuit();
}
