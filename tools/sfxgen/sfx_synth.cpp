// Sound-effect recipes: parsing the .sfx text format and rendering a recipe
// to mono float samples.
#include "tools/sfxgen/sfx_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <sstream>

#include "tools/sfxgen/state_variable_filter.h"
#include "tools/sfxgen/wav_file.h"

namespace sfx {
namespace {

// Turns recipe text into samples in three stages that callers run in order: ParseRecipe builds a
// checked Recipe, Render mixes its layers into floats, and Quantize brings those to the steps of
// the target sample size. Render works at a multiple of the output rate: RenderLayer fills one
// buffer per layer, the buffers are summed with their echoes, then filtered down and scaled. Curve
// values and layer times are in seconds, so they don't depend on the rate. All randomness comes
// from the recipe's seed, so the same recipe gives the same noise on each run, which main's
// byte-for-byte --check relies on.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using audiotools::ParseNumber;
using audiotools::SplitWords;

// A pitch is a note name ("C5", "F#3") or hertz.
bool ParsePitch(const std::string& text, double& out) {
  const auto hz = audiotools::ParseFrequency(text);
  if (!hz) return false;
  out = *hz;
  return true;
}

// "V T:V T:V ..." where the first value sits at time 0.
bool ParseCurve(const std::vector<std::string>& words, size_t from, bool pitch, Curve& curve, size_t* stop = nullptr) {
  curve.points.clear();
  size_t i = from;
  // Reads words until one without a colon follows the first point, and reports that index through
  // stop so the caller can parse the rest. For "filter lowpass 800 0.2:3000 q 2", read from index
  // 2, the points are (0, 800) and (0.2, 3000) and stop is 4, the "q".
  for (; i < words.size(); ++i) {
    const std::string& w = words[i];
    double t = 0, v = 0;
    const size_t colon = w.find(':');
    std::string value = w;
    if (colon != std::string::npos) {
      if (!ParseNumber(w.substr(0, colon), t)) return false;
      value = w.substr(colon + 1);
    } else if (!curve.points.empty()) {
      break;  // the next word belongs to something else
    }
    if (!(pitch ? ParsePitch(value, v) : ParseNumber(value, v))) return false;
    // Curve::At walks the points in order, so times may not go backwards. Equal times are accepted
    // and make a sudden step.
    if (!curve.points.empty() && t < curve.points.back().first) return false;
    curve.points.emplace_back(t, v);
  }
  if (stop) *stop = i;
  return !curve.points.empty();
}

struct Formants {
  double f1, f2, f3;
};

// Rough formant frequencies of a low adult voice; the consonant-like entries
// are the vowel-ish sounds that the voiced parts of short words glide through.
const std::map<std::string, Formants>& VowelTable() {
  // Built on the first call and shared after that. RenderLayer looks names up with at(), which
  // throws on an unknown one, so the "vowels" key checks each name against this same table.
  static const std::map<std::string, Formants> table = {
      {"a", {730, 1090, 2440}}, {"e", {530, 1840, 2480}}, {"i", {270, 2290, 3010}}, {"o", {570, 840, 2410}},
      {"u", {300, 870, 2240}},  {"l", {360, 1300, 2700}}, {"m", {250, 1000, 2200}}, {"r", {490, 1350, 1690}},
      {"w", {300, 610, 2200}},  {"y", {260, 2100, 3000}}, {"aa", {850, 1220, 2810}}};
  return table;
}

using Svf = StateVariableFilter<10, 5>;

// A xorshift generator giving values from just above -1 up to 1. A state of zero would stay zero
// for good, so whoever seeds it must replace a zero state first.
struct Noise {
  uint32_t state;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state / 4294967295.0) * 2.0 - 1.0;
  }
};

