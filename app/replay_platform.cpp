// Recording and playing back games through a platform wrapped around the
// real one. The stream holds, in call order, every answer the game got:
// clock readings, key polls, window sizes, music status replies, and the
// events each dispatch delivered; presents mark frames and carry world hashes.
#include "app/replay_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/numeric.h"
#include "base/version.h"
#include "core/world_json.h"
#include "platform/profile_strings.h"
#include "platform/virtual_keys.h"

namespace fs = std::filesystem;
namespace op = replay_op;

namespace {

// Forwards music commands and hands each status reply to the replay, which
// records it or replaces it with the recorded one.
class ReplayMusic : public MusicDevice {
 public:
  ReplayMusic(ReplayPlatform& replay, Platform& inner) : replay_(replay), inner_(inner) {}
  void SendCommand(std::string_view command, std::string* reply) override {
    std::string live;
    // The command goes to the real device in every mode, so music is heard during playback too. A
    // reply is requested from it only if the game wants one.
    inner_.Music().SendCommand(command, reply != nullptr ? &live : nullptr);
    if (reply == nullptr) return;
    *reply = std::move(live);
    // While a replay plays this overwrites the live reply with the recorded one; otherwise the
    // live reply stands.
    replay_.OnMusicReply(reply);
  }

 private:
  ReplayPlatform& replay_;
  Platform& inner_;
};

std::string LocalTime(const char* format) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

// Scores are held in units of 100, so 123 is shown as "12300". Zero is a case of its own, or it
// would read "000".
std::string ShownScore(int32_t score) { return score == 0 ? "0" : std::to_string(score) + "00"; }

bool ReadSmallFile(const std::string& path, std::string& out, uint64_t limit) {
  struct stat st {};
  // The type and size are tested before opening, so a folder, a pipe or an oversized file is
  // refused without being read.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > limit) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

}  // namespace

// Puts itself between the real platform and the game: the inner platform calls these handlers, and
// they pass an event to the game's own Handlers() or hold it back, depending on the mode. They
// capture this, so the inner platform must not deliver events once this object is gone.
ReplayPlatform::ReplayPlatform(Platform& inner, World& world)
    : inner_(inner), world_(world), music_(std::make_unique<ReplayMusic>(*this, inner)) {
  EventHandlers& h = inner_.Handlers();
  h.keyDown = [this](int16_t key, int16_t shift) {
    if (mode_ == Mode::Waiting || mode_ == Mode::Playing) {
      // With a replay loaded, the player's keys do not reach the game, as they would change its
      // course. In a window a few of them steer the playback instead.
      if (!windowed_) return;
      if (key == vk::kEscape) {
        // Playback must end before the key is passed on, so that whatever the game asks while
        // handling Escape is answered live and not from the stream.
        EndPlayback(PlaybackResult::Outcome::Stopped, "stopped");
        if (Handlers().keyDown) Handlers().keyDown(key, shift);  // gives the game up
      } else if (key == vk::kSpace || key == vk::kLetter('P')) {
        // Takes effect at the next dispatch during playback, when HoldWhilePaused sees it.
        paused_ = !paused_;
      } else if (key == vk::kLetter('F')) {
        world_.showFps = !world_.showFps;
      }
      return;
    }
    // The start key could begin a game, so the world is captured before the game sees it.
    // BeginCandidate also switches to Recording, which makes this key the first record of the
    // stream.
    if (mode_ == Mode::Live && !folder_.empty() && !world_.gameRunning && key == vk::kSpace) BeginCandidate();
    if (mode_ == Mode::Recording) {
      ReplayStreamWriter w(stream_);
      w.Op(op::kEventKey);
      w.Unsigned(static_cast<uint16_t>(key));
      w.Unsigned(static_cast<uint16_t>(shift));
    }
    if (Handlers().keyDown) Handlers().keyDown(key, shift);
    // Once the handler has returned it is known whether the key started a game. If it did not, or
    // the demo runs, the recording is dropped.
    if (candidate_) {
      candidate_ = false;
      // Only a game the player plays is kept; the attract demo is not.
      if (!world_.gameRunning || world_.autoMode) {
        mode_ = Mode::Live;
        stream_.clear();
      }
    }
  };
  h.mouseDown = [this](int16_t button, int16_t shift, float x, float y) {
    if (mode_ == Mode::Waiting || mode_ == Mode::Playing) return;
    if (mode_ == Mode::Recording) {
      ReplayStreamWriter w(stream_);
      w.Op(op::kEventMouse);
      w.Unsigned(static_cast<uint16_t>(button));
      // The casts keep negative values short: -1 is written as 65535 and turns back into -1 when
      // DeliverEvent narrows it to int16_t.
      w.Unsigned(static_cast<uint16_t>(shift));
      w.Fixed(&x, sizeof x);
      w.Fixed(&y, sizeof y);
    }
    if (Handlers().mouseDown) Handlers().mouseDown(button, shift, x, y);
  };
  h.resize = [this]() {
    if (mode_ == Mode::Waiting || mode_ == Mode::Playing) return;
    if (mode_ == Mode::Recording) stream_.push_back(op::kEventResize);
    if (Handlers().resize) Handlers().resize();
  };
  h.close = [this]() {
    if (mode_ == Mode::Waiting || mode_ == Mode::Playing) {
      if (!windowed_) return;
      // The mode is Live after this, so the close is not recorded but still reaches the game
      // below.
      EndPlayback(PlaybackResult::Outcome::Stopped, "window closed");
    }
    if (mode_ == Mode::Recording) stream_.push_back(op::kEventClose);
    if (Handlers().close) Handlers().close();
  };
}

ReplayPlatform::~ReplayPlatform() = default;

// A folder name that is not empty turns recording on; the start key handler checks for it.
void ReplayPlatform::RecordInto(std::string folder) { folder_ = std::move(folder); }

void ReplayPlatform::Play(ReplayFile replay, bool windowed) {
  // The snapshot is unpacked into a spare world just to learn how far the music had loaded. The
  // real world stays untouched until StartPlaying. This must come before the replay is moved into
  // replay_.
  auto probe = std::make_unique<World>();
  WorldFromBytes(*probe, replay.snapshot.data(), replay.snapshot.size());
  startMusicLoadStep_ = probe->musicLoadStep;
  replay_ = std::move(replay);
  windowed_ = windowed;
  mode_ = Mode::Waiting;
  waitedDispatches_ = 0;
  result_ = PlaybackResult{};
}

// Live panel input is ignored while a replay is loaded. Recorded panel input takes another way,
// from DeliverEvent straight to controlHandler.
void ReplayPlatform::DeliverControl(const std::string& kind, const std::string& control, int value) {
  if (mode_ == Mode::Waiting || mode_ == Mode::Playing) return;
  if (mode_ == Mode::Recording) {
    ReplayStreamWriter w(stream_);
    w.Op(op::kEventControl);
    w.Text(kind);
    w.Text(control);
    w.Signed(value);
  }
  if (controlHandler) controlHandler(kind, control, value);
}

// Hashes the world without its sound handles and track paths, so these may differ between the
// recording and the playback. Both are set aside, blanked and put back, so the world is the same
// afterwards. The array sizes 39 and 14 must match the World fields, or the copies would run past
// them.
uint64_t ReplayPlatform::ReplayHash(World& world) {
  std::array<Long, 39> handles;
  std::copy(std::begin(world.soundHandles), std::end(world.soundHandles), handles.begin());
  std::array<String, 14> paths;
  std::move(std::begin(world.trackPaths), std::end(world.trackPaths), paths.begin());
  std::fill(std::begin(world.soundHandles), std::end(world.soundHandles), 0);
  // A string that was moved from has no guaranteed content, so it is cleared to give the same hash
  // each time.
  for (String& p : world.trackPaths) p.clear();
  const uint64_t hash = WorldHash(world);
  std::copy(handles.begin(), handles.end(), std::begin(world.soundHandles));
  std::move(paths.begin(), paths.end(), std::begin(world.trackPaths));
  return hash;
}

// --- Recording ---------------------------------------------------------------

void ReplayPlatform::BeginCandidate() {
  recording_ = ReplayFile{};
  FinishProfileWrites();  // the settings as every write so far left them
  // Settings that cannot be read, or that exceed the size the decoder accepts, are recorded as
  // empty.
  if (!ReadSmallFile(SettingsPath(), recording_.settings, 16u << 20)) recording_.settings.clear();
  WorldBytes(world_, recording_.snapshot);
  recording_.randomState = world_.random.State();
  recording_.started = LocalTime("%Y-%m-%d %H:%M:%S");
  stream_.clear();
  stream_.reserve(1 << 20);
  // Clock readings are stored as differences, so the first one counts from 0. StartPlaying begins
  // from the same 0.
  lastTime_ = 0;
  frames_ = 0;
  candidate_ = true;
  mode_ = Mode::Recording;
}

// A recorded game ends at the first call after it stopped running.
void ReplayPlatform::CheckGameEnded() {
  // The candidate test matters while the start key is being handled: the game is not running yet,
  // and without it the first platform call would end the recording at once.
  if (mode_ == Mode::Recording && !candidate_ && !world_.gameRunning) FinishRecording();
}

void ReplayPlatform::FinishRecording() {
  // Leaving Recording first keeps platform calls made from here on out of the stream.
  mode_ = Mode::Live;
  ReplayStreamWriter w(stream_);
  w.Op(op::kEnd);
  // Taken at the first call after the game stopped. Playback meets the end record at that same
  // call, so PlayingStep compares worlds at the same moment.
  const uint64_t hash = ReplayHash(world_);
  w.Fixed(&hash, sizeof hash);
  recording_.gameVersion = kVersionText;
  recording_.recordLayout = RecordLayoutFingerprint();
  recording_.scene = world_.sceneNo;
  recording_.score = world_.score;
  recording_.frames = frames_;
  recording_.stream = std::move(stream_);
  stream_ = {};
  const std::string text = EncodeReplay(recording_);
  recording_ = ReplayFile{};

  std::error_code ec;
  fs::create_directories(folder_, ec);
  char scene[16];
  std::snprintf(scene, sizeof scene, "%02d", static_cast<int>(world_.sceneNo));
  // Scene 3 with a score of 123 gives a name ending in "_scene03_score12300". The leading time
  // makes sorting by name the same as sorting by age.
  const std::string stem =
      folder_ + "/" + LocalTime("%Y-%m-%d_%H-%M-%S") + "_scene" + scene + "_score" + ShownScore(world_.score);
  std::string path = stem + ".zkr";
  // A name already taken gets "-2", then "-3", and so on up to "-99".
  for (int n = 2; fs::exists(path, ec) && n < 100; ++n) path = stem + "-" + std::to_string(n) + ".zkr";
  // The text is written under a temporary name in the same folder and then renamed, so a
  // half-written file never carries the .zkr name. The process number keeps two running games
  // apart.
  const std::string temp = path + ".part" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out write errors, such as a full disk, that would otherwise
    // stay hidden in the buffer.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      std::fprintf(stderr, "zenkubo-vs-tarupon: cannot write replay %s\n", path.c_str());
      return;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    std::fprintf(stderr, "zenkubo-vs-tarupon: cannot write replay %s\n", path.c_str());
    return;
  }
  lastRecording_ = path;
  // Keep the newest replays; their names begin with the date and time.
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.path().extension() == ".zkr" && entry.is_regular_file(ec)) kept.push_back(entry.path().string());
  }
  std::sort(kept.begin(), kept.end());
  // Adding on the left avoids an unsigned subtraction that would wrap when there are fewer files
  // than the limit. With 5 files and a limit of 3, the first two are removed.
  for (size_t i = 0; i + kKeptReplays < kept.size(); ++i) fs::remove(kept[i], ec);
}

