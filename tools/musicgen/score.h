// Music scores: the text format (described in main.cpp) parsed into
// instruments and timed note events, and the renderer that plays them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace music {

enum class Osc { Pulse, Triangle, Saw, Sine, Fm, Pluck, Drums };

struct Instrument {
  std::string name;
  Osc osc = Osc::Pulse;
  double duty = 0.5, pwmRate = 0, pwmDepth = 0;
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.05;
  double volume = 0.5, pan = 0;
  double send = 0.7;                                              // share of the voice that goes to the echo
  double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0.15;  // depth in semitones
  double detune = 0;                                              // cents of a second, detuned oscillator (0: none)
  double arpRate = 0;                             // chords become one note cycling this many times a second
  double ratio = 2, index = 1, indexDecay = 0.3;  // fm: modulator ratio, peak index, seconds
  double cutoff = 0;                              // low-pass in hertz, 0: none
  double resonance = 0.7;                         // the low-pass's Q
  double sweep = 0, sweepDecay = 0.2;             // cutoff starts this many octaves up, falls back
  double highpass = 0;                            // hertz, 0: none (keeps the lows for the bass)
  int unison = 1;                                 // oscillators spread over +-detune cents
  double drive = 0;                               // soft saturation, 0: clean
  double breath = 0;                              // noise breathed into the tone (flutes)
  double ring = 1;                                // pluck: seconds to fade; drums: ring lengths times this
  double tune = 1;                                // drums: pitch ratio of the tuned drums
  double verb = 0.5;                              // share going to the reverb
  int steps = 0;                                  // amplitude steps (4-bit triangle: 16)
  int octave = 0;
  double glide = 0;  // seconds to slide from the previous note of the voice
};

struct Event {
  size_t instrument = 0;
  size_t voice = 0;              // index into Score::voiceLengths
  double start = 0, length = 0;  // seconds; length is how long the note is held
  std::vector<double> notes;     // note numbers (C4 = 60); several for an arpeggio
  double velocity = 1;
  char drum = 0;         // drums: the drum letter
  double fromNote = -1;  // glide start, -1: none
};

struct Score {
  double tempo = 120;        // quarter notes per minute
  double lengthSeconds = 0;  // render length; 0: the longest voice
  double echoTime = 0, echoFeedback = 0, echoMix = 0;
  double reverbSize = 0, reverbDamp = 0.3, reverbMix = 0;
  double loudness = 0.16;  // target RMS of the mix before the peak limit
  bool loops = false;
  std::vector<Instrument> instruments;
  std::vector<Event> events;
  std::vector<std::pair<std::string, double>> voiceLengths;  // seconds per voice
};

std::optional<Score> ParseScore(const std::string& text, std::string& error);

// What to render: the whole mix levelled to the score's loudness, or one
// voice alone at the gain the whole mix was given (to weigh the voices).
struct RenderOptions {
  int voice = -1;        // index into Score::voiceLengths; -1: every voice
  double fixedGain = 0;  // 0: level the mix; else this gain
  double* gainUsed = nullptr;
};

// Interleaved stereo samples in [-1, 1].
std::vector<float> RenderScore(const Score& score, int rate, const RenderOptions& options = {});

}  // namespace music