// Level of the layer at t seconds: a linear attack to 1, a squared decay to the sustain level,
// then a hold. With sustain 0.5, halfway through the decay x is 0.5 and the level is 0.5 + 0.5 *
// 0.25 = 0.625.
double Envelope(const Layer& l, double t) {
  double e;
  if (t < l.attack) {
    e = t / l.attack;
  } else if (t < l.attack + l.decay) {
    const double x = 1.0 - (t - l.attack) / l.decay;
    e = l.sustain + (1.0 - l.sustain) * x * x;
  } else {
    e = l.sustain;
  }
  // The release is counted back from the end of the layer and multiplies whatever level the other
  // stages give, so it may overlap the attack or decay of a short layer. With length 0.5 and
  // release 0.2 it starts at 0.3, and at 0.4 the level is down to a quarter.
  const double releaseStart = l.length - l.release;
  if (t >= releaseStart && l.release > 0) {
    const double x = std::max(0.0, 1.0 - (t - releaseStart) / l.release);
    e *= x * x;
  }
  return e;
}

// Renders a single pass of the layer from its own time zero into out, replacing what was there.
// Start, echoes and notes are left to Render, which also passes the oversampled rate here. Each
// sample goes through pitch, waveform, tremolo, filter and envelope in that order.
void RenderLayer(const Layer& l, int rate, uint32_t seed, std::vector<double>& out) {
  const size_t n = static_cast<size_t>(std::ceil(l.length * rate));
  out.assign(n, 0.0);
  // Render hands out seeds that are one apart; the multiplication spreads them over the 32-bit
  // range so neighbouring layers don't start from nearly equal states.
  Noise noise{seed * 2654435761u + 12345u};
  if (noise.state == 0) noise.state = 1;
  double phase = 0, modPhase = 0, held = noise.Next();
  double tilt = 0;
  // At 22050 Hz the coefficient is 1 - 0.65 = 0.35. At eight times that rate it is about 0.052,
  // and eight such steps decay as far as one step at 22050.
  const double tiltCoeff = 1.0 - std::pow(0.65, 22050.0 / rate);  // the same tilt at any rate
  Svf filter;
  Svf formant[3];
  const auto& vowels = VowelTable();
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double semis = 0;
    if (!l.arpOffsets.empty() && l.arpStep > 0) {
      // With a step of 0.05 and offsets 0 4 7, t = 0.17 gives index 3: "loop" wraps it to 0, while
      // "once" holds the last offset, 7.
      size_t idx = static_cast<size_t>(t / l.arpStep);
      idx = l.arpLoop ? idx % l.arpOffsets.size() : std::min(idx, l.arpOffsets.size() - 1);
      semis += l.arpOffsets[idx];
    }
    if (l.vibratoDepth != 0 && t > l.vibratoDelay) {
      // The vibrato grows to full depth over 80 ms after its delay, and its sine starts at zero
      // there, so the pitch doesn't jump when it sets in.
      const double fadeIn = std::min(1.0, (t - l.vibratoDelay) / 0.08);
      semis += fadeIn * l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * (t - l.vibratoDelay));
    }
    const double base = l.pitch.points.empty() ? 440.0 : l.pitch.At(t, true);
    // Arpeggio and vibrato add up in semitones before the conversion, so they bend the pitch by
    // the same musical interval wherever the glide stands; 12 semitones double the frequency.
    const double f = base * std::pow(2.0, semis / 12.0);
    const double env = Envelope(l, t);
    const double step = f / rate;
    double s = 0;
    switch (l.wave) {
      case Wave::Square: {
        const double duty = l.duty + (l.dutyEnd - l.duty) * (t / l.length);
        // Centred on zero, as an AC-coupled output would be: thin pulses keep no offset.
        s = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
        break;
      }
      case Wave::Triangle:
        s = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Saw:
        s = 2.0 * phase - 1.0;
        break;
      case Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Wave::Noise:
        s = held;
        break;
      case Wave::Bell:
        // The envelope scales the modulation index as well as the final level, so the tone loses
        // overtones as it fades.
        s = std::sin(kTwoPi * phase + l.fmIndex * env * std::sin(kTwoPi * modPhase));
        break;
      case Wave::Voice: {
        // A saw softened by a one-pole tilt plus a breath of noise, shaped by
        // three formant resonators gliding between the given vowels.
        const double source = 2.0 * phase - 1.0 + 0.15 * noise.Next();
        tilt += tiltCoeff * (source - tilt);
        // Before the first target's time the first vowel holds, and after the last one the last
        // holds. In between, the loop keeps the latest vowel already passed until it finds the
        // pair around t, then blends the three formants linearly.
        Formants fm = vowels.at(l.vowels.front().second);
        for (size_t v = 0; v + 1 < l.vowels.size(); ++v) {
          const auto& [t0, a] = l.vowels[v];
          const auto& [t1, b] = l.vowels[v + 1];
          if (t >= t1) {
            fm = vowels.at(b);
          } else if (t >= t0) {
            const double x = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
            const Formants& fa = vowels.at(a);
            const Formants& fb = vowels.at(b);
            fm = {fa.f1 + (fb.f1 - fa.f1) * x, fa.f2 + (fb.f2 - fa.f2) * x, fa.f3 + (fb.f3 - fa.f3) * x};
            break;
          }
        }
        const double freqs[3] = {fm.f1, fm.f2, fm.f3};
        const double gains[3] = {1.0, 0.6, 0.3};
        for (int k = 0; k < 3; ++k) {
          double lo, band, hi;
          // The resonance is centre frequency over bandwidth, with bandwidths of 60, 90 and 120 Hz
          // for the three formants. For "a" the first is 730 / 60, about 12.2.
          formant[k].Step(tilt, freqs[k], freqs[k] / (60.0 + 30.0 * k), rate, lo, band, hi);
          s += gains[k] * band * 2.5;
        }
        break;
      }
    }
    phase += step;
    // The held noise value changes only when the phase wraps, which is what makes the pitch set
    // how hissy the noise is. Using floor keeps the phase in 0..1 even when one step spans several
    // cycles.
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      held = noise.Next();
    }
    modPhase += step * l.fmRatio;
    modPhase -= std::floor(modPhase);
    // The gain swings between 1 - depth and 1, so tremolo only ever lowers the level for depths in
    // 0..1. It starts halfway: depth 0.4 gives 0.8 at t = 0.
    if (l.tremoloDepth != 0) s *= 1.0 - l.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * l.tremoloRate * t));
    if (l.filter != FilterKind::None) {
      double lo, band, hi;
      filter.Step(s, l.cutoff.At(t, true), l.resonance, rate, lo, band, hi);
      s = l.filter == FilterKind::Lowpass ? lo : l.filter == FilterKind::Highpass ? hi : band;
    }
    // The envelope comes after the filters, so any ringing they add fades out with the layer too.
    out[i] = s * env * l.level;
  }
}