// --- Playback ----------------------------------------------------------------

void ReplayPlatform::StartPlaying() {
  // The handles and paths now in the world belong to this run, while the snapshot brings those of
  // the recorded one. They are set aside and restored so that sound keeps working.
  std::array<Long, 39> handles;
  std::copy(std::begin(world_.soundHandles), std::end(world_.soundHandles), handles.begin());
  std::array<String, 14> paths;
  std::move(std::begin(world_.trackPaths), std::end(world_.trackPaths), paths.begin());
  WorldFromBytes(world_, replay_.snapshot.data(), replay_.snapshot.size());
  std::copy(handles.begin(), handles.end(), std::begin(world_.soundHandles));
  std::move(paths.begin(), paths.end(), std::begin(world_.trackPaths));
  // The generator is set after the snapshot is restored, so that the recorded state is the one
  // that stays.
  world_.random.SetState(replay_.randomState);
  // The reader keeps a pointer to this stream, so replay_ must not be replaced while it plays.
  reader_ = ReplayStreamReader(&replay_.stream);
  lastTime_ = 0;
  frames_ = 0;
  mode_ = Mode::Playing;
}

void ReplayPlatform::EndPlayback(PlaybackResult::Outcome outcome, const std::string& message) {
  result_.outcome = outcome;
  result_.frame = frames_;
  result_.message = message;
  // Without a window the outcome becomes the exit status: 0 for a verified replay and 3 for any
  // other end.
  if (!windowed_) EndProcess(outcome == PlaybackResult::Outcome::Verified ? 0 : 3);
  if (outcome != PlaybackResult::Outcome::Verified && outcome != PlaybackResult::Outcome::Stopped) {
    std::fprintf(stderr, "zenkubo-vs-tarupon: replay stopped at frame %lld: %s\n", static_cast<long long>(frames_),
                 message.c_str());
  }
  // In a window the game goes on from the world the replay left, now with live answers.
  GoLive();
}

