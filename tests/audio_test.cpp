// Tests of the wave parser, the sound kits, the music devices and the
// committed sound and music files.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_table.h"
#include "audio/track_names.h"
#include "platform/music_command.h"
#include "platform/recording_audio.h"
#include "platform/riff_wave.h"
#include "platform/sdl_music_device.h"
#include "platform/sdl_sound_kit.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits with the low byte first, the order RIFF uses for its numbers. Higher bits
// are dropped by the casts, so PutU32 can hand over its two halves: 0x12345678 goes out as 78 56
// 34 12.
void PutU16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a tag must have at least four; this is why
// "fmt " carries its trailing space.
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The defaults describe an 8-bit mono image, so a case names just the field it changes. The two
// overrides are signed and wider than the values they replace, which leaves 0 usable as a
// deliberately wrong value.
struct FmtFields {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 8;
  int32_t blockAlign = -1, byteRate = -1;  // -1: the consistent value
  uint32_t chunkSize = 16;
};

Bytes FmtChunk(const FmtFields& f) {
  Bytes b;
  PutTag(b, "fmt ");
  PutU32(b, f.chunkSize);
  // Bytes in one frame: 16-bit stereo gives 2 * 16 / 8 = 4. An override goes into the byte rate
  // below as well, so a block align of 2 on the default format also declares 44100 bytes a second,
  // and the two fields agree with each other but not with the channels and bits.
  const uint16_t align =
      f.blockAlign >= 0 ? static_cast<uint16_t>(f.blockAlign) : static_cast<uint16_t>(f.channels * f.bits / 8);
  PutU16(b, f.tag);
  PutU16(b, f.channels);
  PutU32(b, f.rate);
  PutU32(b, f.byteRate >= 0 ? static_cast<uint32_t>(f.byteRate) : f.rate * align);
  PutU16(b, align);
  PutU16(b, f.bits);
  // The 16 bytes of fields are written whatever chunkSize says, so a declared 14 is smaller than
  // what follows. Sizes above 16 are filled up with zeros, and the limit of 64 keeps a huge
  // declared size from producing a huge image.
  for (uint32_t i = 16; i < f.chunkSize && i < 64; ++i) b.push_back(0);
  return b;
}