// Applies one setting line to the layer and returns false if it is bad. The reason in why may stay
// empty, in which case ParseRecipe reports "bad value". The layer can be left half changed on
// failure, which does no harm because ParseRecipe then drops the whole recipe.
bool ApplyLayerKey(Layer& l, const std::vector<std::string>& w, std::string& why) {
  const std::string& key = w[0];
  // A missing word counts as a bad number, so callers can ask for an index without checking the
  // word count.
  auto num = [&](size_t i, double& v) {
    if (i < w.size() && ParseNumber(w[i], v)) return true;
    why = "bad number for " + key;
    return false;
  };
  if (key == "start") return num(1, l.start);
  if (key == "length") return num(1, l.length) && l.length > 0;
  if (key == "level") return num(1, l.level);
  if (key == "wave") {
    static const std::map<std::string, Wave> kinds = {
        {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw},  {"sine", Wave::Sine},
        {"noise", Wave::Noise},   {"voice", Wave::Voice},       {"bell", Wave::Bell}};
    const auto it = w.size() > 1 ? kinds.find(w[1]) : kinds.end();
    if (it == kinds.end()) {
      why = "unknown wave";
      return false;
    }
    l.wave = it->second;
    if (l.wave == Wave::Square && w.size() > 2) {
      if (!num(2, l.duty)) return false;
      // A single duty value means a constant width, so the end value has to follow it; RenderLayer
      // sweeps from one to the other over the layer's length.
      l.dutyEnd = l.duty;
      if (w.size() > 3 && !num(3, l.dutyEnd)) return false;
    }
    if (l.wave == Wave::Bell && w.size() > 3) return num(2, l.fmRatio) && num(3, l.fmIndex);
    return true;
  }
  if (key == "pitch") {
    if (!ParseCurve(w, 1, true, l.pitch)) {
      why = "bad pitch";
      return false;
    }
    return true;
  }
  if (key == "envelope") {
    return num(1, l.attack) && num(2, l.decay) && num(3, l.sustain) && num(4, l.release) && l.attack > 0;
  }
  if (key == "vibrato") {
    if (!num(1, l.vibratoRate) || !num(2, l.vibratoDepth)) return false;
    return w.size() < 4 || num(3, l.vibratoDelay);
  }
  if (key == "tremolo") return num(1, l.tremoloRate) && num(2, l.tremoloDepth);
  if (key == "arpeggio") {
    if (!num(1, l.arpStep) || w.size() < 4 || (w[2] != "loop" && w[2] != "once")) {
      why = "arpeggio needs STEP loop|once OFFSETS";
      return false;
    }
    l.arpLoop = w[2] == "loop";
    l.arpOffsets.clear();
    for (size_t i = 3; i < w.size(); ++i) {
      double v;
      if (!num(i, v)) return false;
      l.arpOffsets.push_back(v);
    }
    return true;
  }
  if (key == "filter") {
    static const std::map<std::string, FilterKind> kinds = {
        {"lowpass", FilterKind::Lowpass}, {"highpass", FilterKind::Highpass}, {"bandpass", FilterKind::Bandpass}};
    const auto it = w.size() > 1 ? kinds.find(w[1]) : kinds.end();
    size_t stop = 0;
    if (it == kinds.end() || !ParseCurve(w, 2, false, l.cutoff, &stop)) {
      why = "filter needs KIND CUTOFF [T:CUTOFF ...] [q Q]";
      return false;
    }
    l.filter = it->second;
    if (stop < w.size()) {
      // The "q" must be the next-to-last word, with its number right after it and nothing beyond.
      if (w[stop] != "q" || stop + 2 != w.size()) {
        why = "filter: only q may follow the cutoffs";
        return false;
      }
      return num(stop + 1, l.resonance);
    }
    return true;
  }
  if (key == "vowels") {
    l.vowels.clear();
    for (size_t i = 1; i < w.size(); ++i) {
      const size_t colon = w[i].find(':');
      double t;
      if (colon == std::string::npos || !ParseNumber(w[i].substr(0, colon), t) ||
          !VowelTable().contains(w[i].substr(colon + 1))) {
        why = "vowels need T:VOWEL";
        return false;
      }
      l.vowels.emplace_back(t, w[i].substr(colon + 1));
    }
    return !l.vowels.empty();
  }
  if (key == "repeat") {
    double count;
    if (!num(1, count) || !num(2, l.repeatInterval) || !num(3, l.repeatGain)) return false;
    // The count covers the echoes only: "repeat 2 0.1 0.5" plays the sound three times, at gains
    // 1, 0.5 and 0.25. A fraction is cut off.
    l.repeats = static_cast<int>(count);
    return l.repeats >= 0;
  }
  if (key == "notes") {
    l.notes.clear();
    for (size_t i = 1; i < w.size(); ++i) {
      const size_t colon = w[i].find(':');
      Note note;
      if (colon == std::string::npos || !ParseNumber(w[i].substr(colon + 1), note.length) || note.length <= 0) {
        why = "notes need NOTE:LENGTH";
        return false;
      }
      const std::string name = w[i].substr(0, colon);
      // A rest skips the pitch parse and keeps the note's initial hz. Render plays only notes
      // whose hz is above zero, but rests still take up their length.
      if (name != "-" && !ParsePitch(name, note.hz)) {
        why = "bad note " + name;
        return false;
      }
      l.notes.push_back(note);
    }
    return !l.notes.empty();
  }
  why = "unknown key " + key;
  return false;
}

}  // namespace

