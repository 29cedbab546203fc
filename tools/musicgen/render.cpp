// Plays a parsed score: one synthesised voice per note event, drums, a
// ping-pong echo, then levelling of the whole mix.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "tools/musicgen/score.h"
#include "tools/sfxgen/state_variable_filter.h"

namespace music {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Smooths the jump of a naive pulse or saw at a phase wrap (band-limited step).
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    if (state == 0) state = 1;
  }
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state / 4294967295.0) * 2.0 - 1.0;
  }
};

// The dry mix and the mono buses that feed the echo and the reverb.
struct Stereo {
  std::vector<double> left, right, send, verb;
  void Add(size_t at, double value, double pan, double echoSend, double verbSend) {
    if (at >= left.size()) return;
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    left[at] += value * std::cos(angle);
    right[at] += value * std::sin(angle);
    send[at] += value * echoSend;
    verb[at] += value * verbSend;
  }
};

using Svf = StateVariableFilter<20, 30>;

// A plucked string (Karplus-Strong): a burst of noise circling a delay line
// one period long, losing its highs and its level a little on every pass. An
// all-pass makes up the fraction of a sample the period needs, so the string
// is in tune at any pitch.
class PluckedString {
 public:
  PluckedString(double hz, int rate, double ring, double brightness, uint32_t seed) {
    hz = std::clamp(hz, 20.0, rate / 4.0);
    // The loop: the line, half a sample of averaging, and the all-pass's d.
    const double period = rate / hz;
    const size_t length = static_cast<size_t>(std::max(2.0, std::floor(period - 0.6)));
    const double d = period - 0.5 - static_cast<double>(length);
    allPass_ = (1.0 - d) / (1.0 + d);
    line_.assign(length, 0.0);
    Noise noise(seed);
    double low = 0, mean = 0, loudest = 0;
    for (double& v : line_) {
      low += brightness * (noise.Next() - low);
      v = low;
      mean += low / static_cast<double>(length);
    }
    // Centred and brought to full level, so a dull pluck is as loud as a bright one.
    for (double& v : line_) loudest = std::max(loudest, std::abs(v -= mean));
    if (loudest > 0)
      for (double& v : line_) v /= loudest;
    // The fundamental falls by 60 dB over ring seconds (ring * hz passes); the
    // averaging's own loss at the fundamental is made up.
    const double averaging = std::cos(std::numbers::pi * hz / rate);
    loss_ = std::min(0.99999, std::pow(10.0, -3.0 / (std::max(ring, 0.01) * hz)) / averaging);
  }
  double Next() {
    const double out = line_[pos_];
    const double averaged = 0.5 * (out + previous_);
    previous_ = out;
    const double shifted = allPass_ * averaged + allPassIn_ - allPass_ * allPassOut_;
    allPassIn_ = averaged;
    allPassOut_ = shifted;
    line_[pos_] = loss_ * shifted;
    pos_ = (pos_ + 1) % line_.size();
    return out;
  }

 private:
  std::vector<double> line_;
  size_t pos_ = 0;
  double previous_ = 0, allPass_ = 0, allPassIn_ = 0, allPassOut_ = 0, loss_ = 1;
};

double Envelope(const Instrument& in, double t, double held) {
  auto level = [&](double u) {
    if (u < in.attack) return u / in.attack;
    if (u < in.attack + in.decay) {
      const double x = 1.0 - (u - in.attack) / in.decay;
      return in.sustain + (1.0 - in.sustain) * x * x;
    }
    return in.sustain;
  };
  if (t < held) return level(t);
  if (in.release <= 0) return 0;
  const double x = std::max(0.0, 1.0 - (t - held) / in.release);
  return level(held) * x * x;
}

class Oscillator {
 public:
  double Next(const Instrument& in, double hz, double t, int rate) {
    const double step = std::min(hz / rate, 0.49);
    double s = 0;
    switch (in.osc) {
      case Osc::Pulse: {
        double duty = in.duty;
        if (in.pwmDepth != 0) duty += in.pwmDepth * std::sin(kTwoPi * in.pwmRate * t);
        duty = std::clamp(duty, 0.05, 0.95);
        double up = 1.0 + PolyBlep(phase_, step);
        double shifted = phase_ + (1.0 - duty);
        shifted -= std::floor(shifted);
        double down = 1.0 + PolyBlep(shifted, step);
        // Naive pulse from two saws; centred so thin duties carry no offset.
        s = (phase_ < duty ? 1.0 : -1.0) + (up - 1.0) - (down - 1.0) - (2.0 * duty - 1.0);
        break;
      }
      case Osc::Triangle:
        s = 4.0 * std::abs(phase_ - 0.5) - 1.0;
        break;
      case Osc::Saw:
        s = 2.0 * phase_ - 1.0 - PolyBlep(phase_, step);
        break;
      case Osc::Sine:
        s = std::sin(kTwoPi * phase_);
        break;
      case Osc::Fm: {
        const double index = in.index * (in.indexDecay > 0 ? std::exp(-t / in.indexDecay) : 1.0);
        s = std::sin(kTwoPi * phase_ + index * std::sin(kTwoPi * modPhase_));
        break;
      }
      case Osc::Pluck:  // strings and drums have their own voices
      case Osc::Drums:
        break;
    }
    phase_ += step;
    phase_ -= std::floor(phase_);
    modPhase_ += step * in.ratio;
    modPhase_ -= std::floor(modPhase_);
    return s;
  }

