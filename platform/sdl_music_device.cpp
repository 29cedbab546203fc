// Music command device: MP3 tracks decoded with libmpg123 and streamed into
// the SDL2_mixer output through the mixer's music hook.
#include "platform/sdl_music_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>

#include <cstring>

#include "platform/music_command.h"
#include "platform/sdl_sound_kit.h"

namespace {

constexpr size_t kReadBytes = 4608;  // one MPEG frame of 1152 stereo 16-bit samples

// A decoder for one file with its exact length: the LAME tag's encoder delay
// and padding are dropped (gapless decoding), so the decoded samples are the
// ones that were encoded and a restart joins the last sample to the first.
mpg123_handle* OpenDecoder(const std::string& path, long& rate, int& channels, long long& frames) {
  int error = 0;
  mpg123_handle* decoder = mpg123_new(nullptr, &error);
  if (decoder == nullptr) return nullptr;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // Only 16-bit output, at the file's own rate and channels.
  mpg123_format_none(decoder);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  int encoding = 0;
  if (mpg123_open(decoder, path.c_str()) != MPG123_OK || mpg123_scan(decoder) != MPG123_OK ||
      mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK) {
    mpg123_delete(decoder);
    return nullptr;
  }
  frames = mpg123_length(decoder);
  if (frames <= 0 || rate <= 0 || channels <= 0) {
    mpg123_delete(decoder);
    return nullptr;
  }
  return decoder;
}

}  // namespace

SdlMusicDevice::~SdlMusicDevice() {
  if (mixerOpen_) Mix_HookMusic(nullptr, nullptr);  // waits for a mix in progress
  for (auto& [alias, track] : tracks_) {
    track->opening.Wait();
    if (track->decoder != nullptr) mpg123_delete(track->decoder);
  }
  tracks_.clear();
  if (stream_ != nullptr) SDL_FreeAudioStream(stream_);
  if (mixerOpen_) ReleaseMixer();
}

bool SdlMusicDevice::OpenMixer() {
  if (mixerTried_) return mixerOpen_;
  mixerTried_ = true;
  if (!AcquireMixer()) return false;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
    ReleaseMixer();
    return false;
  }
  outRate_ = rate;
  outChannels_ = channels;
  outFormat_ = format;
  outFrameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  pcm_.resize(kReadBytes);
  mixerOpen_ = true;
  Mix_HookMusic(&SdlMusicDevice::MixCallback, this);
  return true;
}

void SdlMusicDevice::MixCallback(void* self, unsigned char* stream, int len) {
  static_cast<SdlMusicDevice*>(self)->Mix(stream, len);
}

void SdlMusicDevice::SetVolume(int volume) {
  std::lock_guard lock(mutex_);
  volume_ = volume < 0 ? 0 : volume > SDL_MIX_MAXVOLUME ? SDL_MIX_MAXVOLUME : volume;
}

void SdlMusicDevice::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

void SdlMusicDevice::Mix(unsigned char* out, int len) {
  std::lock_guard lock(mutex_);
  const unsigned char silence = SDL_AUDIO_ISSIGNED(outFormat_) ? 0 : 0x80;
  if (paused_ || volume_ == 0) {
    std::memset(out, silence, static_cast<size_t>(len));
    return;
  }
  // Below full volume the pass is decoded aside and mixed in scaled.
  unsigned char* stream = out;
  if (volume_ < SDL_MIX_MAXVOLUME) {
    mixed_.resize(static_cast<size_t>(len));
    stream = mixed_.data();
  }
  int done = 0;
  while (done < len && current_ != nullptr) {
    const int got = SDL_AudioStreamGet(stream_, stream + done, len - done);
    if (got > 0) {
      done += got;
    } else if (got < 0 || !FeedDecoder()) {
      current_ = nullptr;  // the pass has ended and nothing follows
    }
  }
  if (done < len) std::memset(stream + done, silence, static_cast<size_t>(len - done));
  if (stream != out) {
    std::memset(out, silence, static_cast<size_t>(len));
    SDL_MixAudioFormat(out, stream, outFormat_, static_cast<Uint32>(len), volume_);
  }
}