// The declared size is 64 bits wide so that 0xFFFFFFFF remains a size that a test can ask for,
// distinct from the -1 that means the true one.
Bytes Chunk(const char* tag, const Bytes& body, int64_t declared = -1) {
  Bytes b;
  PutTag(b, tag);
  PutU32(b, declared >= 0 ? static_cast<uint32_t>(declared) : static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets. The pad byte is not counted in the size field: a LIST body
  // of 7 bytes declares 7 but takes 8 + 7 + 1 = 16 bytes. Without it the next tag would be looked
  // for one byte too far.
  if (body.size() & 1) b.push_back(0);
  return b;
}

// RIFF header around the given chunks; riffSize -1 means the true size.
Bytes Riff(const std::vector<Bytes>& chunks, int64_t riffSize = -1, const char* form = "WAVE") {
  Bytes inner;
  for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
  Bytes b;
  PutTag(b, "RIFF");
  // The RIFF size counts the form tag and the chunks but not the eight bytes of tag and size
  // before them. For GoodWave that is 4 + 24 + 2214 = 2242 in an image of 2250 bytes.
  PutU32(b, riffSize >= 0 ? static_cast<uint32_t>(riffSize) : static_cast<uint32_t>(4 + inner.size()));
  PutTag(b, form);
  b.insert(b.end(), inner.begin(), inner.end());
  return b;
}

// The step of 37 is odd, so 256 bytes pass before the pattern repeats (1, 38, 75, ...). A parser
// that returned samples shifted by a byte would therefore fail the comparison.
Bytes Samples(size_t n, uint8_t seed = 1) {
  Bytes s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(seed + i * 37);
  return s;
}

// A tenth of a second of sound. The odd length of 2205 bytes also brings a pad byte into the
// image.
Bytes GoodWave() { return Riff({FmtChunk({}), Chunk("data", Samples(2205))}); }

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened yields
// an empty vector, which then shows up in the asset tests as a failed parse under the name of that
// file.
Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kAssets = ZK_ASSETS_DIR;

// ---------------------------------------------------------------- RIFF WAVE

TEST(RiffWave, ReadsFormatAndSamplesOfGoodImages) {
  struct Case {
    const char* name;
    FmtFields fmt;
    std::vector<Bytes> before;  // chunks between fmt and data
    size_t sampleBytes;
  };
  // Each sample count is a whole number of frames for its format: 882 bytes are 441 16-bit mono
  // frames, 400 are 100 stereo ones. The odd counts 2205, 801 and 99 put a pad byte after the
  // data, and the 7-byte LIST puts one in front of it.
  const Case cases[] = {
      {"8-bit mono", {}, {}, 2205},
      {"16-bit mono 44100", {.rate = 44100, .bits = 16}, {}, 882},
      {"16-bit stereo", {.channels = 2, .bits = 16}, {}, 400},
      {"8-bit 8000 Hz", {.rate = 8000}, {}, 801},
      {"extended fmt and an odd LIST chunk", {.chunkSize = 18}, {Chunk("LIST", Samples(7))}, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> chunks = {FmtChunk(c.fmt)};
    chunks.insert(chunks.end(), c.before.begin(), c.before.end());
    const Bytes samples = Samples(c.sampleBytes);
    chunks.push_back(Chunk("data", samples));
    // The parsed samples point into this buffer, as the mutation test below checks, so the image
    // has to outlive the result.
    const Bytes image = Riff(chunks);
    const auto wave = ParseRiffWave(image);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->format.channels, c.fmt.channels);
    EXPECT_EQ(wave->format.sampleRate, c.fmt.rate);
    EXPECT_EQ(wave->format.bitsPerSample, c.fmt.bits);
    // Comparing the whole content also shows that the pad byte after an odd data chunk is not
    // handed out as a sample.
    EXPECT_EQ(Bytes(wave->samples.begin(), wave->samples.end()), samples);
  }
}

TEST(RiffWave, RejectsMalformedImages) {
  struct Case {
    const char* name;
    Bytes image;
  };
  // 100 bytes divide evenly into 8-bit, 16-bit and 32-bit mono frames and need no pad byte. A case
  // built on this chunk is thus not refused for a broken frame, and a declared size of 101 really
  // is one past the end.
  const Bytes data = Chunk("data", Samples(100));
  // Sample counts are fitted to the odd formats, 99 bytes for 24-bit and 96 for six channels, so
  // the format itself is what must be refused. A chunk size of 0xFFFFFFF8 plus its 8 header bytes
  // wraps to 0 in 32 bits, which would leave a careless reader standing on the same chunk.
  const Case cases[] = {
      {"empty", {}},
      {"header only", Bytes{'R', 'I', 'F', 'F'}},
      {"RIFX",
       [] {
         Bytes b = GoodWave();
         b[3] = 'X';
         return b;
       }()},
      {"not WAVE", Riff({FmtChunk({}), data}, -1, "AVI ")},
      {"RIFF size past the end", Riff({FmtChunk({}), data}, 1000)},
      {"RIFF size 0xFFFFFFFF", Riff({FmtChunk({}), data}, 0xFFFFFFFF)},
      {"RIFF size below the form", Riff({FmtChunk({}), data}, 2)},
      {"data size past the end", Riff({FmtChunk({}), Chunk("data", Samples(100), 101)})},
      {"data size 0xFFFFFFFF", Riff({FmtChunk({}), Chunk("data", Samples(100), 0xFFFFFFFF)})},
      {"chunk size 0xFFFFFFF8", Riff({FmtChunk({}), Chunk("junk", {}, 0xFFFFFFF8), data})},
      {"empty data", Riff({FmtChunk({}), Chunk("data", {})})},
      {"fmt too short", Riff({FmtChunk({.chunkSize = 14}), data})},
      {"float samples", Riff({FmtChunk({.tag = 3, .bits = 32}), data})},
      {"extensible format", Riff({FmtChunk({.tag = 0xFFFE, .chunkSize = 40}), data})},
      {"24-bit", Riff({FmtChunk({.bits = 24}), Chunk("data", Samples(99))})},
      {"no channels", Riff({FmtChunk({.channels = 0}), data})},
      {"six channels", Riff({FmtChunk({.channels = 6}), Chunk("data", Samples(96))})},
      {"zero rate", Riff({FmtChunk({.rate = 0}), data})},
      {"absurd rate", Riff({FmtChunk({.rate = 0x7FFFFFFF}), data})},
      {"wrong block align", Riff({FmtChunk({.blockAlign = 2}), data})},
      {"wrong byte rate", Riff({FmtChunk({.byteRate = 1}), data})},
      {"two fmt chunks", Riff({FmtChunk({}), FmtChunk({}), data})},
      {"data before fmt", Riff({data, FmtChunk({})})},
      {"no data", Riff({FmtChunk({})})},
      {"no fmt", Riff({data})},
      {"half a 16-bit frame", Riff({FmtChunk({.bits = 16}), Chunk("data", Samples(101))})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseRiffWave(c.image).has_value());
  }
}

// Every prefix sits in a buffer of its exact size, so a sanitizer build
// catches any read past the end.
TEST(RiffWave, EveryTruncationIsRejected) {
  const Bytes good = Riff({FmtChunk({}), Chunk("LIST", Samples(9)), Chunk("data", Samples(64))});
  ASSERT_TRUE(ParseRiffWave(good).has_value());
  // The loop stops one short of the full 126 bytes, which do parse. The RIFF size stays at 118 in
  // every prefix that contains it, so each one declares more than it holds.
  for (size_t n = 0; n < good.size(); ++n) {
    const Bytes prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(ParseRiffWave(prefix).has_value()) << "length " << n;
  }
}

TEST(RiffWave, MutatedImagesNeverLeaveTheBuffer) {
  const Bytes good = Riff({FmtChunk({}), Chunk("LIST", Samples(9)), Chunk("data", Samples(64))});
  // A fixed seed makes all 5000 rounds the same on each run, so a failure can be repeated. The
  // seed must not be 0, because these shifts and xors would then return 0 forever.
  uint32_t state = 12345;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int round = 0; round < 5000; ++round) {
    Bytes image = good;
    // One to four bytes are overwritten, at places that may coincide. Size fields and tags are hit
    // as readily as samples.
    for (int k = 1 + static_cast<int>(next() % 4); k > 0; --k)
      image[next() % image.size()] = static_cast<uint8_t>(next());
    // Cuts 0 to 7 bytes off the end after the changes, so declared sizes can also run past the
    // data. The vector keeps its allocation when it shrinks, so the checks below compare against
    // the current size.
    image.erase(image.end() - static_cast<std::ptrdiff_t>(next() % 8), image.end());
    const auto wave = ParseRiffWave(image);
    // A rejected image is a fine outcome; what matters is that an accepted one stays within
    // bounds.
    if (!wave) continue;
    EXPECT_GE(wave->samples.data(), image.data());
    EXPECT_LE(wave->samples.data() + wave->samples.size(), image.data() + image.size());
    // Accepted samples must be whole frames. The division needs a block align above 0, which the
    // "no channels" case above requires of the parser by having such a format refused.
    EXPECT_EQ(wave->samples.size() % wave->format.blockAlign, 0u);
  }
}