void ReplayPlatform::GoLive() {
  // Keeps the game's clock from jumping when real time takes over. If the last replayed reading
  // was 5000 and the real clock shows 90000, the offset is -85000, and a reading at 90020 gives
  // 5020.
  if (mode_ == Mode::Playing) liveOffset_ = ElapsedMs(lastTime_, inner_.TimeMs());
  mode_ = Mode::Live;
  paused_ = false;
}

void ReplayPlatform::Diverged(const std::string& what) {
  EndPlayback(PlaybackResult::Outcome::Diverged, "the game asked for " + what +
                                                     " where the replay holds something else (at byte " +
                                                     std::to_string(reader_.position()) + ")");
}

// Called before an answer is taken from the stream. True means a record is waiting; false means
// there is no playback or it has just ended, and the caller goes on with a live answer.
bool ReplayPlatform::PlayingStep() {
  if (mode_ != Mode::Playing) return false;
  if (reader_.PeekOp() == op::kEnd) {
    reader_.Op();
    uint64_t recorded = 0;
    reader_.Fixed(&recorded, sizeof recorded);
    // The recorded hash covers the whole game, so a match here shows that it ended in the same
    // world, apart from the fields ReplayHash leaves out.
    if (reader_.failed() || recorded != ReplayHash(world_)) {
      EndPlayback(PlaybackResult::Outcome::HashDiffers, "the world at the end differs from the recording");
    } else {
      EndPlayback(PlaybackResult::Outcome::Verified, "verified");
    }
    return false;
  }
  if (reader_.AtEnd() || reader_.failed()) {
    Diverged("more than the replay holds");
    return false;
  }
  return true;
}

