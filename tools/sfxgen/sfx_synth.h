// Sound-effect recipes: parsing the .sfx text format and rendering a recipe
// to mono float samples (the format itself is described in main.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfx {

enum class Wave { Square, Triangle, Saw, Sine, Noise, Voice, Bell };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// A value that moves over a layer's time: (seconds, value) points, joined
// linearly (or in log frequency for pitches), flat before the first and after the last.
struct Curve {
  std::vector<std::pair<double, double>> points;
  double At(double t, bool logarithmic) const;
};

struct Note {
  double hz = 0;  // 0 is a rest
  double length = 0;
};

struct Layer {
  double start = 0;
  double length = 0.1;
  Wave wave = Wave::Square;
  double duty = 0.5, dutyEnd = 0.5;
  Curve pitch;
  double attack = 0.002, decay = 0, sustain = 1, release = 0.01;
  double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // depth in semitones
  double arpStep = 0;
  bool arpLoop = true;
  std::vector<double> arpOffsets;  // semitones
  double tremoloRate = 0, tremoloDepth = 0;
  double level = 1;
  FilterKind filter = FilterKind::None;
  Curve cutoff;
  double resonance = 0.7;
  double fmRatio = 1.4, fmIndex = 2;                   // bell: modulator ratio and peak index
  std::vector<std::pair<double, std::string>> vowels;  // voice: (time, vowel)
  int repeats = 0;
  double repeatInterval = 0, repeatGain = 1;
  std::vector<Note> notes;  // when set, the layer plays these one after another
};

struct Recipe {
  double peak = 0.9;
  double loudness = 0;  // target RMS of the whole sound; 0: scaled to the peak only
  uint32_t seed = 1;
  std::vector<Layer> layers;
};

// Parses a recipe; on failure returns nothing and sets error (with a line number).
std::optional<Recipe> ParseRecipe(const std::string& text, std::string& error);

// How many times the rate the waves are made at before filtering down.
constexpr int kOversampling = 8;

// Renders at the given sample rate, band-limited to it, at the recipe's
// loudness (RMS) where one is set, with the loudest sample at most recipe.peak.
std::vector<float> Render(const Recipe& recipe, int rate);

// Rounds to the steps of a bits-wide sample (8 or 16) with noise-shaped
// triangular dither; the result encodes exactly. Silent stretches stay silent.
std::vector<float> Quantize(const std::vector<float>& samples, int bits, int rate, uint32_t seed);

struct Level {
  double rms = 0, peak = 0;
};
Level Measure(const std::vector<float>& samples);

}  // namespace sfx
