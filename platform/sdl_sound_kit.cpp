// Sound kit over SDL2_mixer: one mixer channel per sound, so replaying a sound
// restarts it while different sounds mix freely.
#include "platform/sdl_sound_kit.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/riff_wave.h"

namespace {

constexpr int kMixerRate = 22050;
int mixerUsers = 0;
bool mixerWorks = false;
// After a failed open SDL's audio stays initialised: quitting it waits for its
// device watch to wake (a tenth of a second), and a later try finds it ready.
bool audioKept = false;

}  // namespace

bool AcquireMixer() {
  if (mixerUsers > 0) {
    if (mixerWorks) ++mixerUsers;
    return mixerWorks;
  }
  // Rate conversions (the sounds of other rates, the music, a device that
  // wants its own rate) use a long windowed-sinc filter, not SDL's short
  // default, whose images of the highs ring above the band.
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, "medium", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // The music and nearly every sound are 22050 Hz: the mixer runs at their
  // rate, so they play unconverted and the sound server brings the mix to the
  // device. 512 frames keep a sound's start within 23 ms of its call.
  if (Mix_OpenAudio(kMixerRate, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
    if (audioKept) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioKept = true;
    return false;
  }
  // The open mixer's own hold on SDL's audio is enough now.
  if (audioKept) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioKept = false;
  mixerWorks = true;
  mixerUsers = 1;
  return true;
}

void ReleaseMixer() {
  if (mixerUsers == 0) return;
  if (--mixerUsers == 0) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerWorks = false;
  }
}

void PauseMixerOutput(bool pause) {
  if (!mixerWorks) return;
  if (pause) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

SdlSoundKit::~SdlSoundKit() { dsQuit(); }

void SdlSoundKit::dsInit() {
  if (!mixerOpen_) mixerOpen_ = AcquireMixer();
}

int32_t SdlSoundKit::dsCreateRes(std::span<const uint8_t> bytes, int16_t /*copies*/, std::string_view label) {
  // One voice per sound whatever the copy count: a replay restarts it.
  const auto wave = ParseRiffWave(bytes);
  if (!wave) return 0;
  Sound sound;
  sound.live = true;
  sound.label = label;
  if (mixerOpen_) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return 0;
    const SDL_AudioFormat source = wave->format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioStream* convert =
        SDL_NewAudioStream(source, static_cast<Uint8>(wave->format.channels), static_cast<int>(wave->format.sampleRate),
                           format, static_cast<Uint8>(channels), rate);
    if (convert == nullptr) return 0;
    const bool converted =
        SDL_AudioStreamPut(convert, wave->samples.data(), static_cast<int>(wave->samples.size())) == 0 &&
        SDL_AudioStreamFlush(convert) == 0;
    sound.pcm.resize(converted ? static_cast<size_t>(SDL_AudioStreamAvailable(convert)) : 0);
    const int got = converted && !sound.pcm.empty()
                        ? SDL_AudioStreamGet(convert, sound.pcm.data(), static_cast<int>(sound.pcm.size()))
                        : 0;
    SDL_FreeAudioStream(convert);
    if (!converted || got < 0) return 0;
    sound.pcm.resize(static_cast<size_t>(got));
    // The chunk borrows the buffer; the vector keeps it alive until dsFree.
    sound.chunk = Mix_QuickLoad_RAW(sound.pcm.data(), static_cast<Uint32>(sound.pcm.size()));
    if (sound.chunk == nullptr) return 0;
    Mix_VolumeChunk(sound.chunk, MIX_MAX_VOLUME);
  }
  sounds_.push_back(std::move(sound));
  const int count = static_cast<int>(sounds_.size());
  if (mixerOpen_ && Mix_AllocateChannels(-1) < count) Mix_AllocateChannels(count);
  return count;
}

SdlSoundKit::Sound* SdlSoundKit::Find(int32_t handle) {
  if (handle <= 0 || static_cast<size_t>(handle) > sounds_.size()) return nullptr;
  Sound& sound = sounds_[static_cast<size_t>(handle) - 1];
  return sound.live ? &sound : nullptr;
}

void SdlSoundKit::dsPlay(int32_t& handle) {
  Sound* sound = Find(handle);
  if (sound == nullptr || sound->chunk == nullptr) return;
  const int channel = handle - 1;
  Mix_Volume(channel, volume_);
  Mix_PlayChannel(channel, sound->chunk, 0);  // halts and restarts a playing channel
}

void SdlSoundKit::ReleaseSound(Sound& sound, int channel) {
  if (sound.chunk != nullptr) {
    Mix_HaltChannel(channel);
    Mix_FreeChunk(sound.chunk);
    sound.chunk = nullptr;
  }
  sound.pcm.clear();
  sound.pcm.shrink_to_fit();
  sound.live = false;
}

void SdlSoundKit::dsFree(int32_t& handle) {
  if (Sound* sound = Find(handle)) ReleaseSound(*sound, handle - 1);
  handle = 0;
}

void SdlSoundKit::dsQuit() {
  for (size_t i = 0; i < sounds_.size(); ++i)
    if (sounds_[i].live) ReleaseSound(sounds_[i], static_cast<int>(i));
  sounds_.clear();
  if (mixerOpen_) ReleaseMixer();
  mixerOpen_ = false;
}