bool ReplayPlatform::Expect(uint8_t wanted) {
  // Looking before reading leaves the cursor on the unexpected record, so the position in the
  // message points at it. After a match the caller still has to read the operands.
  if (reader_.PeekOp() == wanted) {
    reader_.Op();
    return true;
  }
  static constexpr const char* kNames[] = {"a clock reading", "a key poll", "the window size",
                                           "a music status",  "a present",  "an event dispatch"};
  const char* name = wanted == op::kTime                                                         ? kNames[0]
                     : wanted == op::kReply                                                      ? kNames[3]
                     : wanted == op::kPresent                                                    ? kNames[4]
                     : wanted == op::kWidth || wanted == op::kHeight || wanted == op::kMaximized ? kNames[2]
                                                                                                 : kNames[5];
  Diverged(name);
  return false;
}

void ReplayPlatform::OnMusicReply(std::string* reply) {
  if (mode_ == Mode::Recording) {
    CheckGameEnded();
    // CheckGameEnded may just have finished the recording, and its stream must not be written to
    // any more.
    if (mode_ != Mode::Recording) return;
    ReplayStreamWriter w(stream_);
    w.Op(op::kReply);
    w.Text(*reply);
  } else if (PlayingStep() && Expect(op::kReply)) {
    *reply = reader_.Text();
  }
}

