// musicgen ASSETS_DIR OUT_DIR [--wav] [--check] [--notes TRACK] [--voices TRACK]
// Renders every track from ASSETS_DIR/music/src/<name>.score to 22050 Hz
// stereo and encodes it with lame to OUT_DIR/<name>.mp3 (MPEG-2 layer III,
// 64 kbit/s, joint stereo; the options are fixed so the files are
// reproducible). --wav also keeps OUT_DIR/<name>.wav for inspection; --check
// writes nothing and fails when a committed mp3 differs from a fresh encode.
// --notes TRACK only prints that track's notes beat by beat, one column per
// voice, to read the harmony of the voices against each other. --voices TRACK
// only prints how loud, how bright and where each voice sits in the mix.
//
// Score format, ";" starts a comment:
//   tempo BPM                quarter notes per minute
//   length SECONDS           render length (default: the longest voice)
//   loop                     the track restarts at its end (voices should end together);
//                            what rings past the end is laid over the start
//   loudness RMS             target level of the mix (default 0.16); peaks stay below 0.89
//   echo SECONDS FEEDBACK MIX    ping-pong echo fed by each instrument's send
//   reverb SIZE DAMP MIX     a room (size and damping 0..1) fed by each instrument's verb
//   instrument NAME TYPE key=value ...
//       TYPE pulse | triangle | saw | sine | fm | pluck (a plucked string) | drums
//       attack decay sustain release (seconds, level 0..1), volume, pan (-1..1),
//       send (share going to the echo, default 0.7), verb (share going to the
//       reverb, default 0.5), duty, pwm=RATE,DEPTH, vibrato=RATE,SEMITONES[,DELAY],
//       detune=CENTS (a second oscillator), unison=N (N oscillators spread over
//       +-detune), arp=HZ (chords cycle their notes), ratio index indexdecay (fm),
//       cutoff=HZ (low-pass; pluck: the brightness of the pluck), q=Q (its
//       resonance), sweep=OCTAVES,SECONDS (the cutoff starts higher and falls
//       back), highpass=HZ, drive=D (soft saturation), breath=B (noise in the
//       tone), ring=SECONDS (pluck: time to fade; drums: ring lengths times this),
//       tune=RATIO (drums: pitch of kick, snare and toms), steps=N (amplitude
//       steps), octave=N, glide=SECONDS
//   define NAME ...          a phrase; "@NAME" in any voice or phrase inserts it
//   voice NAME INSTRUMENT ...    the voice's notes; following lines continue it
// Notes (MML style):
//   c d e f g a b            notes, "+" or "#" sharp, "-" flat, then a length:
//                            4 quarter, 8 eighth, 12 eighth triplet, 2. dotted half,
//                            "^8" ties on more; no length: the "l" default
//   r                        rest;  o4 octave (o4 c = middle C);  < > octave down/up
//   l8  v12 (velocity 0..15)  q7 (sound 7/8 of each length)  k-2 (transpose semitones)
//   (ceg)2                   notes together;  {Am7}2 chord symbol from the current octave
//                            (root C..B with + # - or b; kinds m 7 m7 maj7 dim dim7 aug
//                            sus2 sus4 6 m6 add9 madd9 m7b5 5; k moves the root too)
//   [ ... ]3                 repeat; in [A|B]3 the last pass stops at "|"
//   |                        a bar line outside repeats, for the eye only
// Drum voices use k kick, s snare, h closed hat, o open hat, c crash, t low tom,
// m high tom, p clap, with the same lengths, rests, chords, v, l and repeats.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/track_names.h"
#include "tools/musicgen/score.h"
#include "tools/sfxgen/wav_file.h"