// Value of the curve at t, held flat before the first point and after the last; an empty curve
// gives 0. The points must be in time order, as ParseCurve makes sure.
double Curve::At(double t, bool logarithmic) const {
  if (points.empty()) return 0;
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const auto& [t0, v0] = points[i];
    const auto& [t1, v1] = points[i + 1];
    if (t < t1) {
      const double x = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
      // Equal times give equal ratios here: from 200 to 800 Hz the midpoint is 400, where the
      // linear form gives 500. A ratio needs both ends above zero, so other values fall back to
      // the linear form.
      if (logarithmic && v0 > 0 && v1 > 0) return v0 * std::pow(v1 / v0, x);
      return v0 + (v1 - v0) * x;
    }
  }
  return points.back().second;
}

// Reads the text line by line and stops at the first bad one, giving its number in error. Comment
// and blank lines count too, so the number matches an editor's.
std::optional<Recipe> ParseRecipe(const std::string& text, std::string& error) {
  Recipe recipe;
  std::istringstream in(text);
  int lineNo = 0;
  bool inLayer = false;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // "#" opens a comment only at the start of a word, so sharps like "F#4" stay.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
        line.erase(i);
        break;
      }
    }
    const auto w = SplitWords(line);
    if (w.empty()) continue;
    std::string why;
    bool ok = true;
    if (w[0] == "layer") {
      recipe.layers.emplace_back();
      // From here on, lines go to the latest layer. Peak, loudness and seed must therefore come
      // before the first "layer"; later they are reported as unknown keys.
      inLayer = true;
    } else if (!inLayer && w[0] == "peak" && w.size() == 2) {
      ok = ParseNumber(w[1], recipe.peak) && recipe.peak > 0 && recipe.peak <= 1;
    } else if (!inLayer && w[0] == "loudness" && w.size() == 2) {
      ok = ParseNumber(w[1], recipe.loudness) && recipe.loudness > 0 && recipe.loudness < 1;
    } else if (!inLayer && w[0] == "seed" && w.size() == 2) {
      double v = 0;
      ok = ParseNumber(w[1], v) && v >= 0;
      recipe.seed = static_cast<uint32_t>(v);
    } else if (inLayer) {
      ok = ApplyLayerKey(recipe.layers.back(), w, why);
    } else {
      ok = false;
      why = "expected peak, loudness, seed or layer";
    }
    if (!ok) {
      error = "line " + std::to_string(lineNo) + ": " + (why.empty() ? "bad value" : why);
      return std::nullopt;
    }
  }
  // Checked only once all lines are read, because "vowels" may come before or after "wave voice".
  // RenderLayer takes the first vowel of a voice layer without testing for an empty list.
  for (const Layer& l : recipe.layers) {
    if (l.wave == Wave::Voice && l.vowels.empty()) {
      error = "a voice layer needs vowels";
      return std::nullopt;
    }
  }
  if (recipe.layers.empty()) {
    error = "no layer";
    return std::nullopt;
  }
  return recipe;
}

