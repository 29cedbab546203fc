// Sound kit over SDL2_mixer: one mixer channel per sound, so replaying a sound
// restarts it while different sounds mix freely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_device.h"

struct Mix_Chunk;

// The mixer device shared by the sound kit and the music device. Each
// successful acquire must be paired with a release; false means no audio
// device could be opened and the caller stays silent.
bool AcquireMixer();
void ReleaseMixer();
// Holds every sound and the music where they are, or lets them go on.
void PauseMixerOutput(bool pause);

class SdlSoundKit : public SoundKit {
 public:
  SdlSoundKit() = default;
  SdlSoundKit(const SdlSoundKit&) = delete;
  SdlSoundKit& operator=(const SdlSoundKit&) = delete;
  ~SdlSoundKit() override;

  void dsInit() override;
  int32_t dsCreateRes(std::span<const uint8_t> bytes, int16_t copies, std::string_view label) override;
  void dsPlay(int32_t& handle) override;
  void dsFree(int32_t& handle) override;
  void dsQuit() override;

  // True while sounds really reach an audio device.
  bool HasDevice() const { return mixerOpen_; }
  // The volume every sound plays at, 0..128.
  void SetVolume(int volume) { volume_ = volume; }

 private:
  struct Sound {
    bool live = false;
    std::string label;
    std::vector<uint8_t> pcm;  // in the mixer's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  Sound* Find(int32_t handle);
  void ReleaseSound(Sound& sound, int channel);

  bool mixerOpen_ = false;
  int volume_ = 128;
  std::vector<Sound> sounds_;  // handle = index + 1, channel = index
};