 private:
  double phase_ = 0, modPhase_ = 0;
};

void RenderNote(const Instrument& in, const Event& e, uint32_t seed, int rate, Stereo& out) {
  const double total = e.length + in.release;
  const size_t n = static_cast<size_t>(std::ceil(total * rate));
  const size_t start = static_cast<size_t>(std::llround(e.start * rate));
  // Chords without an arpeggio sound as separate notes, a little softer each.
  const bool arpeggio = in.arpRate > 0 && e.notes.size() > 1;
  const size_t voices = arpeggio ? 1 : e.notes.size();
  const double chordGain = voices > 1 ? 0.65 : 1.0;
  // Unison: the old two-oscillator detune, or several spread over +-detune.
  const int unison = in.unison > 1 ? in.unison : (in.detune != 0 ? 2 : 1);
  const double driveNorm = in.drive > 0 ? 1.0 / std::tanh(in.drive) : 1.0;
  for (size_t v = 0; v < voices; ++v) {
    std::vector<Oscillator> oscs(static_cast<size_t>(unison));
    std::vector<double> cents(static_cast<size_t>(unison), 0.0);
    for (int u = 0; u < unison; ++u) {
      if (in.unison > 1)
        cents[static_cast<size_t>(u)] = in.detune * (2.0 * u / (unison - 1) - 1.0);
      else
        cents[static_cast<size_t>(u)] = u == 0 ? 0.0 : in.detune;
    }
    Svf low, high;
    Noise breath(seed * 31u + static_cast<uint32_t>(v));
    double breathLow = 0;
    std::optional<PluckedString> pluck;
    if (in.osc == Osc::Pluck) {
      const double hz = NoteHz(e.notes[v] + in.octave * 12);
      const double brightness = 1.0 - std::exp(-kTwoPi * (in.cutoff > 0 ? in.cutoff : 3000.0) / rate);
      pluck.emplace(hz, rate, in.ring, brightness, seed * 7u + static_cast<uint32_t>(v));
    }
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / rate;
      double note = arpeggio ? e.notes[static_cast<size_t>(t * in.arpRate) % e.notes.size()] : e.notes[v];
      if (in.glide > 0 && e.fromNote >= 0 && t < in.glide && voices == 1)
        note = e.fromNote + (note - e.fromNote) * (t / in.glide);
      note += in.octave * 12;
      if (in.vibratoDepth != 0 && t > in.vibratoDelay) {
        const double fade = std::min(1.0, (t - in.vibratoDelay) / 0.2);
        note += fade * in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * (t - in.vibratoDelay));
      }
      const double env = Envelope(in, t, e.length);
      const double hz = NoteHz(note);
      double s = 0;
      if (pluck) {
        s = pluck->Next();
      } else {
        for (int u = 0; u < unison; ++u)
          s += oscs[static_cast<size_t>(u)].Next(in, hz * std::pow(2.0, cents[static_cast<size_t>(u)] / 1200.0), t,
                                                 rate);
        s /= unison > 2 ? std::sqrt(static_cast<double>(unison)) : unison;
      }
      if (in.breath > 0) {
        breathLow += 0.3 * (breath.Next() - breathLow);
        s += in.breath * breathLow * 3.0;
      }
      if (in.steps > 1) s = std::round(s * (in.steps - 1) / 2.0) / ((in.steps - 1) / 2.0);
      double lo = s, band = s, hi = s;
      if (in.cutoff > 0 && !pluck) {
        const double cutoff = in.cutoff * std::pow(2.0, in.sweep * std::exp(-t / in.sweepDecay));
        low.Step(s, cutoff, in.resonance, rate, lo, band, hi);
        s = lo;
      }
      if (in.highpass > 0) {
        high.Step(s, in.highpass, 0.7, rate, lo, band, hi);
        s = hi;
      }
      s *= env * e.velocity;
      if (in.drive > 0) s = std::tanh(in.drive * s) * driveNorm;
      out.Add(start + i, s * in.volume * chordGain, in.pan, in.send, in.verb);
    }
  }
}

