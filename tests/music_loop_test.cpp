// Every looping track through the real music device across its restart: the
// mixer writes its output to a file (SDL's disk audio driver, which keeps
// real time), while the test polls and restarts the track as the game's
// per-frame music decision does.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_music_device.h"

namespace fs = std::filesystem;

namespace {

const fs::path kMusic = fs::path(ZK_ASSETS_DIR) / "music";

std::string Status(MusicDevice& device, const std::string& item) {
  std::string reply;
  device.SendCommand("status MIDI_1 " + item, &reply);
  return reply;
}

struct Capture {
  std::vector<float> left, right;  // the mixer's output, -1..1
  int rate = 0;
  size_t start = 0;  // first frame after the test's "play"
  size_t seam = 0;   // where the track came round to its start (within a few ms)
};

// Plays the last lead milliseconds of the track and then one poll after
// another, at the game's default frame length, until after wrap milliseconds
// past its restart.
Capture PlayAcrossTheRestart(const std::string& track, long lead, long wrap) {
  const fs::path file = fs::temp_directory_path() / ("zk-loop-" + std::to_string(::getpid()) + "-" + track + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Capture c;
  size_t writtenBeforePlay = 0;
  {
    SdlMusicDevice music;
    music.SendCommand("open \"" + (kMusic / (track + ".mp3")).string() + "\" alias MIDI_1", nullptr);
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&c.rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2) {
      ADD_FAILURE() << "the mixer did not open as 16-bit stereo";
      return c;
    }
    const long length = std::atol(Status(music, "length").c_str());
    if (length <= lead) {
      ADD_FAILURE() << "the track did not load";
      return c;
    }
    std::error_code ec;
    writtenBeforePlay = static_cast<size_t>(fs::file_size(file, ec)) / 4;
    music.SendCommand("play MIDI_1 from " + std::to_string(length - lead) + " notify", nullptr);
    const auto played = std::chrono::steady_clock::now();
    const auto until = played + std::chrono::milliseconds(lead + wrap);
    while (std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(34));
      if (Status(music, "mode") == "stopped") music.SendCommand("play MIDI_1 from 0 notify", nullptr);
    }
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(file);
  const size_t frames = bytes.size() / 4;
  for (size_t i = 0; i < frames; ++i) {
    int16_t l, r;
    std::memcpy(&l, &bytes[4 * i], 2);
    std::memcpy(&r, &bytes[4 * i + 2], 2);
    c.left.push_back(l / 32768.0f);
    c.right.push_back(r / 32768.0f);
  }
  // The music begins at the first mixed buffer after the play command.
  const float audible = 0.001f;
  c.start = writtenBeforePlay;
  while (c.start < frames && std::max(std::abs(c.left[c.start]), std::abs(c.right[c.start])) < audible) ++c.start;
  c.seam = c.start + static_cast<size_t>(lead) * static_cast<size_t>(c.rate) / 1000;
  return c;
}

float Level(const Capture& c, size_t i) { return std::max(std::abs(c.left[i]), std::abs(c.right[i])); }

// The longest run of frames below -50 dBFS between from and to.
size_t LongestQuiet(const Capture& c, size_t from, size_t to) {
  const float floor = std::pow(10.0f, -50.0f / 20.0f);
  size_t longest = 0, run = 0;
  for (size_t i = from; i < to; ++i) {
    run = Level(c, i) < floor ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// The largest sample-to-sample change of either channel between from and to.
float LargestStep(const Capture& c, size_t from, size_t to) {
  float largest = 0;
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
    largest = std::max({largest, std::abs(c.left[i] - c.left[i - 1]), std::abs(c.right[i] - c.right[i - 1])});
  return largest;
}

// The track's own samples at its own rate (gapless: without the encoder's
// delay and padding), interleaved stereo, -1..1.
std::vector<float> DecodeTrack(const std::string& track, long& rate) {
  std::vector<float> out;
  int error = 0, channels = 0, encoding = 0;
  mpg123_handle* decoder = mpg123_new(nullptr, &error);
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
  mpg123_format_none(decoder);
  mpg123_format(decoder, 22050, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(decoder, (kMusic / (track + ".mp3")).c_str()) == MPG123_OK &&
      mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK) {
    std::vector<int16_t> block(2304);
    size_t bytes = 0;
    while (mpg123_read(decoder, block.data(), block.size() * 2, &bytes) == MPG123_OK || bytes > 0) {
      for (size_t i = 0; i < bytes / 2; ++i) out.push_back(block[i] / 32768.0f);
      if (bytes == 0) break;
    }
  }
  mpg123_delete(decoder);
  return out;
}

// The largest sample-to-sample change across the track's join (its last and
// first span seconds, played one after the other): the steps the music
// itself makes there, downbeat included.
float LargestStepAcrossTheJoin(const std::vector<float>& track, long rate, double span) {
  const size_t frames = track.size() / 2;
  const size_t n = static_cast<size_t>(span * rate);
  float largest = 0;
  for (size_t k = frames - n + 1; k < frames + n; ++k) {
    const size_t a = (k - 1) % frames, b = k % frames;
    for (size_t ch = 0; ch < 2; ++ch) largest = std::max(largest, std::abs(track[2 * b + ch] - track[2 * a + ch]));
  }
  return largest;
}

class LoopingTrack : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopingTrack, RunsFromItsEndIntoItsStartWithoutAGapOrAClick) {
  constexpr long kLead = 400, kWrap = 300;
  const Capture c = PlayAcrossTheRestart(GetParam(), kLead, kWrap);
  ASSERT_GT(c.rate, 0);
  const size_t ms = static_cast<size_t>(c.rate) / 1000;
  const size_t end = c.seam + static_cast<size_t>(kWrap - 100) * ms;
  ASSERT_LT(c.start, c.seam);
  ASSERT_LT(end, c.left.size()) << "the capture stopped early";

  // Nothing falls silent for more than 5 ms, at the seam or anywhere near it.
  EXPECT_LE(LongestQuiet(c, c.start, end), 5 * ms);

  // At the seam (found to within the decoder's start and the poll) the
  // waveform moves no more from one sample to the next than the track's own
  // end and start do when joined.
  long rate = 0;
  const std::vector<float> track = DecodeTrack(GetParam(), rate);
  ASSERT_GT(track.size(), static_cast<size_t>(rate));
  const float atSeam = LargestStep(c, c.seam - 15 * ms, c.seam + 15 * ms);
  const float joined = LargestStepAcrossTheJoin(track, rate, 0.02);
  EXPECT_LE(atSeam, joined * 1.1f) << "a step at the seam: " << atSeam << " against " << joined;
}

// A track asked only now and then (a track that does not loop, polled again
// after a round start) is "playing" to its very end and then "stopped", and
// is not run on into its start.
TEST(MusicDevice, ATrackPolledNowAndThenAnswersTrulyToItsEnd) {
  const fs::path file = fs::temp_directory_path() / ("zk-once-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    SdlMusicDevice music;
    music.SendCommand("open \"" + (kMusic / "Game_Start.mp3").string() + "\" alias MIDI_1", nullptr);
    const long length = std::atol(Status(music, "length").c_str());
    ASSERT_GT(length, 1000);
    music.SendCommand("play MIDI_1 from " + std::to_string(length - 150) + " notify", nullptr);
    EXPECT_EQ(Status(music, "mode"), "playing");  // 150 ms before its end
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(Status(music, "mode"), "stopped");
  }
  fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Music, LoopingTrack,
                         ::testing::Values("Stage_Theme", "Stage_Theme2", "Stage_Theme3", "Pirate_Bonus", "Frog_Bonus",
                                           "Wheelrun", "Velmor_Boss", "Velmor_Bonusstage", "Dinga_Op", "Dinga_Next",
                                           "Kelmodo_Boss"));

}  // namespace