namespace {

// Windowed-sinc low-pass for decimating by factor: flat to about 0.42 of the
// target rate and down by more than 90 dB from its half on, so no harmonic of
// the oversampled waves folds back into the band.
std::vector<double> DecimationFilter(int factor) {
  // The filter reaches 32 output samples to each side; a factor of 8 gives 2 * 256 + 1 = 513 taps.
  // The odd, symmetric length lets Render centre it on a sample, so filtering adds no delay.
  const int half = 32 * factor;
  std::vector<double> taps(2 * half + 1);
  const double cutoff = 0.455 / factor;  // of the oversampled rate
  double sum = 0;
  for (int i = -half; i <= half; ++i) {
    const double x = static_cast<double>(i);
    // At i = 0 the quotient would be 0 / 0, so its limit, twice the cutoff, is used.
    const double sinc = i == 0 ? 2 * cutoff : std::sin(kTwoPi * cutoff * x) / (std::numbers::pi * x);
    // Blackman-Harris window.
    const double w = static_cast<double>(i + half) / (2 * half);
    const double window = 0.35875 - 0.48829 * std::cos(kTwoPi * w) + 0.14128 * std::cos(2 * kTwoPi * w) -
                          0.01168 * std::cos(3 * kTwoPi * w);
    taps[static_cast<size_t>(i + half)] = sinc * window;
    sum += sinc * window;
  }
  // Makes the taps sum to 1, so a constant signal keeps its level through the decimation.
  for (double& t : taps) t /= sum;
  return taps;
}

}  // namespace