// Puts the next decoded frames into the stream; false when the pass is over
// and the stream holds nothing more.
bool SdlMusicDevice::FeedDecoder() {
  if (decoderDone_) {
    if (restartQueued_) {
      // The start goes into the same stream right behind the last frame, so
      // the resampler sees one unbroken signal.
      mpg123_seek(current_->decoder, 0, SEEK_SET);
      decoded_ = 0;
      decoderDone_ = false;
      restartQueued_ = false;
      return true;
    }
    if (flushed_) return false;
    SDL_AudioStreamFlush(stream_);
    flushed_ = true;
    return SDL_AudioStreamAvailable(stream_) > 0;
  }
  size_t bytes = 0;
  const int result = mpg123_read(current_->decoder, pcm_.data(), pcm_.size(), &bytes);
  if (bytes > 0) {
    SDL_AudioStreamPut(stream_, pcm_.data(), static_cast<int>(bytes));
    decoded_ += static_cast<long long>(bytes) / (2 * current_->channels);
  }
  if (result != MPG123_OK || bytes == 0) decoderDone_ = true;
  return true;
}

void SdlMusicDevice::Start(Track& track, long fromMs) {
  if (stream_ != nullptr) SDL_FreeAudioStream(stream_);
  stream_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(track.channels), static_cast<int>(track.rate),
                               outFormat_, static_cast<Uint8>(outChannels_), outRate_);
  if (stream_ == nullptr) {
    current_ = nullptr;
    return;
  }
  const long long at = static_cast<long long>(fromMs) * track.rate / 1000;
  decoded_ = at < track.frames ? at : track.frames;
  mpg123_seek(track.decoder, static_cast<off_t>(decoded_), SEEK_SET);
  decoderDone_ = false;
  flushed_ = false;
  restartQueued_ = false;
  current_ = &track;
}

// Time until the current pass falls silent: what is left to decode and what
// waits in the stream.
double SdlMusicDevice::SecondsLeft() const {
  if (current_ == nullptr) return 0;
  const double undecoded =
      decoderDone_ ? 0.0 : static_cast<double>(current_->frames - decoded_) / static_cast<double>(current_->rate);
  const double queued =
      static_cast<double>(SDL_AudioStreamAvailable(stream_)) / (static_cast<double>(outFrameBytes_) * outRate_);
  return undecoded + queued;
}

void SdlMusicDevice::Halt() {
  current_ = nullptr;
  restartQueued_ = false;
  playing_.clear();
}

void SdlMusicDevice::SendCommand(std::string_view text, std::string* reply) {
  if (reply != nullptr) reply->clear();
  const auto command = ParseMusicCommand(text);
  if (!command) return;  // unknown commands are ignored, as every failure is
  const std::string& alias = command->alias;
  const auto found = tracks_.find(alias);
  if (command->verb == MusicVerb::Open) {
    if (found != tracks_.end()) return;  // an alias in use stays as it is
    // A file that does not load leaves the alias open but silent.
    // The decoder is opened while the frames go on; every later command on
    // the alias waits for it.
    auto track = std::make_unique<Track>();
    const std::string path = trackStore_ != nullptr ? trackStore_->Resolve(command->path) : command->path;
    if (OpenMixer()) {
      track->opening =
          BackgroundTask([t = track.get(), path] { t->decoder = OpenDecoder(path, t->rate, t->channels, t->frames); });
    }
    std::lock_guard lock(mutex_);
    tracks_[alias] = std::move(track);
    return;
  }
  if (found == tracks_.end()) return;
  Track& track = *found->second;
  track.opening.Wait();
  std::lock_guard lock(mutex_);
  const bool sounding = playing_ == alias && current_ == &track;
  switch (command->verb) {
    case MusicVerb::Open:
      return;
    case MusicVerb::Play:
      if (sounding && command->fromMs == 0 && !restartQueued_ && !flushed_ && SecondsLeft() < kRestartLeadSeconds) {
        restartQueued_ = true;  // a loop: the start follows the last sample
        return;
      }
      Halt();
      playing_ = alias;
      if (track.decoder != nullptr) Start(track, command->fromMs);
      return;
    case MusicVerb::Status:
      if (reply == nullptr) return;
      if (command->item == "length") {
        if (track.decoder != nullptr) *reply = std::to_string(track.frames * 1000 / track.rate);
        return;
      }
      if (command->item != "mode") return;
      {
        const unsigned long long now = SDL_GetTicks64();
        const bool steady = track.lastPollMs != 0 && now - track.lastPollMs <= kSteadyPollMs;
        track.lastPollMs = now;
        const bool ending = steady && !restartQueued_ && SecondsLeft() < kRestartLeadSeconds;
        *reply = sounding && !ending ? "playing" : "stopped";
      }
      return;
    case MusicVerb::Stop:
      if (playing_ == alias) Halt();
      return;
    case MusicVerb::Close:
      if (playing_ == alias) Halt();
      if (track.decoder != nullptr) mpg123_delete(track.decoder);
      tracks_.erase(found);
      return;
  }
}
