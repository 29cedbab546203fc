// zenkubo-vs-tarupon-headless: the real game on a virtual clock with
// scripted input, writing state, frames, hashes and a log.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frame_record.h"
#include "app/play_state.h"
#include "app/replay_platform.h"
#include "base/png_codec.h"
#include "base/version.h"
#include "core/main_loop.h"
#include "core/startup.h"
#include "core/world_json.h"
#include "platform/asset_pages.h"
#include "platform/headless_platform.h"
#include "platform/host_paths.h"
#include "platform/key_bindings.h"
#include "ui/attach_controls.h"
#include "ui/settings_panel.h"

namespace {

// Runs the game without a window as the command line asks and writes what it did. main parses the
// options, reads the replay or input script and opens the line-by-line output files, and only then
// builds the platform, the world and the replay layer. While MainLoopProc runs, callbacks do the
// work: onDispatch serves checkpoints by clock time, onPresent handles each frame, and the log
// callback feeds sounds to the kind tracker. A ProcessEnd exception carries the exit code out of
// the loop.
struct Checkpoint {
  // Milliseconds for --state and --shot, but a frame number for --frame-shot, which shares the
  // parser.
  int64_t ms = 0;
  std::string file;
  bool done = false;
};

constexpr const char* kProgram = "zenkubo-vs-tarupon-headless";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return 2;
}

// Times up to 2^62 ms, so that the virtual clock never runs past its range.
constexpr long long kLatestMs = 1LL << 62;

// Accepts a whole decimal number from 0 to kLatestMs and leaves out unchanged on refusal. strtoll
// stops at the first character it cannot use, so "12x" leaves end on the x and is refused. A
// number too large sets errno to ERANGE, which is why errno is cleared first.
bool ParseMs(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || end == nullptr || *end != '\0' || v < 0 || v > kLatestMs) return false;
  out = v;
  return true;
}