// The kit: k kick, s snare, h closed hat, o open hat, c crash, t low tom,
// m high tom, p hand clap.
void RenderDrum(const Instrument& in, const Event& e, uint32_t seed, int rate, Stereo& out) {
  Noise noise(seed);
  const size_t start = static_cast<size_t>(std::llround(e.start * rate));
  // Ring length in seconds and stereo offset of each drum.
  struct DrumShape {
    char letter;
    double length, pan;
  };
  static constexpr DrumShape kShapes[] = {{'k', 0.35, 0},    {'s', 0.28, 0},    {'h', 0.08, 0.25}, {'o', 0.45, 0.25},
                                          {'c', 1.8, -0.25}, {'t', 0.45, -0.2}, {'m', 0.35, 0.2},  {'p', 0.3, 0}};
  double length = 0.3, pan = in.pan;
  for (const DrumShape& shape : kShapes) {
    if (shape.letter == e.drum) {
      length = shape.length * in.ring;
      pan += shape.pan;
    }
  }
  // The kit's own tuning and ring: every pitch times tune, every decay times ring.
  const double tune = in.tune, ring = in.ring;
  const size_t n = static_cast<size_t>(length * rate);
  double phase = 0, prev = 0, prevHigh = 0, band = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double white = noise.Next();
    // A first difference tilts the noise toward the highs for the metal.
    const double high = white - prev;
    prev = white;
    const double higher = high - prevHigh;
    prevHigh = high;
    band += 0.35 * (white - band);
    double s = 0;
    double hz = 0;
    switch (e.drum) {
      case 'k':
        hz = tune * (48 + 130 * std::exp(-t / 0.025));
        s = std::sin(kTwoPi * phase) * std::exp(-t / (0.16 * ring)) + (t < 0.004 ? 0.4 * white : 0.0);
        break;
      case 's':
        hz = tune * 190 * (1 + 0.3 * std::exp(-t / 0.01));
        s = 0.55 * std::sin(kTwoPi * phase) * std::exp(-t / (0.045 * ring)) +
            0.6 * (0.5 * white + 0.5 * high) * std::exp(-t / (0.075 * ring));
        break;
      case 'h':
        s = 0.5 * higher * std::exp(-t / (0.022 * ring));
        break;
      case 'o':
        s = 0.45 * higher * std::exp(-t / (0.14 * ring));
        break;
      case 'c':
        s = 0.38 * (0.6 * higher + 0.4 * high) * std::exp(-t / (0.55 * ring)) * std::min(1.0, t / 0.002);
        break;
      case 't':
        hz = tune * (82 + 70 * std::exp(-t / 0.06));
        s = std::sin(kTwoPi * phase) * std::exp(-t / (0.2 * ring)) + 0.15 * band * std::exp(-t / 0.03);
        break;
      case 'm':
        hz = tune * (130 + 90 * std::exp(-t / 0.05));
        s = std::sin(kTwoPi * phase) * std::exp(-t / (0.16 * ring)) + 0.15 * band * std::exp(-t / 0.03);
        break;
      case 'p': {
        // Three quick slaps, then the room.
        const double slap = std::fmod(t, 0.011);
        const double burst = t < 0.033 ? std::exp(-slap / 0.003) : std::exp(-(t - 0.033) / (0.08 * ring));
        s = 0.7 * (0.5 * high + 0.5 * band) * burst;
        break;
      }
    }
    phase += hz / rate;
    phase -= std::floor(phase);
    const double fadeOut = std::min(1.0, (length - t) / 0.01);
    double v = s * e.velocity;
    if (in.drive > 0) v = std::tanh(in.drive * v) / std::tanh(in.drive);
    out.Add(start + i, v * in.volume * fadeOut, pan, in.send, in.verb);
  }
}

// The room: eight damped comb filters in parallel and four all-passes in
// series per side, the right side's delays a little longer for width.
constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};  // at 44100 Hz
constexpr int kAllPasses[4] = {556, 441, 341, 225};
constexpr int kSpread = 23;

// Time for the room to fall by 80 dB.
double ReverbSeconds(double size) { return std::log(1e-4) / std::log(size) * kCombs[7] / 44100.0 + 0.05; }

