// Plays a parsed score: one synthesised voice per note event, drums, a
// ping-pong echo, then levelling of the whole mix.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/musicgen/score.h"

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

// The dry mix and the mono bus that feeds the echo.
struct Stereo {
  std::vector<double> left, right, send;
  void Add(size_t at, double value, double pan, double echoSend) {
    if (at >= left.size()) return;
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    left[at] += value * std::cos(angle);
    right[at] += value * std::sin(angle);
    send[at] += value * echoSend;
  }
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

void RenderNote(const Instrument& in, const Event& e, int rate, Stereo& out) {
  const double total = e.length + in.release;
  const size_t n = static_cast<size_t>(std::ceil(total * rate));
  const size_t start = static_cast<size_t>(std::llround(e.start * rate));
  // Chords without an arpeggio sound as separate notes, a little softer each.
  const bool arpeggio = in.arpRate > 0 && e.notes.size() > 1;
  const size_t voices = arpeggio ? 1 : e.notes.size();
  const double chordGain = voices > 1 ? 0.65 : 1.0;
  for (size_t v = 0; v < voices; ++v) {
    Oscillator main, second;
    double low1 = 0, low2 = 0;
    const double lowCoeff = in.cutoff > 0 ? 1.0 - std::exp(-kTwoPi * in.cutoff / rate) : 1.0;
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / rate;
      double note =
          arpeggio ? e.notes[static_cast<size_t>(t * in.arpRate) % e.notes.size()] : e.notes[v];
      if (in.glide > 0 && e.fromNote >= 0 && t < in.glide && voices == 1)
        note = e.fromNote + (note - e.fromNote) * (t / in.glide);
      note += in.octave * 12;
      if (in.vibratoDepth != 0 && t > in.vibratoDelay) {
        const double fade = std::min(1.0, (t - in.vibratoDelay) / 0.2);
        note += fade * in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * (t - in.vibratoDelay));
      }
      const double env = Envelope(in, t, e.length);
      const double hz = NoteHz(note);
      double s = main.Next(in, hz, t, rate);
      if (in.detune != 0)
        s = 0.5 * (s + second.Next(in, hz * std::pow(2.0, in.detune / 1200.0), t, rate));
      if (in.steps > 1) s = std::round(s * (in.steps - 1) / 2.0) / ((in.steps - 1) / 2.0);
      if (in.cutoff > 0) {
        low1 += lowCoeff * (s - low1);
        low2 += lowCoeff * (low1 - low2);
        s = low2;
      }
      out.Add(start + i, s * env * e.velocity * in.volume * chordGain, in.pan, in.send);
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
  static constexpr DrumShape kShapes[] = {{'k', 0.35, 0},    {'s', 0.28, 0},    {'h', 0.08, 0.25},
                                          {'o', 0.45, 0.25}, {'c', 1.8, -0.25}, {'t', 0.45, -0.2},
                                          {'m', 0.35, 0.2},  {'p', 0.3, 0}};
  double length = 0.3, pan = in.pan;
  for (const DrumShape& shape : kShapes) {
    if (shape.letter == e.drum) {
      length = shape.length;
      pan += shape.pan;
    }
  }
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
        hz = 48 + 130 * std::exp(-t / 0.025);
        s = std::sin(kTwoPi * phase) * std::exp(-t / 0.16) + (t < 0.004 ? 0.4 * white : 0.0);
        break;
      case 's':
        hz = 190 * (1 + 0.3 * std::exp(-t / 0.01));
        s = 0.55 * std::sin(kTwoPi * phase) * std::exp(-t / 0.045) +
            0.6 * (0.5 * white + 0.5 * high) * std::exp(-t / 0.075);
        break;
      case 'h':
        s = 0.5 * higher * std::exp(-t / 0.022);
        break;
      case 'o':
        s = 0.45 * higher * std::exp(-t / 0.14);
        break;
      case 'c':
        s = 0.5 * (0.6 * higher + 0.4 * high) * std::exp(-t / 0.55) * std::min(1.0, t / 0.002);
        break;
      case 't':
        hz = 82 + 70 * std::exp(-t / 0.06);
        s = std::sin(kTwoPi * phase) * std::exp(-t / 0.2) + 0.15 * band * std::exp(-t / 0.03);
        break;
      case 'm':
        hz = 130 + 90 * std::exp(-t / 0.05);
        s = std::sin(kTwoPi * phase) * std::exp(-t / 0.16) + 0.15 * band * std::exp(-t / 0.03);
        break;
      case 'p': {
        // Three quick slaps, then the room.
        const double slap = std::fmod(t, 0.011);
        const double burst = t < 0.033 ? std::exp(-slap / 0.003) : std::exp(-(t - 0.033) / 0.08);
        s = 0.7 * (0.5 * high + 0.5 * band) * burst;
        break;
      }
    }
    phase += hz / rate;
    phase -= std::floor(phase);
    const double fadeOut = std::min(1.0, (length - t) / 0.01);
    out.Add(start + i, s * e.velocity * in.volume * fadeOut, pan, in.send);
  }
}

}  // namespace

std::vector<float> RenderScore(const Score& score, int rate) {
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
      tail = std::max(tail, e.start + (in.osc == Osc::Drums ? 1.8 : e.length + in.release));
    }
    tail = std::max(0.0, tail - seconds);
    if (score.echoMix > 0 && score.echoFeedback > 0)
      tail += score.echoTime * (1.0 + std::log(1e-4) / std::log(score.echoFeedback));
    else if (score.echoMix > 0)
      tail += score.echoTime;
  }
  const size_t frames = length + static_cast<size_t>(std::ceil(tail * rate));
  Stereo mix{std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0),
             std::vector<double>(frames, 0.0)};
  uint32_t seed = 1;
  for (const Event& e : score.events) {
    const Instrument& in = score.instruments[e.instrument];
    if (in.osc == Osc::Drums) {
      RenderDrum(in, e, ++seed, rate, mix);
    } else {
      RenderNote(in, e, rate, mix);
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