// Splits at the first colon, so the file name may hold more of them: "500:a:b.png" gives 500 and
// "a:b.png". An empty name or number is refused. The name is already stored when the number turns
// out bad, so out is to be used only after true.
bool ParseCheckpoint(const std::string& text, Checkpoint& out) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  out.file = text.substr(colon + 1);
  return ParseMs(text.substr(0, colon), out.ms);
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// A frame as an opaque PNG file; false when the file cannot be written.
bool WriteFramePng(const std::string& path, const Surface& s) {
  RgbaImage image{s.width, s.height, std::vector<uint32_t>(s.pixels.size())};
  for (size_t i = 0; i < s.pixels.size(); ++i) image.pixels[i] = 0xFF000000u | s.pixels[i];
  const std::vector<uint8_t> bytes = EncodePng(image, false);
  // Checked before the file is opened, because opening with trunc would empty an existing picture.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The outcome of --play: 0 when every recorded hash matched, 3 when the game
// went another way.
int ReportPlayback(const PlaybackResult& result, const World& world) {
  switch (result.outcome) {
    case PlaybackResult::Outcome::Verified:
      // The score is printed with two zeros added, 123 as 12300, and zero is handled apart so that
      // it does not print as 000.
      std::printf("replay verified: %lld frames, scene %d, score %s\n", static_cast<long long>(result.frame),
                  static_cast<int>(world.sceneNo),
                  world.score == 0 ? "0" : (std::to_string(world.score) + "00").c_str());
      return 0;
    case PlaybackResult::Outcome::Running:
      std::fprintf(stderr, "%s: the game ended before the replay started\n", kProgram);
      return 3;
    default:
      std::fprintf(stderr, "%s: replay differs at frame %lld: %s\n", kProgram, static_cast<long long>(result.frame),
                   result.message.c_str());
      return 3;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto wallStart = std::chrono::steady_clock::now();
  ReturnLargeBuffersWhenFreed();  // as the game does, so that its memory is measured here
  std::string iniPath = DefaultSettingsPath();
  int64_t clockStart = 1000000;
  // Negative means no end time; ParseMs refuses negative numbers, so the option cannot produce it.
  int64_t until = -1;
  std::string inputFile, hashFile, logFile, framesFile, costsFile, recordDir, playFile;
  std::vector<Checkpoint> states, shots, frameShots;
  // These three helpers build the take functions of the option table. Each result keeps a
  // reference to one of the variables above, so those must outlive the table. ms copies its
  // message because that string is put together at the call; the other two keep a pointer, which
  // suits the literals they are given. A repeated option overwrites its value, while a repeated
  // checkpoint adds to its list.
  auto ms = [](int64_t& out, const std::string& what) {
    return [&out, what](const std::string& v) { return ParseMs(v, out) ? std::string() : what; };
  };
  const std::string latest = " up to " + std::to_string(kLatestMs);
  auto text = [](std::string& out, const char* what) {
    return [&out, what](const std::string& v) {
      out = v;
      return v.empty() ? std::string(what) : std::string();
    };
  };
  auto checkpoint = [](std::vector<Checkpoint>& list, const char* what) {
    return [&list, what](const std::string& v) {
      Checkpoint c;
      if (!ParseCheckpoint(v, c)) return std::string(what);
      list.push_back(c);
      return std::string();
    };
  };
  const std::vector<CommandOption> options{
      {"--ini", "PATH", "the settings file", text(iniPath, "--ini needs a path")},
      {"--clock", "MS", "start of the virtual clock (default 1000000)",
       ms(clockStart, "--clock needs a number of ms" + latest)},
      {"--until", "MS", "close the window when the clock reaches MS",
       ms(until, "--until needs a number of ms" + latest)},
      {"--input", "FILE", "scripted input events", text(inputFile, "--input needs a file")},
      {"--state", "MS:FILE", "the game state as JSON at MS", checkpoint(states, "--state needs MS:FILE")},
      {"--shot", "MS:FILE", "the frame as PNG at MS", checkpoint(shots, "--shot needs MS:FILE")},
      {"--hash", "FILE", "one line per presented frame with the state's hash", text(hashFile, "--hash needs a file")},
      {"--log", "FILE", "sounds played and music commands sent", text(logFile, "--log needs a file")},
      {"--frames", "FILE", "one line per presented frame with the picture's hash",
       text(framesFile, "--frames needs a file")},
      {"--frame-shot", "FRAME:FILE", "the frame as PNG at the FRAME-th frame presented",
       checkpoint(frameShots, "--frame-shot needs FRAME:FILE")},
      {"--costs", "FILE", "what each frame cost", text(costsFile, "--costs needs a file")},
      {"--record", "DIR", "record every game played into DIR", text(recordDir, "--record needs a folder")},
      {"--play", "REPLAY", "play a replay and check it", text(playFile, "--play needs a replay file")},
  };
  if (const auto parsed = ParseCommandLine(argc, argv, kProgram, kVersionText, options); !parsed.proceed) {
    return parsed.exitCode;
  }
  // A replay brings its own settings file and plays in a private folder.
  ReplayFile replayFile;
  std::unique_ptr<PlaybackFolder> playbackFolder;
  if (!playFile.empty()) {
    if (!inputFile.empty() || !recordDir.empty()) return Refuse("--play takes no --input or --record");
    std::string error;
    // The || stops at the first failure, so no folder is made for a replay that did not load, and
    // error comes from the step that failed.
    if (!LoadReplayFile(playFile, replayFile, error) ||
        !(playbackFolder = PlaybackFolder::Create(TempFolderFromEnvironment(), replayFile.settings, error))) {
      std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
      return 2;
    }
    // Replaces the default path and any --ini, so a playback reads the settings that came with the
    // replay.
    iniPath = playbackFolder->SettingsPath();
  }
  std::vector<ScriptEvent> script;
  if (!inputFile.empty()) {
    std::ifstream in(inputFile, std::ios::binary);
    std::error_code ec;
    // On some systems a directory opens as a stream without complaint and fails only on reading,
    // so it is asked about separately.
    if (!in || std::filesystem::is_directory(inputFile, ec))
      return Refuse("cannot read input file '" + inputFile + "'");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseScript(text.str(), script, error)) return Refuse(inputFile + ": " + error);
  }
  std::FILE* hashOut = nullptr;
  std::FILE* logOut = nullptr;
  // Opened before the game is set up, so a path that cannot be written ends the run at once with
  // status 2. A null handle later means the option was not given.
  if (!hashFile.empty() && (hashOut = std::fopen(hashFile.c_str(), "w")) == nullptr) {
    return Refuse("cannot write hash file '" + hashFile + "'");
  }
  if (!logFile.empty() && (logOut = std::fopen(logFile.c_str(), "w")) == nullptr) {
    return Refuse("cannot write log file '" + logFile + "'");
  }
  std::FILE* framesOut = nullptr;
  std::FILE* costsOut = nullptr;
  if (!framesFile.empty() && (framesOut = std::fopen(framesFile.c_str(), "w")) == nullptr) {
    return Refuse("cannot write frames file '" + framesFile + "'");
  }
  if (!costsFile.empty() && (costsOut = std::fopen(costsFile.c_str(), "w")) == nullptr) {
    return Refuse("cannot write costs file '" + costsFile + "'");
  }

  HeadlessPlatform platform(clockStart, iniPath, playbackFolder ? playbackFolder->Path() : TempFolderFromEnvironment());
  platform.SetScript(std::move(script));
  if (until >= 0) platform.SetUntil(until);
  auto world = std::make_unique<World>();
  ReplayPlatform replay(platform, *world);
  if (!recordDir.empty()) replay.RecordInto(recordDir);
  if (!playFile.empty()) replay.Play(std::move(replayFile), false);
  ConnectPauseToPlay(platform, *world);
  FrameKindTracker kinds;
  // Installed whether or not --log was given, since the tracker needs the sounds to tell an
  // interlude from a tally. The views are printed with explicit lengths because a string_view need
  // not end in a null character.
  platform.SetLog([logOut, &kinds](int64_t ms, std::string_view what, std::string_view detail) {
    if (what == "sound") kinds.NoteSound(detail);
    if (logOut == nullptr) return;
    std::fprintf(logOut, "%lld %.*s %.*s\n", static_cast<long long>(ms), static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
  });
  int failures = 0;
  std::unique_ptr<FrameCostRecorder> costs;
  if (costsOut != nullptr) costs = std::make_unique<FrameCostRecorder>(costsOut);
  // A time checkpoint is served at the first call at or past its ms: with 500 asked for and calls
  // at 496 and 512, it is written at 512, and the clockMs member holds 512.
  platform.onDispatch = [&](int64_t now) {
    const auto dispatchStart = FrameCostRecorder::Clock::now();
    for (Checkpoint& c : states) {
      if (c.done || now < c.ms) continue;
      c.done = true;
      std::string json = "{";
      json += WorldJsonMembers(*world);
      json += ",\"clockMs\":" + std::to_string(now);
      json += ",\"framesPresented\":" + std::to_string(platform.FramesPresented());
      json += ",\"caption\":\"" + platform.Caption() + "\"";
      json += std::string(",\"FrameConfigVisible\":") + (world->frameConfigVisible ? "true" : "false");
      json += std::string(",\"FrameCheatVisible\":") + (world->frameCheatVisible ? "true" : "false");
      json += "}\n";
      if (!WriteText(c.file, json)) {
        std::fprintf(stderr, "zenkubo-vs-tarupon-headless: cannot write %s\n", c.file.c_str());
        ++failures;
      }
    }
    for (Checkpoint& c : shots) {
      if (c.done || now < c.ms) continue;
      c.done = true;
      // The result may be null, in which case the world's back buffer is saved in its place.
      const Surface* frame = platform.LastPresented();
      const Surface& source = frame != nullptr ? *frame : world->screen.back;
      if (!WriteFramePng(c.file, source)) {
        std::fprintf(stderr, "zenkubo-vs-tarupon-headless: cannot write %s\n", c.file.c_str());
        ++failures;
      }
    }
    // Time spent writing checkpoints falls inside the frame being timed, so it is taken off that
    // frame's cost.
    if (costs) costs->Exclude(FrameCostRecorder::Clock::now() - dispatchStart);
  };
  platform.onPresent = [&](int64_t frame, int64_t now) {
    // Called even when neither --frames nor --costs wants the name, because the tracker's flags
    // move on with the call. A second call on the same frame could turn the last play frame of a
    // scene into a tally.
    const std::string_view kind = kinds.KindOf(*world);
    const int layout = FrameKindTracker::LayoutOf(*world, kind);
    // Comes before the hashing and PNG work so that their time is not counted as drawing;
    // StartDrawing at the end of this callback then starts the next frame's clock after them.
    if (costs) costs->Record(frame, kind, layout, *platform.LastFrame());
    // The frame and its panels as one picture, made only for what reads it.
    const auto presented = [&platform] { return platform.LastPresented(); };
    if (hashOut != nullptr) {
      std::fprintf(hashOut, "%lld %lld %016llx\n", static_cast<long long>(frame), static_cast<long long>(now),
                   static_cast<unsigned long long>(WorldHash(*world)));
    }
    if (framesOut != nullptr) {
      std::fprintf(framesOut, "%lld %lld %.*s %d %016llx\n", static_cast<long long>(frame), static_cast<long long>(now),
                   static_cast<int>(kind.size()), kind.data(), layout,
                   static_cast<unsigned long long>(FramePixelHash(*presented())));
    }
    for (Checkpoint& c : frameShots) {
      // A frame number is matched exactly, unlike a time, which also matches once passed.
      if (c.done || frame != c.ms) continue;
      c.done = true;
      if (!WriteFramePng(c.file, *presented())) {
        std::fprintf(stderr, "zenkubo-vs-tarupon-headless: cannot write %s\n", c.file.c_str());
        ++failures;
      }
    }
    if (costs) costs->StartDrawing();
  };
  // Script events on the panels' controls reach them by control name.
  replay.controlHandler = [&](const std::string& kind, const std::string& control, int value) {
    // An unknown name is only reported; the run goes on and its exit status is not changed.
    if (!PanelControlEventProc(*world, kind, control, value)) {
      std::fprintf(stderr, "zenkubo-vs-tarupon-headless: no control named %s\n", control.c_str());
    }
  };
  platform.onControl = [&](const ScriptEvent& e) { replay.DeliverControl(e.kind, e.control, e.value); };
  int exitCode = 0;
  try {
    StartUpWithControlsProc(*world, replay);
    platform.SetKeyBindings(LoadKeyBindings(replay.SettingsPath(), "zenkubo-vs-tarupon-headless"));
    if (costs) costs->StartDrawing();  // start-up is not the first frame's
    MainLoopProc(*world);
  } catch (const ProcessEnd& end) {
    exitCode = end.exitCode;
  }
  if (hashOut != nullptr) std::fclose(hashOut);
  if (framesOut != nullptr) std::fclose(framesOut);
  // Has to come before costsOut is closed, as the recorder writes its summary through the same
  // handle.
  if (costs) costs->WriteSummary();
  if (costsOut != nullptr) std::fclose(costsOut);
  if (logOut != nullptr) std::fclose(logOut);
  const auto wallMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart).count();
  // With --play the status comes from the comparison alone; the failure count and the game's own
  // exit code play no part, and the line of totals below is not printed.
  if (!playFile.empty()) return ReportPlayback(replay.Result(), *world);
  std::printf("frames %lld virtual_ms %lld wall_ms %lld\n", static_cast<long long>(platform.FramesPresented()),
              static_cast<long long>(platform.NowMs() - clockStart), static_cast<long long>(wallMs));
  // A failed checkpoint write outranks the game's own exit code.
  return failures != 0 ? 1 : exitCode;
}