std::vector<float> Render(const Recipe& recipe, int rate) {
  // A layer with notes becomes one layer per note, each with its own envelope.
  std::vector<Layer> layers;
  for (const Layer& l : recipe.layers) {
    if (l.notes.empty()) {
      layers.push_back(l);
      continue;
    }
    // Notes follow one another, and rests move the time on without making a layer. With start 0.1,
    // "C4:0.2 -:0.1 E4:0.2" gives layers at 0.1 and 0.4.
    double at = l.start;
    for (const Note& note : l.notes) {
      if (note.hz > 0) {
        Layer one = l;
        one.notes.clear();
        one.start = at;
        // The note's length replaces the layer's, so the release ends with the note. Vibrato
        // delay, arpeggio and curves also restart for each note, as they run on the layer's own
        // time.
        one.length = note.length;
        one.pitch.points = {{0.0, note.hz}};
        layers.push_back(one);
      }
      at += note.length;
    }
  }
  double end = 0;
  for (const Layer& l : layers) end = std::max(end, l.start + l.length + l.repeats * l.repeatInterval);
  // The waves are made at eight times the rate and filtered down, so their
  // sharp edges and fast sweeps keep no harmonic above the band to fold back.
  const int fine = rate * kOversampling;
  // The extra output sample's worth of room makes up for the whole-number division when the mix is
  // thinned out. A sound of 1001 fine samples gets 1009, hence 126 output samples; without it 125
  // would cover only the first 1000.
  std::vector<double> mix(static_cast<size_t>(std::ceil(end * fine)) + kOversampling, 0.0);
  std::vector<double> part;
  uint32_t seed = recipe.seed;
  for (const Layer& l : layers) {
    // The seed moves on for each rendered layer, counting every sounding note as one, so adding or
    // removing a layer changes the noise of those after it.
    RenderLayer(l, fine, ++seed, part);
    double gain = 1.0;
    for (int r = 0; r <= l.repeats; ++r, gain *= l.repeatGain) {
      // Start times are rounded to whole output samples before being scaled up. Each echo thus
      // sits at the same place within the decimation grid as the first pass and comes out with the
      // same shape.
      const size_t offset = static_cast<size_t>(std::lround((l.start + r * l.repeatInterval) * rate)) * kOversampling;
      for (size_t i = 0; i < part.size() && offset + i < mix.size(); ++i) mix[offset + i] += part[i] * gain;
    }
  }
  static const std::vector<double> taps = DecimationFilter(kOversampling);
  const long half = static_cast<long>(taps.size() / 2);
  std::vector<double> down(mix.size() / kOversampling);
  for (size_t o = 0; o < down.size(); ++o) {
    const long centre = static_cast<long>(o) * kOversampling;
    double acc = 0;
    for (long k = -half; k <= half; ++k) {
      const long j = centre + k;
      // Positions outside the mix count as silence, so the first and last output samples need no
      // special filter.
      if (j >= 0 && j < static_cast<long>(mix.size()))
        acc += taps[static_cast<size_t>(k + half)] * mix[static_cast<size_t>(j)];
    }
    down[o] = acc;
  }
  double loudest = 0, power = 0;
  for (double s : down) {
    loudest = std::max(loudest, std::abs(s));
    power += s * s;
  }
  const double rms = down.empty() ? 0.0 : std::sqrt(power / static_cast<double>(down.size()));
  // Levelled to the loudness when one is set, but never past the peak.
  double scale = loudest > 0 ? recipe.peak / loudest : 0.0;
  // The smaller scale wins. With a loudest sample of 2, RMS 0.5 and peak 0.9 the peak allows 0.45;
  // loudness 0.2 asks for 0.4 and gets it, but loudness 0.3 asks for 0.6 and is held at 0.45.
  if (recipe.loudness > 0 && rms > 0) scale = std::min(scale, recipe.loudness / rms);
  std::vector<float> out(down.size());
  for (size_t i = 0; i < down.size(); ++i) out[i] = static_cast<float>(down[i] * scale);
  return out;
}