void AddReverb(const Score& score, int rate, Stereo& mix) {
  const size_t frames = mix.left.size();
  const double scale = rate / 44100.0;
  for (int side = 0; side < 2; ++side) {
    std::vector<double> wet(frames, 0.0);
    for (int delay : kCombs) {
      const size_t d = static_cast<size_t>((delay + side * kSpread) * scale);
      std::vector<double> line(d, 0.0);
      double damped = 0;
      for (size_t i = 0, p = 0; i < frames; ++i, p = (p + 1) % d) {
        const double out = line[p];
        damped = out * (1 - score.reverbDamp) + damped * score.reverbDamp;
        line[p] = 0.015 * mix.verb[i] + damped * score.reverbSize;
        wet[i] += out;
      }
    }
    for (int delay : kAllPasses) {
      const size_t d = static_cast<size_t>((delay + side * kSpread) * scale);
      std::vector<double> line(d, 0.0);
      for (size_t i = 0, p = 0; i < frames; ++i, p = (p + 1) % d) {
        const double buffered = line[p];
        line[p] = wet[i] + buffered * 0.5;
        wet[i] = buffered - wet[i];
      }
    }
    std::vector<double>& out = side == 0 ? mix.left : mix.right;
    for (size_t i = 0; i < frames; ++i) out[i] += score.reverbMix * wet[i];
  }
}

}  // namespace

std::vector<float> RenderScore(const Score& score, int rate, const RenderOptions& options) {
  double seconds = score.lengthSeconds;
  if (seconds <= 0)
    for (const auto& [name, length] : score.voiceLengths) seconds = std::max(seconds, length);
  const size_t length = static_cast<size_t>(std::ceil(seconds * rate));
  // A loop is rendered on past its end until the last note, drum and echo have
  // died away; that tail is then laid over the start, which is what the start
  // sounds like when the track comes round again.
  double tail = 0;
  if (score.loops) {
    for (const Event& e : score.events) {
      const Instrument& in = score.instruments[e.instrument];
      tail = std::max(tail, e.start + (in.osc == Osc::Drums ? 1.8 * in.ring : e.length + in.release));
    }
    tail = std::max(0.0, tail - seconds);
    if (score.echoMix > 0 && score.echoFeedback > 0)
      tail += score.echoTime * (1.0 + std::log(1e-4) / std::log(score.echoFeedback));
    else if (score.echoMix > 0)
      tail += score.echoTime;
    if (score.reverbMix > 0) tail += ReverbSeconds(score.reverbSize);
  }
  const size_t frames = length + static_cast<size_t>(std::ceil(tail * rate));
  Stereo mix{std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0),
             std::vector<double>(frames, 0.0)};
  uint32_t seed = 1;
  for (const Event& e : score.events) {
    const Instrument& in = score.instruments[e.instrument];
    if (options.voice >= 0 && e.voice != static_cast<size_t>(options.voice)) {
      ++seed;  // the voices keep the noise they have in the whole mix
      continue;
    }
    if (in.osc == Osc::Drums) {
      RenderDrum(in, e, ++seed, rate, mix);
    } else {
      RenderNote(in, e, ++seed, rate, mix);
    }
  }
  if (score.echoMix > 0) {
    // Ping-pong: the echo of the send bus goes left, then right, then left...
    const size_t d = static_cast<size_t>(score.echoTime * rate);
    std::vector<double> echoL(frames, 0.0), echoR(frames, 0.0);
    for (size_t i = d; i < frames; ++i) {
      echoL[i] = mix.send[i - d] + score.echoFeedback * echoR[i - d];
      echoR[i] = score.echoFeedback * echoL[i - d];
    }
    for (size_t i = 0; i < frames; ++i) {
      mix.left[i] += score.echoMix * echoL[i];
      mix.right[i] += score.echoMix * echoR[i];
    }
  }
  if (score.reverbMix > 0) AddReverb(score, rate, mix);
  if (score.loops) {
    for (size_t i = length; i < frames; ++i) {
      mix.left[i % length] += mix.left[i];
      mix.right[i % length] += mix.right[i];
    }
  }
  // Bring the mix to the target loudness, but never let a peak pass 0.89.
  double power = 0, peak = 0;
  for (size_t i = 0; i < length; ++i) {
    power += mix.left[i] * mix.left[i] + mix.right[i] * mix.right[i];
    peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
  }
  const double rms = length > 0 ? std::sqrt(power / (2.0 * length)) : 0.0;
  double gain = rms > 0 ? score.loudness / rms : 0.0;
  if (peak * gain > 0.89) gain = 0.89 / peak;
  if (options.fixedGain > 0) gain = options.fixedGain;
  if (options.gainUsed != nullptr) *options.gainUsed = gain;
  // A track that ends gets a short fade, so a cut tail does not click; a loop
  // runs on into its start instead.
  const size_t fade = score.loops ? 0 : std::min<size_t>(length, static_cast<size_t>(0.02 * rate));
  std::vector<float> out(length * 2);
  for (size_t i = 0; i < length; ++i) {
    const double f = i + fade >= length ? static_cast<double>(length - i) / fade : 1.0;
    out[2 * i] = static_cast<float>(mix.left[i] * gain * f);
    out[2 * i + 1] = static_cast<float>(mix.right[i] * gain * f);
  }
  return out;
}

}  // namespace music