// The caller has already read the operation byte. All operands are read before the handler runs,
// because the handler may make platform calls whose recorded answers come next in the stream. They
// are read even without a handler, to keep the cursor in step.
void ReplayPlatform::DeliverEvent(uint8_t event) {
  switch (event) {
    case op::kEventKey: {
      const auto key = static_cast<int16_t>(reader_.Unsigned());
      const auto shift = static_cast<int16_t>(reader_.Unsigned());
      if (!reader_.failed() && Handlers().keyDown) Handlers().keyDown(key, shift);
      break;
    }
    case op::kEventMouse: {
      const auto button = static_cast<int16_t>(reader_.Unsigned());
      const auto shift = static_cast<int16_t>(reader_.Unsigned());
      float x = 0, y = 0;
      reader_.Fixed(&x, sizeof x);
      reader_.Fixed(&y, sizeof y);
      if (!reader_.failed() && Handlers().mouseDown) Handlers().mouseDown(button, shift, x, y);
      break;
    }
    case op::kEventResize:
      if (Handlers().resize) Handlers().resize();
      break;
    case op::kEventClose:
      if (Handlers().close) Handlers().close();
      break;
    case op::kEventControl: {
      const std::string kind = reader_.Text();
      const std::string control = reader_.Text();
      const auto value = static_cast<int>(reader_.Signed());
      if (!reader_.failed() && controlHandler) controlHandler(kind, control, value);
      break;
    }
    default:
      break;
  }
}

void ReplayPlatform::HoldWhilePaused() {
  // Uses the inner platform directly, so nothing is taken from the stream during a pause. Its
  // events must still be dispatched, as they bring the key that resumes or stops. Stopping changes
  // the mode, which also ends the loop.
  while (paused_ && mode_ == Mode::Playing) {
    inner_.DispatchEvents();
    // Draws the last frame again from the pointers Present kept, so that surface and overlay must
    // still exist.
    if (lastFrame_ != nullptr) inner_.Present(*lastFrame_, lastOverlay_, lastZoom_);
    inner_.Sleep(20);
  }
}

void ReplayPlatform::PlayDispatch() {
  for (;;) {
    // Checked again in every round, since the handler of the previous event may have ended the
    // playback.
    if (!PlayingStep()) return;
    const int event = reader_.PeekOp();
    if (event == op::kDispatchEnd) {
      reader_.Op();
      return;
    }
    if (event != op::kEventKey && event != op::kEventMouse && event != op::kEventResize && event != op::kEventClose &&
        event != op::kEventControl) {
      Diverged("an event dispatch");
      return;
    }
    reader_.Op();
    DeliverEvent(static_cast<uint8_t>(event));
    if (reader_.failed()) {
      Diverged("an event");
      return;
    }
  }
}

// --- The platform calls --------------------------------------------------------

