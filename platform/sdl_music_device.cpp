// Music command device over SDL2_mixer music.
#include "platform/sdl_music_device.h"

#include <SDL_mixer.h>

#include "platform/music_command.h"
#include "platform/sdl_sound_kit.h"

SdlMusicDevice::~SdlMusicDevice() {
  if (mixerOpen_) Mix_HaltMusic();
  for (auto& [alias, music] : tracks_)
    if (music != nullptr) Mix_FreeMusic(music);
  tracks_.clear();
  if (mixerOpen_) ReleaseMixer();
}

void SdlMusicDevice::Stop(const std::string& alias) {
  if (playing_ != alias) return;
  if (mixerOpen_) Mix_HaltMusic();
  playing_.clear();
}

void SdlMusicDevice::SendCommand(std::string_view text, std::string* reply) {
  if (reply != nullptr) reply->clear();
  const auto command = ParseMusicCommand(text);
  if (!command) return;  // unknown commands are ignored, as every failure is
  const std::string& alias = command->alias;
  const auto track = tracks_.find(alias);
  switch (command->verb) {
    case MusicVerb::Open: {
      if (track != tracks_.end()) return;  // an alias in use stays as it is
      if (!mixerTried_) {
        mixerTried_ = true;
        mixerOpen_ = AcquireMixer();
        if (mixerOpen_) Mix_Init(MIX_INIT_MP3);
      }
      // A file that does not load leaves the alias open but silent.
      tracks_[alias] = mixerOpen_ ? Mix_LoadMUS(command->path.c_str()) : nullptr;
      return;
    }
    case MusicVerb::Play:
      if (track == tracks_.end()) return;
      if (!playing_.empty() && mixerOpen_) Mix_HaltMusic();
      playing_ = alias;
      if (track->second != nullptr) {
        Mix_VolumeMusic(volume_);
        Mix_PlayMusic(track->second, 0);
      }
      return;
    case MusicVerb::Status:
      if (track == tracks_.end() || reply == nullptr || command->item != "mode") return;
      *reply = playing_ == alias && mixerOpen_ && Mix_PlayingMusic() ? "playing" : "stopped";
      return;
    case MusicVerb::Stop:
      if (track != tracks_.end()) Stop(alias);
      return;
    case MusicVerb::Close:
      if (track == tracks_.end()) return;
      Stop(alias);
      if (track->second != nullptr) Mix_FreeMusic(track->second);
      tracks_.erase(track);
      return;
  }
}