// ---------------------------------------------------------------- SDL sound kit

// Points SDL at a given audio driver for one test.
class AudioDriver {
 public:
  // Create this before the kit or music device: the variable is then set when the audio opens, and
  // it is put back after the device is gone, since locals are destroyed in reverse order.
  explicit AudioDriver(const char* name) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The old value is copied before setenv runs, because that call may overwrite or free the text
    // getenv pointed to.
    saved_ = old ? old : "";
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() { setenv("SDL_AUDIODRIVER", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

TEST(SdlSoundKit, BadDataAndZeroHandlesDoNothing) {
  for (const char* driver : {"dummy", "no_such_driver"}) {
    SCOPED_TRACE(driver);
    AudioDriver use(driver);
    SdlSoundKit kit;
    kit.dsInit();
    // SDL's dummy driver opens without any hardware, while the unknown name makes opening fail.
    // The rest of the loop is the same for both, so the kit must give out handles and take calls
    // even without a device.
    EXPECT_EQ(kit.HasDevice(), std::strcmp(driver, "dummy") == 0);
    // A header that is consistent in itself, its size of 4 covering just the form tag, but with no
    // chunk behind it.
    const Bytes junk = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(kit.dsCreateRes(junk, 1, "JUNK"), 0);
    EXPECT_EQ(kit.dsCreateRes({}, 1, "EMPTY"), 0);
    int32_t none = 0;
    kit.dsPlay(none);
    kit.dsFree(none);
    EXPECT_EQ(none, 0);
    int32_t stale = 77;
    kit.dsPlay(stale);  // a handle the kit never gave out
    int32_t good = kit.dsCreateRes(GoodWave(), 1, "GOOD");
    EXPECT_NE(good, 0);
    kit.dsPlay(good);
    // dsFree takes the handle by reference and sets it to 0, so a later call with the same
    // variable falls under the zero-handle rule.
    kit.dsFree(good);
    EXPECT_EQ(good, 0);
    kit.dsQuit();
    // A second quit must be harmless.
    kit.dsQuit();
  }
}

TEST(SdlSoundKit, ReplayRestartsOneVoiceWhileOtherSoundsMix) {
  AudioDriver use("dummy");
  SdlSoundKit kit;
  kit.dsInit();
  // Has to stop the test here, as the counts below come straight from SDL_mixer and mean nothing
  // without an open device.
  ASSERT_TRUE(kit.HasDevice());
  // Two seconds each, so both are still sounding when counted.
  const Bytes longWave = Riff({FmtChunk({}), Chunk("data", Samples(44100))});
  int32_t a = kit.dsCreateRes(longWave, 1, "A");
  int32_t b = kit.dsCreateRes(longWave, 1, "B");
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  kit.dsPlay(a);
  kit.dsPlay(a);
  // With -1 Mix_Playing counts the busy channels. Two plays of one sound leave a single voice,
  // while a different sound gets its own; freeing a sound silences its voice and leaves the other
  // running.
  EXPECT_EQ(Mix_Playing(-1), 1);
  kit.dsPlay(b);
  EXPECT_EQ(Mix_Playing(-1), 2);
  kit.dsFree(a);
  EXPECT_EQ(Mix_Playing(-1), 1);
  kit.dsQuit();
}

// ---------------------------------------------------------------- music commands

TEST(MusicCommand, ParsesTheCommandsTheGameSends) {
  struct Case {
    const char* text;
    MusicVerb verb;
    const char* alias;
    const char* path;
    const char* item;
    long fromMs = 0;
  };
  // Aliases and status items are expected in lower case whatever was sent, while the path keeps
  // its case and, when quoted, its spaces. Without a "from" the start is 0.
  const Case cases[] = {
      {"open \"C:\\Temp Dir\\Title_Theme.mp3\" alias MIDI_1", MusicVerb::Open, "midi_1",
       "C:\\Temp Dir\\Title_Theme.mp3", ""},
      {"open tmp/Stage_Theme.mp3 type mpegvideo alias MIDI_3", MusicVerb::Open, "midi_3", "tmp/Stage_Theme.mp3", ""},
      {"play MIDI_2 from 0 notify", MusicVerb::Play, "midi_2", "", ""},
      {"PLAY midi_2", MusicVerb::Play, "midi_2", "", ""},
      {"play MIDI_2 from 48750 notify", MusicVerb::Play, "midi_2", "", "", 48750},
      {"status MIDI_4 mode", MusicVerb::Status, "midi_4", "", "mode"},
      {"  status   MIDI_4   MODE  ", MusicVerb::Status, "midi_4", "", "mode"},
      {"stop MIDI_5 ", MusicVerb::Stop, "midi_5", "", ""},
      {"close MIDI_14 ", MusicVerb::Close, "midi_14", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto command = ParseMusicCommand(c.text);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->verb, c.verb);
    EXPECT_EQ(command->alias, c.alias);
    EXPECT_EQ(command->path, c.path);
    EXPECT_EQ(command->item, c.item);
    EXPECT_EQ(command->fromMs, c.fromMs);
  }
}

TEST(MusicCommand, IgnoresUnknownAndIncompleteCommands) {
  // A start that is no number, or is negative, voids the whole command instead of falling back to
  // 0. The same goes for a missing alias, path or status item and for an unclosed quote.
  for (const char* text : {"", "   ", "pause MIDI_1", "seek MIDI_1 to start", "play", "status MIDI_1", "open \"x.mp3\"",
                           "open alias MIDI_1", "open \"\" alias MIDI_1", "open \"unclosed alias MIDI_1",
                           "play MIDI_1 from soon", "play MIDI_1 from -5"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseMusicCommand(text).has_value());
  }
}

std::string Status(MusicDevice& device, const char* alias) {
  // The filler tells a device that answered with an empty string, as for a closed alias, from one
  // that never wrote a reply.
  std::string reply = "untouched";
  device.SendCommand(std::string("status ") + alias + " mode", &reply);
  return reply;
}

TEST(SdlMusicDevice, PlaysOneAliasAtATime) {
  AudioDriver use("dummy");
  SdlMusicDevice music;
  const std::string title = (kAssets / "music" / "Title_Theme.mp3").string();
  const std::string card = (kAssets / "music" / "Game_Start.mp3").string();
  music.SendCommand("open \"" + title + "\" alias MIDI_1", nullptr);
  music.SendCommand("open \"" + card + "\" alias MIDI_2", nullptr);
  // The open fails to load, yet the alias stays known: its status further down is "stopped", not
  // the empty reply a closed alias gets.
  music.SendCommand("open \"no/such/file.mp3\" alias MIDI_3", nullptr);
  EXPECT_EQ(Status(music, "MIDI_1"), "stopped");
  music.SendCommand("play MIDI_1 from 0 notify", nullptr);
  EXPECT_EQ(Status(music, "MIDI_1"), "playing");
  // Nothing stops MIDI_1 explicitly; starting another alias has to do it.
  music.SendCommand("play MIDI_2 from 0 notify", nullptr);
  EXPECT_EQ(Status(music, "MIDI_1"), "stopped");
  EXPECT_EQ(Status(music, "midi_2"), "playing");
  music.SendCommand("stop MIDI_2 ", nullptr);
  EXPECT_EQ(Status(music, "MIDI_2"), "stopped");
  music.SendCommand("play MIDI_3 from 0 notify", nullptr);  // its file did not load
  EXPECT_EQ(Status(music, "MIDI_3"), "stopped");
  music.SendCommand("close MIDI_1 ", nullptr);
  EXPECT_EQ(Status(music, "MIDI_1"), "");  // no longer open
  // An unknown verb with no reply to write to; the test asks only that the call returns.
  music.SendCommand("flip MIDI_2", nullptr);
}

TEST(SdlMusicDevice, OpensATrackByTheNameItsStoreKnows) {
  // A store holding the committed tracks: bare names are found in their folder.
  struct CommittedTracks : TrackStore {
    bool Hold() override { return true; }
    void Write(std::string_view, std::span<const uint8_t>) override {}
    bool Usable(std::string_view) const override { return true; }
    void Delete(std::span<const std::string>) override {}
    // A name without a slash is looked up in the music folder, and a path with one passes through
    // unchanged. The other overrides are stubs that satisfy the interface.
    std::string Resolve(std::string_view path) const override {
      return path.find('/') == std::string_view::npos ? (kAssets / "music" / path).string() : std::string(path);
    }
  } store;
  AudioDriver use("dummy");
  // The device is given the address of the store, which is declared earlier and so outlives it.
  SdlMusicDevice music(&store);
  SdlMusicDevice alone;
  for (SdlMusicDevice* device : {&music, &alone}) {
    device->SendCommand("open \"Title_Theme.mp3\" alias MIDI_1", nullptr);
    device->SendCommand("open \"" + (kAssets / "music" / "Game_Start.mp3").string() + "\" alias MIDI_2", nullptr);
  }
  std::string length;
  music.SendCommand("status MIDI_1 length", &length);
  // atol returns 0 for an empty or non-numeric reply, so a track that was not found fails this
  // check.
  EXPECT_GT(std::atol(length.c_str()), 1000) << "found in the store's folder";
  music.SendCommand("status MIDI_2 length", &length);
  EXPECT_GT(std::atol(length.c_str()), 1000) << "a full path is taken as it is";
  alone.SendCommand("status MIDI_1 length", &length);
  // The string still held the previous length, so an empty one shows that the device wrote an
  // empty reply. This relies on the tests not running in a folder that contains a file of that
  // name.
  EXPECT_EQ(length, "") << "without a store the name is a file of the working folder";
}

// ---------------------------------------------------------------- recording pair

struct LogLines {
  std::vector<std::string> lines;
  // The returned function keeps a pointer to this object, so the log must outlive the device it is
  // given to and must not be moved. The tests declare it first for that reason.
  AudioLog Sink() {
    return [this](std::string_view what, std::string_view detail) {
      lines.push_back(std::string(what) + " " + std::string(detail));
    };
  }
};

TEST(RecordingSoundKit, LogsPlaysOfLiveHandlesOnly) {
  LogLines log;
  RecordingSoundKit kit(log.Sink());
  kit.dsInit();
  int32_t jump = kit.dsCreateRes(GoodWave(), 1, "NIN_JUMP");
  int32_t bad = kit.dsCreateRes(Bytes{1, 2, 3}, 1, "BROKEN");
  EXPECT_EQ(bad, 0);
  kit.dsPlay(jump);
  kit.dsPlay(bad);
  // dsFree clears the variable it is given, so a copy is needed to try the old, non-zero handle
  // afterwards.
  int32_t copy = jump;
  kit.dsFree(jump);
  EXPECT_EQ(jump, 0);
  kit.dsPlay(copy);  // freed
  kit.dsQuit();
  // One line for five kit calls on sounds after the two creations: plays of a zero or freed handle
  // leave no trace, and neither does creating or freeing.
  EXPECT_EQ(log.lines, std::vector<std::string>{"sound NIN_JUMP"});
}

TEST(RecordingMusicDevice, KeepsPlayStateOnTheVirtualClock) {
  LogLines log;
  int64_t now = 1000;
  RecordingMusicDevice music(
      log.Sink(), [&] { return now; },
      [](const std::string& path) -> std::optional<int64_t> {
        if (path == "a.mp3") return 5000;
        if (path == "b.mp3") return 2000;
        return std::nullopt;
      });
  music.SendCommand("open \"a.mp3\" alias MIDI_1", nullptr);
  music.SendCommand("open \"b.mp3\" alias MIDI_2", nullptr);
  EXPECT_EQ(Status(music, "MIDI_1"), "stopped");
  music.SendCommand("play MIDI_1 from 0 notify", nullptr);
  // The track starts at 1000 and lasts 5000, so it still plays at 5999 and is over at exactly
  // 6000. The device reads the clock through the captured reference, so changing this variable is
  // all it takes to pass time.
  now += 4999;
  EXPECT_EQ(Status(music, "MIDI_1"), "playing");
  now += 1;
  EXPECT_EQ(Status(music, "MIDI_1"), "stopped");
  music.SendCommand("play MIDI_1 from 0 notify", nullptr);
  music.SendCommand("play MIDI_2 from 0 notify", nullptr);
  EXPECT_EQ(Status(music, "MIDI_1"), "stopped");
  EXPECT_EQ(Status(music, "MIDI_2"), "playing");
  music.SendCommand("stop MIDI_2 ", nullptr);
  EXPECT_EQ(Status(music, "MIDI_2"), "stopped");
  EXPECT_EQ(log.lines.front(), "music open \"a.mp3\" alias MIDI_1");
  EXPECT_EQ(log.lines.back(), "music status MIDI_2 mode");
  // Two opens, three plays, one stop and six status queries: queries are logged like the other
  // commands.
  EXPECT_EQ(log.lines.size(), 12u);
}

// ---------------------------------------------------------------- MPEG frames

// One MPEG-2 layer III frame: 64 kbit/s, 22050 Hz, joint stereo (208 bytes).
Bytes MpegFrame(bool padded = false) {
  // The length follows from the format: 72 * 64000 / 22050 is 208 after rounding down, and the
  // padding bit adds one byte.
  Bytes f = {0xFF, 0xF3, static_cast<uint8_t>(0x80 | (padded ? 0x02 : 0)), 0x40};
  f.resize(padded ? 209 : 208, 0);
  return f;
}

TEST(MpegDuration, CountsFramesAndSkipsTagsAndGarbage) {
  // An ID3 tag with a declared body of five bytes, which contain sync patterns on purpose. They
  // must be skipped by the tag's size and not be searched for frames.
  Bytes stream = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 0xFF, 0xFB, 0xFF, 0xE0, 1};
  stream.insert(stream.end(), {0xFF, 0xF3, 0x13});  // stray sync bytes
  // Every third frame is padded, 34 of the 100, so a reader that ignored the padding bit would
  // lose its place after the first. The expected length is 2612 ms; one frame too many would make
  // it 2638.
  for (int i = 0; i < 100; ++i) {
    const Bytes f = MpegFrame(i % 3 == 0);
    stream.insert(stream.end(), f.begin(), f.end());
  }
  // 100 frames of 576 samples at 22050 Hz.
  EXPECT_EQ(MpegDurationMs(stream), 100 * 576 * 1000 / 22050);
  EXPECT_FALSE(MpegDurationMs(Bytes(500, 0)).has_value());
  EXPECT_FALSE(MpegDurationMs(Bytes{0xFF, 0xF3}).has_value());
}

// ---------------------------------------------------------------- committed assets

TEST(Assets, EverySoundHasItsFormat) {
  for (const SoundFile& e : kSoundTable) {
    SCOPED_TRACE(e.name);
    // Goes from table to file, so a missing file fails here; the test after this one goes the
    // other way. The first failed parse ends the whole test.
    const Bytes bytes = ReadFileBytes(kAssets / "sounds" / (std::string(e.name) + ".wav"));
    const auto wave = ParseRiffWave(bytes);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->format.channels, 1);
    EXPECT_EQ(wave->format.bitsPerSample, e.bits);
    EXPECT_EQ(wave->format.sampleRate, uint32_t(e.rate));
  }
}

// The executable embeds every file of the two folders, so a file whose sound
// or track has left the tables (renamed, say) would ship unused.
TEST(Assets, EverySoundAndTrackFileIsInItsTable) {
  std::set<std::string> sounds, tracks;
  for (const SoundFile& e : kSoundTable) sounds.insert(e.name);
  for (const char* name : kTrackNames) tracks.insert(name);
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "sounds")) {
    // Files with another extension are passed over. Names are compared by exact spelling,
    // including case.
    if (entry.path().extension() != ".wav") continue;
    EXPECT_TRUE(sounds.contains(entry.path().stem().string())) << entry.path();
  }
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "music")) {
    if (entry.path().extension() != ".mp3") continue;
    EXPECT_TRUE(tracks.contains(entry.path().stem().string())) << entry.path();
  }
}