int32_t ReplayPlatform::TimeMs() {
  // If the stream cannot answer, playback has ended and control falls through to the live clock,
  // whose offset was set by GoLive.
  if (mode_ == Mode::Playing && PlayingStep() && Expect(op::kTime)) {
    lastTime_ = LaterMs(lastTime_, static_cast<int32_t>(reader_.Signed()));
    return lastTime_;
  }
  // Comes before the reading, so the call that finds the game over is not itself recorded.
  CheckGameEnded();
  const int32_t now = LaterMs(inner_.TimeMs(), liveOffset_);
  if (mode_ == Mode::Recording) {
    ReplayStreamWriter(stream_).Op(op::kTime);
    // Stores the difference from the previous reading. A step of 16 ms becomes 32 in zigzag form
    // and takes a single byte.
    ReplayStreamWriter(stream_).Signed(ElapsedMs(now, lastTime_));
    lastTime_ = now;
  }
  return now;
}

void ReplayPlatform::DispatchEvents() {
  if (mode_ == Mode::Waiting) {
    inner_.DispatchEvents();
    // Start once the game waits on its title with its music loaded as far as
    // it was when the recorded game started.
    if (mode_ == Mode::Waiting && !world_.gameRunning &&
        (world_.musicLoadStep >= startMusicLoadStep_ || !world_.soundOn || ++waitedDispatches_ > 600)) {
      StartPlaying();
      // Recording begins inside a dispatch, at the start key, so the stream opens with that event
      // and not with a new dispatch. The rest of that dispatch is played at once.
      PlayDispatch();
    }
    return;
  }
  if (mode_ == Mode::Playing) {
    inner_.DispatchEvents();
    HoldWhilePaused();
    // The player may have stopped the replay during the dispatch or the pause, in which case there
    // is nothing left to play.
    if (mode_ == Mode::Playing) PlayDispatch();
    return;
  }
  CheckGameEnded();
  inner_.DispatchEvents();
  // Also closes the dispatch in which a recording began, which is where the PlayDispatch call
  // after StartPlaying stops.
  if (mode_ == Mode::Recording) stream_.push_back(op::kDispatchEnd);
}

bool ReplayPlatform::GetAsyncKey(int16_t virtualKey) {
  if (mode_ == Mode::Playing && PlayingStep()) {
    // Expect is not used here because either of two codes is a valid answer. The recorded key must
    // match as well, or the game is polling in another order than it did.
    const int answer = reader_.PeekOp();
    if (answer != op::kKeyDown && answer != op::kKeyUp) {
      Diverged("a key poll");
    } else {
      reader_.Op();
      if (reader_.Unsigned() == static_cast<uint16_t>(virtualKey)) return answer == op::kKeyDown;
      Diverged("a poll of another key");
    }
  }
  CheckGameEnded();
  const bool down = inner_.GetAsyncKey(virtualKey);
  if (mode_ == Mode::Recording) {
    ReplayStreamWriter w(stream_);
    w.Op(down ? op::kKeyDown : op::kKeyUp);
    w.Unsigned(static_cast<uint16_t>(virtualKey));
  }
  return down;
}

// Shared by the three window queries. The size of T must agree with the operand size that
// StreamIsWellFormed expects for the code: 8 bytes for width and height, 1 for the maximized flag.
template <typename T, typename Live>
T ReplayPlatform::WindowQuery(uint8_t code, Live live) {
  if (mode_ == Mode::Playing && PlayingStep() && Expect(code)) {
    T value{};
    reader_.Fixed(&value, sizeof value);
    return value;
  }
  CheckGameEnded();
  const T value = live();
  if (mode_ == Mode::Recording) {
    ReplayStreamWriter w(stream_);
    w.Op(code);
    w.Fixed(&value, sizeof value);
  }
  return value;
}

double ReplayPlatform::WindowWidthUnits() const {
  // The query is const for the game, yet it advances the reader or adds to the stream, so
  // constness is cast away. The object itself must therefore not be declared const.
  return const_cast<ReplayPlatform&>(*this).WindowQuery<double>(op::kWidth,
                                                                [this] { return inner_.WindowWidthUnits(); });
}

double ReplayPlatform::WindowHeightUnits() const {
  return const_cast<ReplayPlatform&>(*this).WindowQuery<double>(op::kHeight,
                                                                [this] { return inner_.WindowHeightUnits(); });
}

