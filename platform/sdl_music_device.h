// Music command device: MP3 tracks decoded with libmpg123 and streamed into
// the SDL2_mixer output. One alias plays at a time, so playing an alias stops
// whichever alias played before.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/background_task.h"
#include "platform/track_store.h"

typedef struct mpg123_handle_struct mpg123_handle;
typedef struct _SDL_AudioStream SDL_AudioStream;

class SdlMusicDevice : public MusicDevice {
 public:
  // Tracks named in open commands are found through the store, when one is given.
  explicit SdlMusicDevice(const TrackStore* tracks = nullptr) : trackStore_(tracks) {}
  SdlMusicDevice(const SdlMusicDevice&) = delete;
  SdlMusicDevice& operator=(const SdlMusicDevice&) = delete;
  ~SdlMusicDevice() override;

  void SendCommand(std::string_view command, std::string* reply) override;
  // The volume music plays at, 0..128.
  void SetVolume(int volume);
  // A paused device plays silence and holds its place in the track.
  void SetPaused(bool paused);

  // A track that is polled frame after frame (as a looping track is) reports
  // "stopped" this close to its end already, so that the player's "play from
  // 0" arrives before the end and the device runs the start on right after
  // the last sample, with no gap. A track polled now and then answers truly.
  static constexpr double kRestartLeadSeconds = 0.25;
  static constexpr unsigned kSteadyPollMs = 200;

 private:
  struct Track {
    // Opens the decoder on a thread apart (the file is scanned whole for its
    // length); the fields below it are read only after opening.Wait().
    BackgroundTask opening;
    mpg123_handle* decoder = nullptr;  // null when the file did not load
    long rate = 0;
    int channels = 0;
    long long frames = 0;               // length without the encoder's delay and padding
    unsigned long long lastPollMs = 0;  // when its mode was last asked, 0: never
  };

  static void MixCallback(void* self, unsigned char* stream, int len);
  void Mix(unsigned char* stream, int len);
  bool FeedDecoder();
  void Start(Track& track, long fromMs);
  double SecondsLeft() const;
  void Halt();
  bool OpenMixer();

  const TrackStore* trackStore_ = nullptr;
  bool mixerTried_ = false;
  bool mixerOpen_ = false;
  int outRate_ = 0, outChannels_ = 0, outFrameBytes_ = 0;
  unsigned short outFormat_ = 0;

  std::map<std::string, std::unique_ptr<Track>> tracks_;  // alias -> track

  // Shared with the mixer's thread, under mutex_.
  std::mutex mutex_;
  std::string playing_;                // alias last played, "" when none
  Track* current_ = nullptr;           // its track while it sounds
  SDL_AudioStream* stream_ = nullptr;  // decoded frames converted to the mixer's format
  long long decoded_ = 0;              // frames of the current pass fed to the stream
  bool decoderDone_ = false;           // the pass is fully decoded
  bool flushed_ = false;               // ... and the stream was told no more follows
  bool restartQueued_ = false;         // the start follows the end of this pass
  std::vector<unsigned char> pcm_;     // one decoder read
  std::vector<unsigned char> mixed_;   // one pass at full volume, when the volume is lower
  int volume_ = 128;
  bool paused_ = false;
};