TEST(Assets, EveryTrackIsMpeg2LayerThreeOfItsLength) {
  struct Expect {
    const char* name;
    // The bounds leave some room around the computed times: 225 * 68 = 15300 ms, 160 * 34 = 5440
    // ms and 310 * 34 = 10540 ms.
    int64_t minMs, maxMs;
  };
  // One title visit is 225 frames at 68 ms; the card 160 and the boss's entry
  // 310 frames at 34 ms. The looping tracks run at least 45 s.
  const Expect tracks[] = {
      {"Title_Theme", 14800, 16200},       {"Game_Start", 5000, 5900},           {"Stage_Theme", 45000, 150000},
      {"Stage_Theme2", 45000, 150000},     {"Stage_Theme3", 45000, 150000},      {"Pirate_Bonus", 45000, 150000},
      {"Frog_Bonus", 45000, 150000},       {"Wheelrun", 45000, 150000},          {"Velmor_Boss", 45000, 150000},
      {"Velmor_Bonusstart", 10000, 11200}, {"Velmor_Bonusstage", 45000, 150000}, {"Dinga_Op", 45000, 150000},
      {"Dinga_Next", 45000, 150000},       {"Kelmodo_Boss", 45000, 150000},
  };
  for (const Expect& t : tracks) {
    SCOPED_TRACE(t.name);
    const Bytes bytes = ReadFileBytes(kAssets / "music" / (std::string(t.name) + ".mp3"));
    const auto length = MpegDurationMs(bytes);
    ASSERT_TRUE(length.has_value());
    EXPECT_GE(*length, t.minMs);
    EXPECT_LE(*length, t.maxMs);
    // Every frame header: MPEG-2, layer III, 64 kbit/s, 22050 Hz, joint stereo.
    size_t at = 0;
    while (at + 4 <= bytes.size() && !(bytes[at] == 0xFF && (bytes[at + 1] & 0xE0) == 0xE0)) ++at;
    // The search steps over leading bytes to the first sync pattern, and the checks below look at
    // that one header. If none was found, this stops the test before they read past the end.
    ASSERT_LT(at + 4, bytes.size());
    // The mask drops the lowest bit, which only says whether a checksum follows the header.
    EXPECT_EQ(bytes[at + 1] & 0xFE, 0xF2);  // MPEG-2, layer III
    // The two low bits are masked out because padding differs from frame to frame at this rate.
    EXPECT_EQ(bytes[at + 2] & 0xFC, 0x80);  // 64 kbit/s, 22050 Hz
    EXPECT_EQ(bytes[at + 3] & 0xC0, 0x40);  // joint stereo
  }
}

}  // namespace
