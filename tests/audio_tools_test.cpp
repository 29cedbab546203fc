// Tests of the asset generators' languages: score timing and pitches, sound
// recipes, and the wave writer read back by the game's wave parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/riff_wave.h"
#include "tools/musicgen/score.h"
#include "tools/sfxgen/sfx_synth.h"
#include "tools/sfxgen/wav_file.h"

namespace {

struct Timed {
  double start, length;
  std::vector<double> notes;
};

// At 60 beats a minute a second is a beat, so event times read as beats.
std::vector<Timed> Events(const std::string& voice) {
  const std::string text = "tempo 60\ninstrument i pulse\ninstrument d drums\nvoice v i q8 " + voice + "\n";
  std::string error;
  const auto score = music::ParseScore(text, error);
  EXPECT_TRUE(score.has_value()) << error;
  std::vector<Timed> out;
  if (score)
    for (const auto& e : score->events) out.push_back({e.start, e.length, e.notes});
  return out;
}

TEST(ScoreLanguage, TimesAndPitchesOfNotes) {
  struct Case {
    const char* voice;
    std::vector<Timed> expected;
  };
  const Case cases[] = {
      {"c4 d8. e16", {{0, 1, {60}}, {1, 0.75, {62}}, {1.75, 0.25, {64}}}},
      {"o5 c+8 d-8 < b8 > c", {{0, 0.5, {73}}, {0.5, 0.5, {73}}, {1, 0.5, {71}}, {1.5, 1, {72}}}},
      {"l8 c r d", {{0, 0.5, {60}}, {1, 0.5, {62}}}},
      {"c4^8 d12", {{0, 1.5, {60}}, {1.5, 1.0 / 3, {62}}}},
      {"[c d | e]2", {{0, 1, {60}}, {1, 1, {62}}, {2, 1, {64}}, {3, 1, {60}}, {4, 1, {62}}}},
      {"[[c]2 d]2", {{0, 1, {60}}, {1, 1, {60}}, {2, 1, {62}}, {3, 1, {60}}, {4, 1, {60}}, {5, 1, {62}}}},
      {"k-2 c k0 c", {{0, 1, {58}}, {1, 1, {60}}}},
      {"(ceg)2 {Am7}2 o3 {B-}4", {{0, 2, {60, 64, 67}}, {2, 2, {69, 72, 76, 79}}, {4, 1, {58, 62, 65}}}},
      {"(c > e) e", {{0, 1, {60, 76}}, {1, 1, {64}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    const auto got = Events(c.voice);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].start, c.expected[i].start, 1e-9) << "event " << i;
      EXPECT_NEAR(got[i].length, c.expected[i].length, 1e-9) << "event " << i;
      EXPECT_EQ(got[i].notes, c.expected[i].notes) << "event " << i;
    }
  }
}

TEST(ScoreLanguage, GateAndDefinitions) {
  std::string error;
  const auto score = music::ParseScore(
      "tempo 120\ninstrument i pulse\ndefine up c d\n  e\nvoice v i q4 @up\nvoice w i @up @up\n", error);
  ASSERT_TRUE(score.has_value()) << error;
  ASSERT_EQ(score->voiceLengths.size(), 2u);
  EXPECT_NEAR(score->voiceLengths[0].second, 1.5, 1e-9);  // three quarters at 120
  EXPECT_NEAR(score->voiceLengths[1].second, 3.0, 1e-9);
  EXPECT_NEAR(score->events[0].length, 0.25, 1e-9);  // half of a quarter sounds
}

TEST(ScoreLanguage, RejectsBrokenScores) {
  const char* const bad[] = {
      "tempo 120\ninstrument i pulse\nvoice v i c x\n",
      "tempo 120\ninstrument i pulse\nvoice v i [c d\n",
      "tempo 120\ninstrument i pulse\nvoice v i @missing\n",
      "tempo 120\ninstrument i pulse\ndefine a @a\nvoice v i @a\n",
      "tempo 120\ninstrument i pulse\nvoice v i {Hm}4\n",
      "tempo 120\ninstrument i pulse\nvoice v i {Cmin9}4\n",
      "tempo 120\ninstrument i pulse\nvoice v nobody c\n",
      "tempo 120\ninstrument i pulse wobble=3\nvoice v i c\n",
      "tempo 120\nc d e\n",
      "tempo -5\ninstrument i pulse\nvoice v i c\n",
      "tempo 120\nreverb 1.2 0.3 0.2\ninstrument i pulse\nvoice v i c\n",
      "tempo 120\ninstrument i saw unison=0\nvoice v i c\n",
      "tempo 120\ninstrument i saw sweep=2,0\nvoice v i c\n",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(music::ParseScore(text, error).has_value());
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

// The level of a stretch of a rendered track, both channels.
double Rms(const std::vector<float>& stereo, double from, double to, int rate) {
  double power = 0;
  const size_t a = static_cast<size_t>(from * rate) * 2, b = static_cast<size_t>(to * rate) * 2;
  for (size_t i = a; i < b; ++i) power += stereo[i] * stereo[i];
  return std::sqrt(power / static_cast<double>(b - a));
}

TEST(ScoreRender, ALoopsTailIsLaidOverItsStartAndATrackThatEndsFadesOut) {
  // One note from 2 s to 3.75 s of a 4 s track (60 beats a minute), with a long
  // release and a room: what rings past the end belongs at the start of the
  // next time round.
  const std::string body =
      "tempo 60\nreverb 0.8 0.3 0.3\ninstrument i pluck ring=2 release=0.6\n"
      "instrument b sine release=0.6\nvoice v i r2 c2\nvoice w b r2 o3 c2\n";
  const int rate = 8000;
  for (const bool loops : {true, false}) {
    SCOPED_TRACE(loops ? "loop" : "once");
    std::string error;
    const auto score = music::ParseScore((loops ? "loop\n" : "") + body, error);
    ASSERT_TRUE(score.has_value()) << error;
    const auto samples = music::RenderScore(*score, rate);
    ASSERT_EQ(samples.size(), 4u * rate * 2);
    const double sounding = Rms(samples, 2.5, 3.5, rate);
    const double start = Rms(samples, 0.0, 0.1, rate);
    if (loops) {
      EXPECT_GT(start, sounding * 0.05);                           // the tail rings on at the start
      EXPECT_NEAR(samples[0], samples[samples.size() - 2], 0.05);  // and joins the end
    } else {
      EXPECT_EQ(start, 0.0);                    // a track that ends starts in silence
      EXPECT_NEAR(samples.back(), 0.0f, 1e-3);  // and fades to nothing
    }
    EXPECT_LT(Rms(samples, 1.0, 1.9, rate), sounding * 0.01);  // nothing before the note but that
  }
}

TEST(SoundRecipe, RendersToItsLengthAndPeak) {
  std::string error;
  const auto recipe = sfx::ParseRecipe(
      "peak 0.5\nlayer\n  length 0.2\n  wave square 0.25\n  pitch C5 0.2:C6\n"
      "layer\n  start 0.1\n  length 0.3\n  wave noise\n  pitch 8000\n"
      "  filter lowpass 2000 0.3:500 q 1.5\n",
      error);
  ASSERT_TRUE(recipe.has_value()) << error;
  const auto samples = sfx::Render(*recipe, 22050);
  EXPECT_NEAR(samples.size() / 22050.0, 0.4, 0.001);
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  EXPECT_NEAR(loudest, 0.5f, 1e-6);
}

// Power of samples at one frequency (a single bin of a Hann-windowed DFT).
double PowerAt(const std::vector<float>& samples, double hz, int rate) {
  double re = 0, im = 0;
  const double n = static_cast<double>(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / n);
    re += w * samples[i] * std::cos(2 * M_PI * hz * i / rate);
    im += w * samples[i] * std::sin(2 * M_PI * hz * i / rate);
  }
  return (re * re + im * im) / (n * n);
}

double Db(double ratio) { return 10 * std::log10(ratio); }

TEST(SoundRecipe, SharpWavesKeepNoHarmonicAboveTheBand) {
  // A 3000 Hz wave at 22050 Hz: its 3rd harmonic (9000 Hz) is in the band,
  // its 5th (15000 Hz) and 7th (21000 Hz) would fold back to 7050 and 1050 Hz.
  for (const char* wave : {"square", "saw"}) {
    SCOPED_TRACE(wave);
    std::string error;
    const auto recipe = sfx::ParseRecipe(
        std::string("layer\n  length 0.5\n  wave ") + wave + "\n  pitch 3000\n  envelope 0.01 0 1 0.01\n", error);
    ASSERT_TRUE(recipe.has_value()) << error;
    const auto samples = sfx::Render(*recipe, 22050);
    const double fundamental = PowerAt(samples, 3000, 22050);
    EXPECT_GT(Db(PowerAt(samples, 9000, 22050) / fundamental), -15);  // the 3rd harmonic stays
    EXPECT_LT(Db(PowerAt(samples, 7050, 22050) / fundamental), -70);  // no fold of the 5th
    EXPECT_LT(Db(PowerAt(samples, 1050, 22050) / fundamental), -70);  // nor of the 7th
  }
}

TEST(SoundRecipe, LoudnessSetsTheLevelAndThePeakCapsIt) {
  struct Case {
    const char* head;
    double rms, peak;  // expected; 0: not checked
  };
  const char* const layer = "layer\n  length 0.3\n  wave sine\n  pitch A4\n";
  const Case cases[] = {
      {"peak 0.9\nloudness 0.2\n", 0.2, 0.2 * std::sqrt(2.0)},  // a sine's peak is its RMS times root 2
      {"peak 0.5\nloudness 0.6\n", 0, 0.5},                     // capped by the peak
      {"peak 0.8\n", 0, 0.8},                                   // no loudness: to the peak
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    std::string error;
    const auto recipe = sfx::ParseRecipe(std::string(c.head) + layer, error);
    ASSERT_TRUE(recipe.has_value()) << error;
    const sfx::Level level = sfx::Measure(sfx::Render(*recipe, 22050));
    if (c.rms > 0) {
      EXPECT_NEAR(level.rms, c.rms, 1e-4);
    }
    EXPECT_NEAR(level.peak, c.peak, 0.01);
  }
}

TEST(SoundQuantizer, DitheredStepsWithShapedNoiseAndTrueSilence) {
  // A quiet 200 Hz tone (two steps of 8 bits) between stretches of silence.
  const int rate = 22050;
  std::vector<float> tone(rate / 2, 0.0f);
  for (size_t i = rate / 10; i < tone.size() - rate / 10; ++i)
    tone[i] = static_cast<float>(2.0 / 127 * std::sin(2 * M_PI * 200 * i / rate));
  const auto q = sfx::Quantize(tone, 8, rate, 7);
  ASSERT_EQ(q.size(), tone.size());
  for (float v : q) EXPECT_FLOAT_EQ(v * 127, std::round(v * 127));  // exactly on a step
  for (size_t i = 0; i < rate / 20; ++i) {
    EXPECT_EQ(q[i], 0.0f);                 // leading silence is not dithered
    EXPECT_EQ(q[q.size() - 1 - i], 0.0f);  // nor is the tail
  }
  // The error left over the tone is small at low frequencies and larger near
  // the top of the band.
  std::vector<float> error(q.size() - rate / 5);
  for (size_t i = 0; i < error.size(); ++i) error[i] = q[i + rate / 10] - tone[i + rate / 10];
  double low = 0, high = 0;
  for (double hz : {600.0, 900.0, 1300.0}) low += PowerAt(error, hz, rate);
  for (double hz : {8000.0, 9000.0, 10000.0}) high += PowerAt(error, hz, rate);
  EXPECT_LT(Db(low / high), -15);
  // The tone itself comes through, undistorted by the steps.
  EXPECT_NEAR(Db(PowerAt(q, 200, rate) / PowerAt(tone, 200, rate)), 0, 0.5);
}

// The pitch of a steady stretch: the lag, near the expected period, at which
// the left channel best matches itself, refined between samples.
double MeasuredHz(const std::vector<float>& stereo, double from, double to, int rate, double expectedHz) {
  const size_t a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
  auto match = [&](size_t lag) {
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += stereo[2 * i] * stereo[2 * (i + lag)];
    return sum;
  };
  const double period = rate / expectedHz;
  size_t best = static_cast<size_t>(period * 0.8);
  for (size_t lag = best; lag <= static_cast<size_t>(period * 1.2) + 1; ++lag)
    if (match(lag) > match(best)) best = lag;
  const double l = match(best - 1), c = match(best), r = match(best + 1);
  return rate / (static_cast<double>(best) + 0.5 * (l - r) / (l - 2 * c + r));
}

TEST(ScoreRender, PluckedStringsAreInTuneAcrossTheRange) {
  const int rate = 22050;
  for (const char* note : {"o2 a", "o3 e", "o4 a", "o5 c+", "o6 g"}) {
    SCOPED_TRACE(note);
    std::string error;
    const auto score = music::ParseScore(
        std::string("tempo 60\ninstrument p pluck ring=4 cutoff=1500\nvoice v p ") + note + "1\n", error);
    ASSERT_TRUE(score.has_value()) << error;
    const double wanted = 440.0 * std::pow(2.0, (score->events[0].notes[0] - 69) / 12.0);
    const double hz = MeasuredHz(music::RenderScore(*score, rate), 0.2, 0.6, rate, wanted);
    EXPECT_NEAR(1200 * std::log2(hz / wanted), 0, 3) << hz << " Hz for " << wanted;  // cents
  }
}

TEST(SoundRecipe, RejectsBrokenRecipes) {
  const char* const bad[] = {
      "",  // no layer
      "layer\n  wave organ\n",
      "layer\n  pitch H4\n",
      "layer\n  length -1\n",
      "layer\n  envelope 0 0.1 0.5 0.1\n",
      "layer\n  wave voice\n",  // a voice needs vowels
      "layer\n  vowels 0:x\n",
      "layer\n  notes C4\n",
      "layer\n  arpeggio 0.1 sometimes 0 4 7\n",
      "length 0.1\n",  // a layer key before any layer
      "loudness 0\nlayer\n",
      "loudness 1.5\nlayer\n",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(sfx::ParseRecipe(text, error).has_value());
  }
}

TEST(WavWriter, ImagesReadBackThroughTheGamesParser) {
  struct Case {
    int channels, rate, bits;
    size_t samples;
  };
  const Case cases[] = {{1, 22050, 8, 1001}, {1, 44100, 16, 500}, {2, 22050, 16, 800}, {1, 8000, 8, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << "-bit " << c.channels << "ch " << c.samples);
    std::vector<float> samples(c.samples);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(i * 0.1f) * 1.2f;  // clamps
    const auto bytes = audiotools::EncodeWav(samples, c.channels, c.rate, c.bits);
    const auto wave = ParseRiffWave(bytes);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->format.channels, c.channels);
    EXPECT_EQ(wave->format.sampleRate, static_cast<uint32_t>(c.rate));
    EXPECT_EQ(wave->format.bitsPerSample, c.bits);
    EXPECT_EQ(wave->samples.size(), c.samples * c.bits / 8);
    if (c.bits == 8 && c.samples > 100) {  // long enough to reach both clamps
      EXPECT_EQ(*std::max_element(wave->samples.begin(), wave->samples.end()), 255);
      EXPECT_EQ(*std::min_element(wave->samples.begin(), wave->samples.end()), 1);
    }
  }
}

TEST(NoteNames, ParseToNoteNumbersAndHertz) {
  EXPECT_EQ(audiotools::ParseNoteNumber("C4"), 60);
  EXPECT_EQ(audiotools::ParseNoteNumber("F#5"), 78);
  EXPECT_EQ(audiotools::ParseNoteNumber("Bb3"), 58);
  EXPECT_EQ(audiotools::ParseNoteNumber("C-1"), 0);
  EXPECT_FALSE(audiotools::ParseNoteNumber("H4").has_value());
  EXPECT_FALSE(audiotools::ParseNoteNumber("C").has_value());
  EXPECT_NEAR(*audiotools::ParseFrequency("A4"), 440.0, 1e-9);
  EXPECT_NEAR(*audiotools::ParseFrequency("523.25"), 523.25, 1e-9);
  EXPECT_FALSE(audiotools::ParseFrequency("-3").has_value());
  EXPECT_FALSE(audiotools::ParseFrequency("12x").has_value());
}

}  // namespace