// Rounds samples to the steps of the sample size and returns them as floats, a whole number of
// steps divided by the scale. Sizes other than 16 bits use the 8-bit scale of 127.
std::vector<float> Quantize(const std::vector<float>& samples, int bits, int rate, uint32_t seed) {
  const double scale = bits == 16 ? 32767.0 : 127.0;
  // Stretches where the sound stays within half a step of silence for 3 ms
  // either way are written as silence, undithered: tails end in quiet, not hiss.
  const long reach = rate * 3 / 1000;
  std::vector<char> silent(samples.size(), 0);
  // Starting just out of reach makes the time before the sound count as silence, so a quiet
  // opening is silenced too. The nextLoud start value does the same for the end.
  long lastLoud = -reach - 1;
  for (long i = 0; i < static_cast<long>(samples.size()); ++i)
    if (std::abs(samples[static_cast<size_t>(i)]) * scale >= 0.5)
      lastLoud = i;
    else if (i - lastLoud > reach)
      silent[static_cast<size_t>(i)] = 1;
  long nextLoud = static_cast<long>(samples.size()) + reach + 1;
  for (long i = static_cast<long>(samples.size()) - 1; i >= 0; --i) {
    if (std::abs(samples[static_cast<size_t>(i)]) * scale >= 0.5) nextLoud = i;
    // The forward pass marked samples with nothing loud shortly before them; this one unmarks
    // those with something loud shortly after. What stays marked is quiet on both sides, so a soft
    // lead-in to a loud sample keeps its dither.
    if (nextLoud - i <= reach) silent[static_cast<size_t>(i)] = 0;
  }
  Noise noise{seed * 2246822519u + 374761393u};
  if (noise.state == 0) noise.state = 1;
  std::vector<float> out(samples.size());
  double e1 = 0, e2 = 0;  // the last two quantisation errors
  for (size_t i = 0; i < samples.size(); ++i) {
    if (silent[i]) {
      out[i] = 0;
      // Silent stretches leave no error behind, so the next sound starts with clean feedback.
      e1 = e2 = 0;
      continue;
    }
    // Triangular dither, and the error fed back so that the noise left
    // follows 1 - 1.5 z^-1 + 0.6 z^-2: 12 to 20 dB down below 2 kHz, where
    // the ear hears it best, pushed up toward the top of the band.
    const double wanted = samples[i] * scale - (1.5 * e1 - 0.6 * e2);
    const double dither = 0.5 * (noise.Next() + noise.Next());
    const double q = std::clamp(std::round(wanted + dither), -scale, scale);
    e2 = e1;
    // Rounding adds at most 0.5 and dither at most 1, so an error beyond 1.5 arises only when q
    // was clipped at full scale. Limiting it keeps a clipped peak from pushing a large correction
    // into the samples after it.
    e1 = std::clamp(q - wanted, -1.5, 1.5);
    out[i] = static_cast<float>(q / scale);
  }
  return out;
}

// Peak and RMS over all the samples, silent parts included, so a long quiet tail lowers the RMS.
// An empty input skips the division and leaves the level as initialised.
Level Measure(const std::vector<float>& samples) {
  Level level;
  double power = 0;
  for (float s : samples) {
    level.peak = std::max(level.peak, static_cast<double>(std::abs(s)));
    power += static_cast<double>(s) * s;
  }
  if (!samples.empty()) level.rms = std::sqrt(power / static_cast<double>(samples.size()));
  return level;
}

}  // namespace sfx
