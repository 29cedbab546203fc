// The sound bank over the platform's sound kit.
#include "audio/sound_bank.h"

#include <cctype>
#include <string>

#include "assets/embedded.h"
#include "platform/platform.h"

void PlaySoundProc(World& world, Sound sound) {
  if (!world.soundOn || world.platform == nullptr) return;
  world.platform->Sound().dsPlay(world.soundHandles[static_cast<size_t>(sound)]);
}

void LoadSoundBankProc(World& world) {
  if (world.platform == nullptr) return;
  SoundKit& kit = world.platform->Sound();
  kit.dsInit();
  for (size_t i = 0; i < kSoundNames.size(); ++i) {
    // Resources are looked up without regard to case: "NIN_ed" is stored as NIN_ED.
    std::string file(kSoundNames[i]);
    for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto bytes = FindEmbeddedAsset("sounds/" + file + ".wav");
    if (bytes.empty()) bytes = FindEmbeddedAsset("sounds/" + std::string(kSoundNames[i]) + ".wav");
    world.soundHandles[i] = kit.dsCreateRes(bytes, 1, kSoundNames[i]);
  }
}

void FreeSoundBankProc(World& world) {
  if (world.platform == nullptr) return;
  SoundKit& kit = world.platform->Sound();
  for (Long& handle : world.soundHandles) kit.dsFree(handle);
  kit.dsQuit();
}
