// Music command device over SDL2_mixer music. The mixer plays one music at a
// time, so playing an alias stops whichever alias played before.
#pragma once

#include <map>
#include <string>

#include "platform/audio_device.h"

typedef struct _Mix_Music Mix_Music;

class SdlMusicDevice : public MusicDevice {
 public:
  SdlMusicDevice() = default;
  SdlMusicDevice(const SdlMusicDevice&) = delete;
  SdlMusicDevice& operator=(const SdlMusicDevice&) = delete;
  ~SdlMusicDevice() override;

  void SendCommand(std::string_view command, std::string* reply) override;
  // The volume music plays at, 0..128.
  void SetVolume(int volume) { volume_ = volume; }

 private:
  void Stop(const std::string& alias);

  bool mixerTried_ = false;
  bool mixerOpen_ = false;
  int volume_ = 128;
  std::map<std::string, Mix_Music*> tracks_;  // alias -> loaded music (null when it failed)
  std::string playing_;                       // alias last played, "" when none
};