bool ReplayPlatform::IsMaximized() const {
  return const_cast<ReplayPlatform&>(*this).WindowQuery<uint8_t>(
             op::kMaximized, [this] { return static_cast<uint8_t>(inner_.IsMaximized() ? 1 : 0); }) != 0;
}

void ReplayPlatform::Present(const Surface& back, const Overlay* overlay, const ZoomCopy& zoom) {
  // Kept for HoldWhilePaused, which shows this frame again. Both pointers still belong to the
  // caller.
  lastFrame_ = &back;
  lastOverlay_ = overlay;
  lastZoom_ = zoom;
  if (mode_ == Mode::Playing && PlayingStep() && Expect(op::kPresent)) {
    inner_.Present(back, overlay, zoom);
    ++frames_;
    // The hash is optional after a present. Playback looks for the record and does not count
    // frames, so it does not depend on kHashEvery.
    if (reader_.PeekOp() == op::kHash) {
      reader_.Op();
      uint64_t recorded = 0;
      reader_.Fixed(&recorded, sizeof recorded);
      if (recorded != ReplayHash(world_)) {
        const std::string message = "the world differs from the recording at frame " + std::to_string(frames_);
        // Without a window a difference ends the run, since checking is its purpose. In a window
        // it is reported once and the replay plays on.
        if (!windowed_) {
          EndPlayback(PlaybackResult::Outcome::HashDiffers, message);
        } else if (!hashWarned_) {
          hashWarned_ = true;
          std::fprintf(stderr, "zenkubo-vs-tarupon: %s\n", message.c_str());
        }
      }
    }
    return;
  }
  CheckGameEnded();
  inner_.Present(back, overlay, zoom);
  if (mode_ != Mode::Recording) return;
  stream_.push_back(op::kPresent);
  ++frames_;
  // Tested after counting the frame, so with an interval of 100 the first hash follows frame 100,
  // not the first frame.
  if (frames_ % kHashEvery == 0) {
    const uint64_t hash = ReplayHash(world_);
    ReplayStreamWriter w(stream_);
    w.Op(op::kHash);
    w.Fixed(&hash, sizeof hash);
  }
}

// --- Files -----------------------------------------------------------------------

std::string DefaultReplayFolder() {
  std::string base;
  // A relative path is ignored, as the XDG rules ask. With neither variable usable the result is
  // empty, which leaves recording off if it is passed to RecordInto.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return "";
  }
  return base + "/zenkubo-vs-tarupon/replays";
}

bool LoadReplayFile(const std::string& path, ReplayFile& out, std::string& error) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes, 2ull << 30)) {
    error = "cannot read replay '" + path + "'";
    return false;
  }
  if (!DecodeReplay(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  // A trial restore shows whether the snapshot fits the record, so that Play and StartPlaying can
  // restore it without checking.
  auto probe = std::make_unique<World>();
  if (!WorldFromBytes(*probe, out.snapshot.data(), out.snapshot.size())) {
    error = path + ": damaged replay: the start snapshot does not fit this game's record";
    return false;
  }
  return true;
}

std::unique_ptr<PlaybackFolder> PlaybackFolder::Create(const std::string& tempRoot, const std::string& settings,
                                                       std::string& error) {
  std::string pattern = tempRoot + "/zenkubo-vs-tarupon-replay-XXXXXX";
  // mkdtemp replaces the X characters in place with a unique ending, so pattern holds the real
  // folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder in " + tempRoot;
    return nullptr;
  }
  // Owning the folder from here on means that a failed write below also removes it, through the
  // destructor.
  auto folder = std::unique_ptr<PlaybackFolder>(new PlaybackFolder(pattern));
  std::ofstream out(folder->SettingsPath(), std::ios::binary);
  out << settings;
  out.flush();
  if (!out) {
    error = "cannot write " + folder->SettingsPath();
    return nullptr;
  }
  return folder;
}

PlaybackFolder::~PlaybackFolder() {
  std::error_code ec;
  // Removes the folder with everything the game wrote there. Errors go into ec, as a destructor
  // must not throw.
  fs::remove_all(path_, ec);
}
