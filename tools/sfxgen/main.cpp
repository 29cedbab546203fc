// sfxgen ASSETS_DIR OUT_DIR [--check]
// Renders every sound effect from ASSETS_DIR/sounds/src/<NAME>.sfx to
// OUT_DIR/<NAME>.wav; with --check it writes nothing and fails when a
// committed wav differs from what its recipe makes.
//
// Recipe format (.sfx), one setting per line; a word starting with "#" opens a comment:
//   peak P            loudest sample after mixing, 0 < P <= 1 (default 0.9)
//   loudness R        RMS of the whole sound, 0 < R < 1: the sound's level for
//                     its role; without it the mix is scaled to the peak. The
//                     peak caps the level either way
//                     (the waves are made oversampled and filtered down to the
//                     rate, then dithered with noise shaping to the sample size)
//   seed N            noise seed (default 1); every layer draws from its own stream
//   layer             starts a layer; the lines below set it up:
//     start S         seconds from the start of the sound (default 0)
//     length S        seconds (default 0.1); the envelope's release ends with it
//     wave square [DUTY [DUTY_END]] | triangle | saw | sine | noise | voice
//                     | bell [RATIO INDEX]
//                     noise is sample-and-hold at the pitch (higher pitch = hissier);
//                     voice is a buzz through vowel formants (needs "vowels");
//                     bell is two-operator FM, its index following the envelope
//     pitch V [T:V ...]   note name (C4 = middle C, "F#5", "Bb3") or hertz, with
//                     optional later points; glides run in log frequency
//     envelope A D S R    attack and decay seconds, sustain level 0..1, release seconds
//     vibrato RATE DEPTH [DELAY]   hertz, semitones, seconds before it starts
//     tremolo RATE DEPTH           hertz, 0..1
//     arpeggio STEP loop|once OFFSETS...   semitone offsets switched every STEP seconds
//     filter lowpass|highpass|bandpass F [T:F ...] [q Q]   cutoff in hertz, resonance Q
//     vowels T:V ...  voice layers: vowel targets a e i o u aa, glides l m r w y
//     repeat N INTERVAL GAIN   N echoes, INTERVAL seconds apart, each GAIN times the last
//     notes NOTE:LEN ...       a little tune: each note ("-" rests) gets its own
//                     envelope and the layer's other settings; start is where it begins
//
// The sample format of each sound is fixed by the game's sound table, not by the recipe.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "audio/sound_table.h"
#include "tools/sfxgen/sfx_synth.h"
#include "tools/sfxgen/wav_file.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc > 3 && std::strcmp(argv[3], "--check") != 0)) {
    std::fprintf(stderr, "usage: sfxgen ASSETS_DIR OUT_DIR [--check]\n");
    return 2;
  }
  const bool check = argc > 3;
  const std::filesystem::path src = std::filesystem::path(argv[1]) / "sounds" / "src";
  const std::filesystem::path out = argv[2];
  if (!check) std::filesystem::create_directories(out);

  int failures = 0;
  std::set<std::string> known;
  for (const SoundFile& sound : kSoundTable) {
    known.insert(sound.name);
    const std::filesystem::path recipePath = src / (std::string(sound.name) + ".sfx");
    const auto text = audiotools::ReadTextFile(recipePath.string());
    if (!text) {
      std::fprintf(stderr, "sfxgen: %s is missing\n", recipePath.filename().c_str());
      ++failures;
      continue;
    }
    std::string error;
    const auto recipe = sfx::ParseRecipe(*text, error);
    if (!recipe) {
      std::fprintf(stderr, "sfxgen: %s: %s\n", recipePath.filename().c_str(), error.c_str());
      ++failures;
      continue;
    }
    const auto samples = sfx::Quantize(sfx::Render(*recipe, sound.rate), sound.bits, sound.rate, recipe->seed);
    const auto wav = audiotools::EncodeWav(samples, 1, sound.rate, sound.bits);
    const std::filesystem::path wavPath = out / (std::string(sound.name) + ".wav");
    if (check) {
      if (ReadBytes(wavPath) != wav) {
        std::fprintf(stderr, "sfxgen: %s differs from its recipe\n", wavPath.filename().c_str());
        ++failures;
      }
    } else if (!audiotools::WriteFile(wavPath.string(), wav)) {
      std::fprintf(stderr, "sfxgen: cannot write %s\n", wavPath.c_str());
      ++failures;
    } else {
      const sfx::Level level = sfx::Measure(samples);
      std::printf("%-16s %6.3f s  rms %.3f (%5.1f dBFS)  peak %.3f (%5.1f dBFS)\n", sound.name,
                  static_cast<double>(samples.size()) / sound.rate, level.rms,
                  20 * std::log10(std::max(level.rms, 1e-9)), level.peak, 20 * std::log10(std::max(level.peak, 1e-9)));
    }
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(src, ec)) {
    if (entry.path().extension() == ".sfx" && !known.contains(entry.path().stem().string())) {
      std::fprintf(stderr, "sfxgen: %s is not a sound of the bank\n", entry.path().filename().c_str());
      ++failures;
    }
  }
  if (check && failures == 0) std::printf("sfxgen: %zu sounds match their recipes\n", kSoundTable.size());
  return failures == 0 ? 0 : 1;
}
