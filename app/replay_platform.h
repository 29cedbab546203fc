// Replays: a platform wrapped around the real one that records every game
// (each answer the platform gave the game, in the order the game asked) and
// plays a recorded game back by giving the same answers again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "base/world.h"
#include "platform/platform.h"

// How a playback ended.
struct PlaybackResult {
  enum class Outcome { Running, Verified, HashDiffers, Diverged, Stopped };
  Outcome outcome = Outcome::Running;
  int64_t frame = 0;  // frames played
  std::string message;
};

class ReplayPlatform : public Platform {
 public:
  ReplayPlatform(Platform& inner, World& world);
  ~ReplayPlatform() override;

  // Records every game started from the title into folder, one file each,
  // keeping the newest kKeptReplays.
  void RecordInto(std::string folder);
  static constexpr size_t kKeptReplays = 100;
  // The file the last finished recording was written to.
  const std::string& LastRecording() const { return lastRecording_; }

  // Plays the replay once the game waits on its title. windowed: at the
  // game's speed with the window's keys Esc (stop), Space or P (pause) and F
  // (FPS read-out), then the game goes on live; otherwise the process ends
  // when the replay does, with the result in Result().
  void Play(ReplayFile replay, bool windowed);
  const PlaybackResult& Result() const { return result_; }
  // True from Play until the playback ends.
  bool Playing() const { return mode_ == Mode::Waiting || mode_ == Mode::Playing; }

  // Panel control events of the driver's scripts (kind "click", "scroll" or
  // "select"), recorded and replayed like window events.
  std::function<void(const std::string& kind, const std::string& control, int value)> controlHandler;
  void DeliverControl(const std::string& kind, const std::string& control, int value);

  int32_t TimeMs() override;
  void Sleep(int32_t ms) override { inner_.Sleep(ms); }
  void DispatchEvents() override;
  bool GetAsyncKey(int16_t virtualKey) override;
  void SetCaption(const std::string& utf8) override { inner_.SetCaption(utf8); }
  std::string Caption() const override { return inner_.Caption(); }
  void ShowWindow() override { inner_.ShowWindow(); }
  double WindowWidthUnits() const override;
  double WindowHeightUnits() const override;
  bool IsMaximized() const override;
  void Maximize() override { inner_.Maximize(); }
  void Restore() override { inner_.Restore(); }
  void ResetWindowSize() override { inner_.ResetWindowSize(); }
  void Present(const Surface& back, const Overlay* overlay, const ZoomCopy& zoom) override;
  int64_t FramesPresented() const override { return inner_.FramesPresented(); }
  int DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom, uint32_t colour,
                 TextFace face = TextFace::kPlay) override {
    return inner_.DrawGlyphs(target, utf8, left, top, right, bottom, colour, face);
  }
  int TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                  std::vector<GlyphInk>& out) override {
    return inner_.TraceGlyphs(target, utf8, left, top, right, bottom, out);
  }
  void NoteText(std::string_view utf8) override { inner_.NoteText(utf8); }
  std::string SettingsPath() const override { return settingsPath_.empty() ? inner_.SettingsPath() : settingsPath_; }
  // Points the game at another settings file (a playback's copy).
  void SetSettingsPath(std::string path) { settingsPath_ = std::move(path); }
  TrackStore& Tracks() override { return inner_.Tracks(); }
  SoundKit& Sound() override { return inner_.Sound(); }
  MusicDevice& Music() override { return *music_; }

  // The hash the replay checks: the world record without the fields that
  // name this process's own resources (sound handles, music files).
  static uint64_t ReplayHash(World& world);

  // Called by the music wrapper for each status query.
  void OnMusicReply(std::string* reply);

 private:
  enum class Mode { Live, Recording, Waiting, Playing };
  static constexpr int64_t kHashEvery = 30;

  void BeginCandidate();
  void CheckGameEnded();
  void FinishRecording();
  template <typename T, typename Live>
  T WindowQuery(uint8_t code, Live live);
  bool PlayingStep();  // at every call in Playing: true while the replay goes on
  bool Expect(uint8_t op);
  void Diverged(const std::string& what);
  void EndPlayback(PlaybackResult::Outcome outcome, const std::string& message);
  void GoLive();
  void StartPlaying();
  void PlayDispatch();
  void HoldWhilePaused();
  void DeliverEvent(uint8_t op);

  Platform& inner_;
  World& world_;
  std::unique_ptr<MusicDevice> music_;
  std::string settingsPath_;
  Mode mode_ = Mode::Live;
  int32_t liveOffset_ = 0;  // added to the inner clock after a playback
  int32_t lastTime_ = 0;
  int64_t frames_ = 0;

  // Recording.
  std::string folder_;
  bool candidate_ = false;  // inside the key-down that may start a game
  std::vector<uint8_t> stream_;
  ReplayFile recording_;
  std::string lastRecording_;

  // Playback.
  ReplayFile replay_;
  ReplayStreamReader reader_;
  bool windowed_ = false;
  bool paused_ = false;
  int waitedDispatches_ = 0;
  int16_t startMusicLoadStep_ = 0;
  bool hashWarned_ = false;
  PlaybackResult result_;
  const Surface* lastFrame_ = nullptr;
  const Overlay* lastOverlay_ = nullptr;
  ZoomCopy lastZoom_;
};

// Where the real game keeps its replays: $XDG_DATA_HOME/zenkubo-vs-tarupon/replays
// (default ~/.local/share/...); empty when neither variable is set.
std::string DefaultReplayFolder();

// A private folder for a playback: the replay's settings file and the music
// files the game extracts; removed with everything in it when destroyed.
class PlaybackFolder {
 public:
  static std::unique_ptr<PlaybackFolder> Create(const std::string& tempRoot, const std::string& settings,
                                                std::string& error);
  ~PlaybackFolder();
  const std::string& Path() const { return path_; }
  std::string SettingsPath() const { return path_ + "/zenkubo-vs-tarupon.ini"; }

 private:
  explicit PlaybackFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// Reads and checks a replay file; false with a message.
bool LoadReplayFile(const std::string& path, ReplayFile& out, std::string& error);