namespace {

constexpr int kRate = 22050;

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string NoteName(double note) {
  static const char* const kNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  const int n = static_cast<int>(std::lround(note));
  return std::string(kNames[((n % 12) + 12) % 12]) + std::to_string(n / 12 - 1);
}

// One line per eighth note: the notes each voice starts there ("." none).
void PrintNotes(const music::Score& score) {
  const double eighth = 30.0 / score.tempo;
  double end = 0;
  for (const auto& [voice, seconds] : score.voiceLengths) end = std::max(end, seconds);
  const size_t steps = static_cast<size_t>(std::ceil(end / eighth - 1e-9));
  const size_t voices = score.voiceLengths.size();
  std::vector<std::vector<std::string>> grid(steps, std::vector<std::string>(voices));
  for (const music::Event& e : score.events) {
    const size_t step = static_cast<size_t>(std::floor(e.start / eighth + 1e-6));
    if (step >= steps) continue;
    std::string& cell = grid[step][e.voice];
    if (e.drum != 0) {
      cell.push_back(e.drum);
      continue;
    }
    for (double n : e.notes) {
      if (!cell.empty()) cell += ',';
      cell += NoteName(n);
    }
  }
  std::printf("%9s", "bar.8th");
  for (const auto& [voice, seconds] : score.voiceLengths) std::printf(" %-14s", voice.c_str());
  std::printf("\n");
  for (size_t s = 0; s < steps; ++s) {
    std::printf("%6zu.%zu ", s / 8 + 1, s % 8 + 1);
    for (const std::string& cell : grid[s]) std::printf(" %-14s", cell.empty() ? "." : cell.c_str());
    std::printf("\n");
  }
}

// Each voice alone at the whole mix's gain: its level, its RMS frequency (how
// bright it is: the RMS of its slope over the RMS of itself) and its place
// between the left and right speakers.
void PrintVoices(const music::Score& score) {
  double gain = 0;
  music::RenderOptions all;
  all.gainUsed = &gain;
  music::RenderScore(score, kRate, all);
  std::printf("%-12s %9s %9s %6s\n", "voice", "dBFS", "rms Hz", "pan");
  for (size_t v = 0; v < score.voiceLengths.size(); ++v) {
    music::RenderOptions one;
    one.voice = static_cast<int>(v);
    one.fixedGain = gain;
    const auto samples = music::RenderScore(score, kRate, one);
    double power = 0, slope = 0, left = 0, right = 0;
    for (size_t i = 2; i < samples.size(); i += 2) {
      const double mid = 0.5 * (samples[i] + samples[i + 1]);
      const double before = 0.5 * (samples[i - 2] + samples[i - 1]);
      power += mid * mid;
      slope += (mid - before) * (mid - before);
      left += samples[i] * samples[i];
      right += samples[i + 1] * samples[i + 1];
    }
    const double frames = samples.size() / 2.0;
    const double rms = std::sqrt(power / frames);
    const double hz = power > 0 ? kRate / (2 * M_PI) * std::sqrt(slope / power) : 0;
    const double pan =
        left + right > 0 ? (std::sqrt(right) - std::sqrt(left)) / (std::sqrt(right) + std::sqrt(left)) : 0;
    std::printf("%-12s %9.1f %9.0f %+6.2f\n", score.voiceLengths[v].first.c_str(), 20 * std::log10(std::max(rms, 1e-9)),
                hz, pan);
  }
}

bool Encode(const std::filesystem::path& wav, const std::filesystem::path& mp3) {
  const std::string command =
      "lame --quiet -b 64 --resample 22.05 -m j \"" + wav.string() + "\" \"" + mp3.string() + "\"";
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool keepWav = false, check = false;
  std::string notesOf, voicesOf;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wav") == 0)
      keepWav = true;
    else if (std::strcmp(argv[i], "--check") == 0)
      check = true;
    else if (std::strcmp(argv[i], "--notes") == 0 && i + 1 < argc)
      notesOf = argv[++i];
    else if (std::strcmp(argv[i], "--voices") == 0 && i + 1 < argc)
      voicesOf = argv[++i];
    else
      argc = 0;
  }
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: musicgen ASSETS_DIR OUT_DIR [--wav] [--check] [--notes TRACK] "
                 "[--voices TRACK]\n");
    return 2;
  }
  const std::filesystem::path src = std::filesystem::path(argv[1]) / "music" / "src";
  const std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  int failures = 0;
  for (const char* name : kTrackNames) {
    if (!notesOf.empty() && notesOf != name) continue;
    if (!voicesOf.empty() && voicesOf != name) continue;
    const std::filesystem::path scorePath = src / (std::string(name) + ".score");
    const auto text = audiotools::ReadTextFile(scorePath.string());
    if (!text) {
      std::fprintf(stderr, "musicgen: %s is missing\n", scorePath.filename().c_str());
      ++failures;
      continue;
    }
    std::string error;
    const auto score = music::ParseScore(*text, error);
    if (!score) {
      std::fprintf(stderr, "musicgen: %s: %s\n", scorePath.filename().c_str(), error.c_str());
      ++failures;
      continue;
    }
    if (!notesOf.empty()) {
      PrintNotes(*score);
      return 0;
    }
    if (!voicesOf.empty()) {
      PrintVoices(*score);
      return 0;
    }
    if (score->loops) {
      // A loop restarts where its longest voice ends; a shorter voice leaves a hole.
      for (const auto& [voice, seconds] : score->voiceLengths)
        if (std::abs(seconds - score->voiceLengths.front().second) > 1e-6)
          std::fprintf(stderr, "musicgen: %s: voice %s lasts %.3f s, not %.3f s\n", name, voice.c_str(), seconds,
                       score->voiceLengths.front().second);
    }
    const auto samples = music::RenderScore(*score, kRate);
    const std::filesystem::path wav = out / (std::string(name) + (check ? ".check.wav" : ".wav"));
    const std::filesystem::path mp3 = out / (std::string(name) + (check ? ".check.mp3" : ".mp3"));
    if (!audiotools::WriteFile(wav.string(), audiotools::EncodeWav(samples, 2, kRate, 16)) || !Encode(wav, mp3)) {
      std::fprintf(stderr, "musicgen: cannot make %s\n", mp3.filename().c_str());
      ++failures;
      continue;
    }
    if (check) {
      if (ReadBytes(mp3) != ReadBytes(out / (std::string(name) + ".mp3"))) {
        std::fprintf(stderr, "musicgen: %s.mp3 differs from its score\n", name);
        ++failures;
      }
      std::filesystem::remove(mp3);
    }
    if (check || !keepWav) std::filesystem::remove(wav);
    double peak = 0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
    std::printf("%-18s %6.2f s  peak %.2f\n", name, samples.size() / 2.0 / kRate, peak);
  }
  return failures == 0 ? 0 : 1;
}
