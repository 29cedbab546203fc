// The music player and the sound bank's place in the loading, on the recording platform.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/embedded.h"
#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "core/music_loading.h"
#include "core/startup.h"
#include "platform/recording_audio.h"
#include "platform/track_folder.h"
#include "platform/virtual_keys.h"
#include "player/hero_motion.h"
#include "tests/test_world.h"
#include "ui/attach_controls.h"
#include "ui/key_commands.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Reads in binary so that the bytes compare exactly. A file that is missing or cannot be opened
// reads as an empty string, so comparing it with known text fails without a separate check.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Builds the line the log hook stores when a track is opened: OpenLine("Title_Theme.mp3", 1) gives
// music open "Title_Theme.mp3" alias MIDI_1. Aliases count from 1, track indexes from 0.
std::string OpenLine(const std::string& path, int alias) {
  return "music open \"" + path + "\" alias MIDI_" + std::to_string(alias);
}

// A started-up world whose sound and music lines are collected.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook runs inside the platform's own call, so onLine sees the world and the disk as they
    // stand at the moment of that command, not after the loading step has returned. The views are
    // copied into a string before they are kept.
    t.platform->SetLog([this](int64_t, std::string_view what, std::string_view detail) {
      lines.push_back(std::string(what) + " " + std::string(detail));
      if (onLine) onLine(lines.back());
    });
  }
  World& w() { return *t; }
  fs::path Folder() const { return MusicFolderPath(t.dir.string()); }
  // The lines logged since the last call.
  Lines Take() { return std::exchange(lines, {}); }
  // One frame's music: the loading band and step, then the decision.
  Lines Frame() {
    // The band is drawn before the step runs, because the step moves musicLoadStep on: the caption
    // belongs to the step about to be done. The decision comes last, so the frame that opens the
    // last track can already start the music.
    DrawMusicLoadingProc(w());
    LoadMusicStepProc(w());
    MusicStepProc(w());
    return Take();
  }
  // Sixteen steps take musicLoadStep from -2 to 14: one writes out the files, one starts the sound
  // bank and fourteen open a track each. The open lines are thrown away, so a test's next Take
  // holds its own commands alone. currentAlias is left at 14, the last alias opened.
  void LoadAll() {
    for (int i = 0; i < 16; ++i) LoadMusicStepProc(w());
    ASSERT_EQ(w().musicLoadStep, 14);
    Take();
  }
  // Wants a track and runs its first frame, which starts it.
  void Play(Long track, bool loop) {
    // Both fields stay set after the call, so later frames go on wanting this track with this loop
    // flag until a test changes them.
    w().musicTrack = track;
    w().musicLoop = loop;
    MusicStepProc(w());
    Take();
  }
  // Needs trackPaths to be filled, which the first loading step does. The result is 0 when no
  // duration can be read, so a test that waits for a track's end should first check that the
  // length is plausible.
  Long TrackLengthMs(int track) {
    return static_cast<Long>(MpegFileDurationMs((Folder() / w().trackPaths[track]).string()).value_or(0));
  }

  TestWorld t;
  Lines lines;
  std::function<void(const std::string&)> onLine;
};

}  // namespace

// Walks the loading one step at a time and checks what each step logs and leaves behind, so moving
// work from one step to another fails here even if the final state is the same.
TEST_F(MusicTest, StartUpExtractsThenLoadsTheBankThenOpensOneTrackPerFrame) {
  // The tracks are written in the background: each must be whole, with the
  // embedded bytes, at the moment it is opened.
  std::vector<std::string> openedWhole;
  // openedWhole.size() + 1 is the alias due next, so a track is counted when it opens in its turn
  // and its file already equals the embedded bytes. One bad track leaves the count behind, and the
  // assertion in the open loop stops at that track.
  onLine = [&](const std::string& line) {
    for (size_t i = 0; i < kTrackNames.size(); ++i) {
      const std::string name = std::string(kTrackNames[i]) + ".mp3";
      if (line != OpenLine(name, static_cast<int>(openedWhole.size()) + 1)) continue;
      const auto bytes = FindEmbeddedAsset("music/" + name);
      if (!bytes.empty() && ReadFile(Folder() / name) == std::string(bytes.begin(), bytes.end()))
        openedWhole.push_back(name);
    }
  };
  LoadMusicStepProc(w());
  EXPECT_TRUE(Take().empty());
  struct stat st {};
  // lstat does not follow links, so a link in the folder's place would not pass as a directory.
  // The mode must be exactly 0700: no access for group or others.
  ASSERT_EQ(::lstat(Folder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (size_t i = 0; i < kTrackNames.size(); ++i) {
    const std::string name = std::string(kTrackNames[i]) + ".mp3";
    EXPECT_EQ(w().trackPaths[i], name) << "the file's name, which the platform finds";
  }
  // The first step deals with files alone; no sound buffer exists yet.
  for (Long handle : w().soundHandles) EXPECT_EQ(handle, 0);

  LoadMusicStepProc(w());
  EXPECT_TRUE(Take().empty());
  EXPECT_NE(w().soundHandles[0], 0) << "the bank starts on its own step";
  // Slot 38 is the last of the 39 sounds. It is still empty here, which shows that the bank is
  // spread over several steps instead of being loaded in one frame.
  EXPECT_EQ(w().soundHandles[38], 0) << "and goes on with the opens";

  for (int n = 0; n < 14; ++n) {
    LoadMusicStepProc(w());
    EXPECT_EQ(Take(), Lines{OpenLine(w().trackPaths[n], n + 1)}) << "track " << n;
    EXPECT_EQ(w().trackAliases[n], n + 1);
    ASSERT_EQ(openedWhole.size(), static_cast<size_t>(n + 1)) << "track " << n << " opened part-written or wrong";
  }
  EXPECT_EQ(w().musicLoadStep, 14);
  std::set<std::string> files;
  // Comparing the whole set of names also catches leftovers, such as a temporary file from a
  // background write.
  for (const auto& entry : fs::directory_iterator(Folder())) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, std::set<std::string>(std::begin(w().trackPaths), std::end(w().trackPaths))) << "nothing else left";
  // The recording kit numbers its buffers as they are made: each sound once, in table order.
  for (Long i = 0; i < 39; ++i) EXPECT_EQ(w().soundHandles[i], i + 1);
  PlaySoundProc(w(), Sound::NIN_JUMP);
  EXPECT_EQ(Take(), Lines{"sound NIN_JUMP"});
  // With no track wanted, the decision sends a stop for currentAlias. That is 14 here because
  // opening the tracks left it at the last alias, although nothing has been played.
  w().musicTrack = -1;
  EXPECT_EQ(Frame(), Lines{"music stop MIDI_14 "}) << "loaded: only the decision runs";
  EXPECT_EQ(w().musicLoadStep, 14);
}

TEST_F(MusicTest, EveryLoadingStepDrawsTheBandOverTheFrame) {
  constexpr uint32_t kOld = Rgb(0, 0, 127);
  // In the blue channel 255 AND NOT 127 is 128. That differs from the old 127 and from the pen's
  // 255, so the pixel tells a masked band from no band and from a plain copy. The last mask clears
  // the bits above the three colour channels.
  constexpr uint32_t kBand = Rgb(0, 0, 255) & ~kOld & 0xFFFFFF;  // pen AND NOT screen
  // Seventeen rounds: steps -2 to 13 draw the band, and the round at 14 shows that a finished
  // loading leaves the frame alone.
  for (int step = -2; step <= 14; ++step) {
    w().screen.back.Resize(kBackBufferWidth, kBackBufferHeight, kOld);
    DrawMusicLoadingProc(w());
    LoadMusicStepProc(w());
    const Surface& back = w().screen.back;
    const bool drawn = step < 14;
    EXPECT_EQ(back.At(450, 10), drawn ? kBand : kOld) << "step " << step;
    EXPECT_EQ(back.At(450, 30), kOld) << "below the band, step " << step;
    // One pure yellow pixel in the top left 250 by 24 area is enough, so the check does not depend
    // on the font's shapes.
    bool yellowText = false;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 250; ++x) yellowText |= back.At(x, y) == Rgb(255, 255, 0);
    EXPECT_EQ(yellowText, drawn) << "step " << step;
    // The band is combined with the screen in another draw mode. If it were not set back to Copy,
    // whatever is drawn next would be combined in the same way.
    EXPECT_EQ(w().screen.drawMode, DrawMode::Copy);
  }
}

// The captions are composed at start-up, so that no loading step composes
// one, and each picture goes once the last step showing it has drawn it.
TEST_F(MusicTest, TheLoadingCaptionsAreComposedAheadAndGoOnceDrawn) {
  auto captions = [&] {
    return std::count_if(w().screen.textPictures.begin(), w().screen.textPictures.end(),
                         [](const TextPicture& p) { return p.kept && p.text.starts_with("MUSIC "); });
  };
  // Fifteen pictures serve sixteen drawing steps, because steps -2 and -1 share one.
  EXPECT_EQ(captions(), 15);
  for (int step = -2; step < 14; ++step) {
    DrawMusicLoadingProc(w());
    LoadMusicStepProc(w());
    // The shared picture must outlive step -2, so the count is still 15 there and falls to 14
    // after step -1. From then on each step drops one: 13 are left after step 0 and none after
    // step 13.
    EXPECT_EQ(captions(), step == -2 ? 15 : step == -1 ? 14 : 13 - step) << "step " << step;
  }
}

// With tracks 3 and 7 missing, tracks 0 to 2 get aliases 1 to 3, track 4 gets 4, track 8 gets 7
// and track 13 gets 12. An alias is therefore not the track index plus one once a file is missing,
// and trackAliases has to be used to find it.
TEST_F(MusicTest, MissingFilesAreSkippedAndTheAliasesCountOnlyTheOpenedOnes) {
  const std::vector<std::set<int>> cases{{}, {0}, {3, 7}, {13}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
  for (const std::set<int>& missing : cases) {
    TestWorld local;
    World& world = *local;
    Lines log;
    local.platform->SetLog([&](int64_t, std::string_view what, std::string_view detail) {
      log.push_back(std::string(what) + " " + std::string(detail));
    });
    // Something that is not a track file under the track's name, there before
    // the writes begin: it cannot be written or opened.
    const fs::path folder = MusicFolderPath(local.dir.string());
    // The folder has to exist before the first loading step, so that the blocking directories are
    // in place when the writes start. Mode 0700 is what the game gives its own folder.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    for (int n : missing) fs::create_directory(folder / (std::string(kTrackNames[static_cast<size_t>(n)]) + ".mp3"));
    LoadMusicStepProc(world);
    // The expected names come from this copy, taken after the first step, because later steps
    // blank the path of a track that did not open.
    const auto paths = world.trackPaths;
    for (int i = 0; i < 15; ++i) LoadMusicStepProc(world);
    Lines expected;
    int alias = 0;
    for (int n = 0; n < 14; ++n) {
      SCOPED_TRACE("track " + std::to_string(n) + ", " + std::to_string(missing.size()) + " missing");
      if (missing.contains(n)) {
        EXPECT_EQ(world.trackPaths[n], "");
        EXPECT_EQ(world.trackAliases[n], 0);
      } else {
        // The alias moves on for opened tracks alone, in step with the world's own counter, which
        // is compared at the end. With all fourteen missing both stay at 0.
        expected.push_back(OpenLine(paths[n], ++alias));
        EXPECT_EQ(world.trackAliases[n], alias);
      }
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.currentAlias, alias);
  }
}

// Track 0 has a ready file with other contents and track 1 a link. The file is opened as it is,
// under alias 1. The link's track loses its path and gets alias 0, so track 2 takes alias 2.
TEST_F(MusicTest, AFileAlreadyThereIsKeptAndAPlantedLinkIsNeitherFollowedNorOpened) {
  ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
  WriteFile(Folder() / "Title_Theme.mp3", "left by an earlier run");
  WriteFile(t.dir / "elsewhere", "not the game's");
  fs::create_symlink(t.dir / "elsewhere", Folder() / "Game_Start.mp3");
  for (int i = 0; i < 16; ++i) LoadMusicStepProc(w());
  EXPECT_EQ(ReadFile(Folder() / "Title_Theme.mp3"), "left by an earlier run");
  // The link's target is unchanged, so the write did not go through the link.
  EXPECT_EQ(ReadFile(t.dir / "elsewhere"), "not the game's");
  EXPECT_EQ(w().trackAliases[0], 1);
  EXPECT_EQ(w().trackPaths[1], "");
  EXPECT_EQ(w().trackAliases[1], 0);
  EXPECT_EQ(w().trackAliases[2], 2);
}

// Each refused folder must give the same result: extraction reports false, the loading still runs
// to its end with the sound bank filled, and neither writing nor deleting touches what is inside.
TEST(MusicFolder, AFolderThatCannotBeTrustedLeavesTheGameSilentButRunning) {
  struct Case {
    const char* name;
    bool link;      // the folder's name is a link to a folder of ours
    mode_t mode;    // else a real folder with this mode
    bool stranger;  // owned by another user
  };
  const Case cases[] = {
      {"symlink", true, 0700, false},
      {"group-writable", false, 0770, false},
      {"world-writable", false, 0707, false},
      {"another user's", false, 0700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stranger && ::geteuid() != 0) continue;  // only root can give a folder away
    TestWorld t;
    World& world = *t;
    Lines log;
    t.platform->SetLog([&](int64_t, std::string_view what, std::string_view detail) {
      log.push_back(std::string(what) + " " + std::string(detail));
    });
    const fs::path folder = MusicFolderPath(t.dir.string());
    // For the link case the real folder lies elsewhere and has a correct mode and owner, so the
    // link itself is the sole reason to refuse it.
    const fs::path inside = c.link ? t.dir / "real" : folder;
    ASSERT_EQ(::mkdir(inside.c_str(), 0700), 0);
    // The mode is set again with chmod because mkdir applies the process's umask: with a umask of
    // 022, asking for 0770 would give 0750 and the case would not test a group-writable folder.
    ASSERT_EQ(::chmod(inside.c_str(), c.mode), 0);
    if (c.link) fs::create_symlink(inside, folder);
    if (c.stranger) {
      ASSERT_EQ(::chown(inside.c_str(), 65534, 65534), 0);
    }
    WriteFile(inside / "Title_Theme.mp3", "kept");

    EXPECT_FALSE(ExtractMusicProc(world));
    // Sixteen steps are still needed after the direct call to ExtractMusicProc, since that call
    // does not count as a loading step.
    for (int i = 0; i < 16; ++i) LoadMusicStepProc(world);
    EXPECT_EQ(world.musicLoadStep, 14);
    for (const std::string& path : world.trackPaths) EXPECT_EQ(path, "");
    // The one entry is the file put there by this test.
    EXPECT_EQ(std::distance(fs::directory_iterator(inside), fs::directory_iterator()), 1) << "nothing written";
    for (Long handle : world.soundHandles) EXPECT_NE(handle, 0) << "the sound effects still load";

    world.musicTrack = 0;
    MusicStepProc(world);
    // This is the whole log since the hook was set: no open, no stop and no play. The status query
    // for alias 0 does not report a stopped track, so no play follows it.
    EXPECT_EQ(log, (Lines{"music status MIDI_0 mode"})) << "alias 0 was never opened: silence";

    DeleteMusicProc(world);
    EXPECT_EQ(ReadFile(inside / "Title_Theme.mp3"), "kept") << "nothing deleted through it either";
  }
}

TEST(MusicFolder, TwoCopiesShareTheTracksAndTheLastToCloseDeletesThem) {
  TestWorld a;
  // The second platform has its own settings file but the same temporary directory, so both worlds
  // arrive at the same music folder.
  HeadlessPlatform otherPlatform(1000000, (a.dir / "b.ini").string(), a.dir.string());
  auto b = std::make_unique<World>();
  StartUpWithControlsProc(*b, otherPlatform);
  const fs::path track = fs::path(MusicFolderPath(a.dir.string())) / "Title_Theme.mp3";
  for (int step = 0; step < 3; ++step) LoadMusicStepProc(*a);  // the folder, the bank, track 0
  // One step is enough for the second copy to take its hold on the folder, and that hold is what
  // keeps the files when the first copy closes.
  LoadMusicStepProc(*b);
  EXPECT_EQ(b->trackPaths[0], "Title_Theme.mp3");
  ASSERT_TRUE(fs::exists(track));
  // On this platform the end of the process is an exception, which lets the test go on and look at
  // the disk after a shutdown.
  EXPECT_THROW(ShutDownProc(*a), ProcessEnd);
  EXPECT_TRUE(fs::exists(track)) << "still held by the other copy";
  // A copy that ended in the middle of a write left its file under a name of its own.
  WriteAll(track.parent_path() / "Title_Theme.mp3.4242.part", "cut short");
  EXPECT_THROW(ShutDownProc(*b), ProcessEnd);
  EXPECT_FALSE(fs::exists(track.parent_path())) << "the last copy takes what was left with it";
}

// The tracks are written on threads apart: another copy looking at the folder
// meanwhile, or this copy letting its writes go, never finds a track cut short
// under its name.
TEST(MusicFolder, ATrackIsNeverFoundPartWrittenEvenWhenItsWriteIsLetGo) {
  TestWorld t;
  // Two objects on one directory play the part of two running copies. Both must hold the folder
  // before anything is written.
  TrackFolder writer(t.dir.string()), other(t.dir.string());
  ASSERT_TRUE(writer.Hold());
  ASSERT_TRUE(other.Hold());  // keeps the files when the writer deletes
  // 8 << 20 is 8,388,608 bytes, which gives the write a duration that the looks below can fall
  // into.
  std::vector<uint8_t> bytes(8 << 20);
  // The product is taken first, then shifted, and the cast keeps bits 24 to 31: index 1 gives 158
  // and index 2 gives 60. Varied contents make a missing or misplaced block show up in the
  // comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  const std::string whole(bytes.begin(), bytes.end());
  const fs::path folder = MusicFolderPath(t.dir.string());

  writer.Write("watched.mp3", bytes);
  int partSeen = 0;
  // An error means the name is not there yet and the full size ends the watch; any other size is a
  // partly written file seen under its final name. The looks may run out before the file appears,
  // which is why Usable is asked afterwards.
  for (int look = 0; look < 1000000; ++look) {
    std::error_code ec;
    const auto size = fs::file_size(folder / "watched.mp3", ec);
    if (ec) continue;
    if (size == bytes.size()) break;
    ++partSeen;
  }
  EXPECT_TRUE(writer.Usable("watched.mp3")) << "waits for its write";
  EXPECT_EQ(partSeen, 0);
  EXPECT_TRUE(ReadFile(folder / "watched.mp3") == whole);

  const std::vector<std::string> names{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g.mp3", "h.mp3"};
  for (const std::string& name : names) writer.Write(name, bytes);
  // Called straight after the writes are queued, so some may be finished, some under way and some
  // not begun.
  writer.Delete(names);  // lets the writes go, begun or not
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Either outcome is allowed for each name, since it depends on how far the write had come.
    // What must hold is that a name that can be used has all its bytes.
    if (other.Usable(name)) {
      EXPECT_TRUE(ReadFile(folder / name) == whole) << "only a whole file bears the name";
    }
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().extension(), ".mp3") << "no file under its own name is left: " << entry.path();
}

TEST_F(MusicTest, ALoopingTrackIsRestartedOnTheFirstPollAfterItEnds) {
  LoadAll();
  w().gameRunning = true;
  w().musicTrack = 2;
  w().musicLoop = true;
  // Three commands start a track: stop the current alias (14 after loading), ask the new alias for
  // its mode, and play it because it is not running.
  EXPECT_EQ(Frame(), (Lines{"music stop MIDI_14 ", "music status MIDI_3 mode", "music play MIDI_3 from 0 notify"}));
  const Long length = TrackLengthMs(2);
  ASSERT_GT(length, 1000);
  // One millisecond before the end the poll must still find the track playing; the next
  // millisecond ends it and the same poll restarts it. The frame after that polls again without a
  // second play.
  t.platform->Sleep(length - 1);
  EXPECT_EQ(Frame(), Lines{"music status MIDI_3 mode"});
  t.platform->Sleep(1);
  EXPECT_EQ(Frame(), (Lines{"music status MIDI_3 mode", "music play MIDI_3 from 0 notify"}));
  EXPECT_EQ(Frame(), Lines{"music status MIDI_3 mode"});
}

TEST_F(MusicTest, ANonLoopingTrackIsStartedOnceAndNeverRestarted) {
  LoadAll();
  w().musicTrack = 0;
  w().musicLoop = false;
  EXPECT_EQ(Frame(), (Lines{"music stop MIDI_14 ", "music status MIDI_1 mode", "music play MIDI_1 from 0 notify"}));
  // A track that does not loop is not even polled once started, so its end goes unnoticed and
  // nothing can restart it.
  EXPECT_TRUE(Frame().empty());
  t.platform->Sleep(TrackLengthMs(0) + 5000);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Frame().empty());
  // Wanted again after another track, it plays once more.
  Play(1, false);
  EXPECT_EQ(Frame(), Lines{});
  // Wanting a different track in between is what makes track 0 count as new again. Setting the
  // same number without such a change sends nothing.
  w().musicTrack = 0;
  EXPECT_EQ(Frame(), (Lines{"music stop MIDI_2 ", "music status MIDI_1 mode", "music play MIDI_1 from 0 notify"}));
}

TEST_F(MusicTest, NoTrackWantedStopsEveryFrameAndATrackWithoutFileStaysSilent) {
  ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
  fs::create_directory(Folder() / (std::string(kTrackNames[5]) + ".mp3"));  // in the way of the track's file
  for (int i = 0; i < 16; ++i) LoadMusicStepProc(w());
  Take();
  Play(2, true);
  w().musicTrack = -1;
  EXPECT_EQ(Frame(), Lines{"music stop MIDI_3 "});
  // The stop is repeated in each frame without a wanted track, not just at the change.
  EXPECT_EQ(Frame(), Lines{"music stop MIDI_3 "});
  w().musicTrack = 5;
  // Track 5 has alias 0 because its file did not open. The old track is stopped, then alias 0 is
  // polled in each frame, since the loop flag from Play is still set, but no play is sent.
  EXPECT_EQ(Frame(), (Lines{"music stop MIDI_3 ", "music status MIDI_0 mode"}));
  EXPECT_EQ(Frame(), Lines{"music status MIDI_0 mode"});
}

TEST_F(MusicTest, TheTrackStopsWhileTheHeroDiesOrIsSwallowedOnFoot) {
  struct Case {
    const char* name;
    std::function<void(World&)> apply;
    std::function<void(World&)> recover;
    bool stops;
  };
  const Case cases[] = {
      {"killed", [](World& wd) { KillHeroProc(wd); }, [](World& wd) { wd.heroState = kHeroStanding; }, true},
      {"swallowed on foot", [](World& wd) { wd.swallowTimer = 20; }, [](World& wd) { wd.swallowTimer = 0; }, true},
      {"riding the frog that swallows", [](World& wd) { wd.riddenFrog = 35, wd.swallowTimer = 20; },
       [](World& wd) { wd.riddenFrog = -1, wd.swallowTimer = 0; }, false},
      {"dying pose outside a game", [](World& wd) { wd.heroState = kHeroDying, wd.gameRunning = false; },
       [](World& wd) { wd.heroState = kHeroStanding, wd.gameRunning = true; }, false},
  };
  LoadAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w().gameRunning = true;
    w().heroState = kHeroStanding;
    w().riddenFrog = -1;
    w().swallowTimer = 0;
    Play(2, true);
    c.apply(w());
    // Drops whatever the change itself logged, so the frames below are judged on their own lines.
    Take();
    for (int i = 0; i < 2; ++i) {
      // Keeps the music lines alone, as sound effects may be logged too and are not the subject
      // here.
      const Lines music = [&] {
        Lines out;
        for (const std::string& line : Frame())
          if (line.starts_with("music")) out.push_back(line);
        return out;
      }();
      EXPECT_EQ(music, c.stops ? Lines{"music stop MIDI_3 "} : Lines{"music status MIDI_3 mode"});
    }
    c.recover(w());
    // There is no separate resume: the ordinary poll finds the loop stopped and plays it from 0.
    // In the cases that never stopped it, the poll finds it running.
    EXPECT_EQ(Frame(), c.stops ? (Lines{"music status MIDI_3 mode", "music play MIDI_3 from 0 notify"})
                               : Lines{"music status MIDI_3 mode"});
  }
}

TEST_F(MusicTest, WithSoundOffFromStartUpNothingIsLoadedOrSentUntilItComesOn) {
  w().soundOn = false;
  w().musicTrack = 0;
  constexpr uint32_t kOld = Rgb(10, 20, 30);
  w().screen.back.Resize(kBackBufferWidth, kBackBufferHeight, kOld);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(Frame().empty());
  // These calls go past the frame's own decision, so each of them has to respect the sound switch
  // by itself.
  OpenTrackProc(w(), (t.dir / "x.mp3").string());
  StopTrackProc(w());
  SelectTrackProc(w(), 3);
  KeepTrackPlayingProc(w());
  PlaySoundProc(w(), Sound::NIN_JUMP);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(w().musicLoadStep, -2);
  EXPECT_EQ(w().currentAlias, 0);
  EXPECT_FALSE(fs::exists(Folder()));
  for (uint32_t pixel : w().screen.back.pixels) ASSERT_EQ(pixel, kOld) << "no loading band";

  w().soundOn = true;
  // The first frame with sound runs the postponed step -2, which logs nothing. The fourteen frames
  // after it start the bank and open tracks 0 to 12, leaving track 13 for the frame checked last.
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(fs::exists(Folder()));
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_TRUE(fs::exists(Folder() / "Title_Theme.mp3"));
  EXPECT_EQ(Frame(), (Lines{OpenLine(w().trackPaths[13], 14), "music stop MIDI_14 ", "music status MIDI_1 mode",
                            "music play MIDI_1 from 0 notify"}))
      << "the last open and the first play share a frame";
}

TEST_F(MusicTest, LoadingPausesWhileSoundIsSwitchedOffAndGoesOnWhenItReturns) {
  for (int i = 0; i < 5; ++i) LoadMusicStepProc(w());  // extract, bank, tracks 0..2
  Take();
  // The key stops currentAlias, which is 3 after three opens, even though no track has been played
  // yet.
  KeyDownProc(w(), vk::kLetter('M'), 0);
  EXPECT_FALSE(w().soundOn);
  EXPECT_EQ(Take(), Lines{"music stop MIDI_3 "});
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(w().musicLoadStep, 3);
  KeyDownProc(w(), vk::kLetter('M'), 0);
  EXPECT_TRUE(w().soundOn);
  EXPECT_TRUE(Take().empty()) << "the key sends nothing while sound is off";
  // Loading resumes at step 3 with the next alias, 4: the pause neither repeats nor skips a track.
  LoadMusicStepProc(w());
  EXPECT_EQ(Take(), Lines{OpenLine(w().trackPaths[3], 4)});
}

TEST_F(MusicTest, TheSoundKeyStopsTheTrackAndALoopRestartsWhenSoundReturns) {
  LoadAll();
  w().gameRunning = true;
  Play(2, true);
  KeyDownProc(w(), vk::kLetter('M'), 0);
  EXPECT_EQ(Take(), Lines{"music stop MIDI_3 "});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame().empty());
  KeyDownProc(w(), vk::kLetter('M'), 0);
  EXPECT_TRUE(Take().empty());
  // The key does not restart the music itself; the next frame's poll finds the loop stopped and
  // plays it from its start.
  EXPECT_EQ(Frame(), (Lines{"music status MIDI_3 mode", "music play MIDI_3 from 0 notify"}));
}

TEST_F(MusicTest, ShutDownDeletesTheFilesFreesTheBankThenClosesEveryOpenedTrack) {
  struct Case {
    int steps;   // loading steps run before the close
    int opened;  // aliases opened by then
    bool soundOffAtEnd;
  };
  // Two steps go before the first open, so 5 steps give 3 aliases and 16 give 14. The last case
  // shows that a shutdown closes the tracks even while sound is off.
  const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, false}, {5, 3, false}, {16, 14, false}, {16, 14, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("steps " + std::to_string(c.steps) + (c.soundOffAtEnd ? ", sound off" : ""));
    TestWorld local;
    World& world = *local;
    const fs::path folder = MusicFolderPath(local.dir.string());
    Lines log;
    bool filesGoneAtFirstClose = false, bankFreedAtFirstClose = false;
    local.platform->SetLog([&](int64_t, std::string_view what, std::string_view detail) {
      log.push_back(std::string(what) + " " + std::string(detail));
      // Each alias is stopped and then closed, so the first close is the second line after the log
      // is cleared. Looking at the folder and the handles at that moment proves the order, which
      // the final state could not show.
      if (detail.starts_with("close") && log.size() == 2) {
        filesGoneAtFirstClose = !fs::exists(folder);
        bankFreedAtFirstClose =
            std::all_of(std::begin(world.soundHandles), std::end(world.soundHandles), [](Long h) { return h == 0; });
      }
    });
    for (int i = 0; i < c.steps; ++i) LoadMusicStepProc(world);
    if (c.steps >= 16) {
      world.musicTrack = 0;
      MusicStepProc(world);
    }
    log.clear();
    world.soundOn = !c.soundOffAtEnd;
    EXPECT_THROW(ShutDownProc(world), ProcessEnd);
    Lines expected;
    for (int a = 1; a <= c.opened; ++a) {
      expected.push_back("music stop MIDI_" + std::to_string(a) + " ");
      expected.push_back("music close MIDI_" + std::to_string(a) + " ");
    }
    EXPECT_EQ(log, expected);
    // With nothing opened there is no close line, so the two flags are not set and say nothing.
    if (c.opened > 0) {
      EXPECT_TRUE(filesGoneAtFirstClose);
      EXPECT_TRUE(bankFreedAtFirstClose);
    }
    EXPECT_FALSE(fs::exists(folder));
    for (Long handle : world.soundHandles) EXPECT_EQ(handle, 0);
  }
}

namespace {

// Runs the headless driver with its own temporary folder; returns the
// "music ..." and "sound ..." lines of its log, without their times.
Lines RunDriver(const fs::path& dir, const std::string& ini, const std::string& script, int64_t untilMs) {
  fs::create_directories(dir);
  WriteFile(dir / "game.ini", ini);
  WriteFile(dir / "keys.txt", script);
  // TEMP points the driver at the test's own directory, which keeps its music folder apart from
  // that of a game running on the same machine.
  const std::string command = "TEMP=" + dir.string() + " " + ZK_HEADLESS + " --ini " + (dir / "game.ini").string() +
                              " --input " + (dir / "keys.txt").string() + " --until " + std::to_string(untilMs) +
                              " --log " + (dir / "log.txt").string() + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::istringstream in(ReadFile(dir / "log.txt"));
  Lines out;
  // Cuts each line after its first space, where the time ends. For a line without a space, find
  // gives npos and npos + 1 wraps to 0, so the whole line is kept.
  for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
  return out;
}

class MusicDriver : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The process id and the test's name keep runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("zk-music-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

}  // namespace

TEST_F(MusicDriver, ATitleVisitLogsTheOpensThenPlaysTheTitleThemeOnce) {
  const Lines log = RunDriver(dir, "", "", 1005000);
  const std::string folder = MusicFolderPath(dir.string());
  Lines expected;
  // The tracks by their names: the log shows no path of the machine.
  for (size_t i = 0; i < kTrackNames.size(); ++i)
    expected.push_back(OpenLine(std::string(kTrackNames[i]) + ".mp3", static_cast<int>(i) + 1));
  for (const char* line : {"music stop MIDI_14 ", "music status MIDI_1 mode", "music play MIDI_1 from 0 notify"})
    expected.push_back(line);
  // The run's end goes through the normal shutdown, so all fourteen aliases are stopped and
  // closed, played or not.
  for (int a = 1; a <= 14; ++a) {
    expected.push_back("music stop MIDI_" + std::to_string(a) + " ");
    expected.push_back("music close MIDI_" + std::to_string(a) + " ");
  }
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(fs::exists(folder)) << "the tracks are deleted at the close";
}

TEST_F(MusicDriver, TheCardPlaysOnceTheStageThemeLoopsAndTheClearStopsIt) {
  // Space starts a game, X skips the card, Shift+C (test mode) clears the scene.
  const Lines log = RunDriver(dir, "[GAME]\nTESTMODE=True\n",
                              "1002000 key Space down\n1002050 key Space up\n1003000 key X down\n1003050 key X up\n"
                              "1006000 key C down shift\n1006050 key C up shift\n",
                              1008000);
  const auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  EXPECT_EQ(count("music play MIDI_2 from 0 notify"), 1) << "Game_Start";
  EXPECT_EQ(count("music play MIDI_3 from 0 notify"), 1) << "Stage_Theme, shorter than the play";
  const auto clear = std::find(log.begin(), log.end(), "sound NIN_CLEAR");
  ASSERT_NE(clear, log.end());
  // The stop has to come directly before the clear sound and a poll directly before the stop: the
  // theme was looped up to the frame in which the scene was cleared.
  EXPECT_EQ(*(clear - 1), "music stop MIDI_3 ");
  EXPECT_EQ(*(clear - 2), "music status MIDI_3 mode") << "polled every play frame until then";
}

TEST(SoundBank, EveryCutIntoPartsCreatesEachSoundOnceInTableOrder) {
  // 39 sounds do not divide evenly into 2 or 15 parts, and with 60 parts some parts are empty. As
  // buffers are numbered when made, a sound skipped, repeated or out of order would shift the
  // handles after it.
  for (int parts : {1, 2, 15, 39, 60}) {
    SCOPED_TRACE(std::to_string(parts) + " parts");
    TestWorld t;
    for (int part = 0; part < parts; ++part) LoadSoundBankPartProc(*t, part, parts);
    for (Long i = 0; i < 39; ++i) EXPECT_EQ(t->soundHandles[i], i + 1);
  }
}

TEST(SoundBank, PlaysOnlyWhenLoadedAndWhileSoundIsOn) {
  TestWorld t;
  Lines log;
  t.platform->SetLog([&](int64_t, std::string_view what, std::string_view detail) {
    log.push_back(std::string(what) + " " + std::string(detail));
  });
  // The handle is still 0 here, so the call must leave no line in the log.
  PlaySoundProc(*t, Sound::NIN_ed);
  EXPECT_TRUE(log.empty()) << "not loaded yet";
  LoadSoundBankProc(*t);
  PlaySoundProc(*t, Sound::NIN_ed);
  PlaySoundProc(*t, Sound::PIXA_FLY);
  EXPECT_EQ(log, (Lines{"sound NIN_ed", "sound PIXA_FLY"}));
  t->soundOn = false;
  PlaySoundProc(*t, Sound::NIN_ed);
  t->soundOn = true;
  // Sound is on again before the bank is freed, so the silence after it comes from the freed
  // handles and not from the switch.
  FreeSoundBankProc(*t);
  PlaySoundProc(*t, Sound::NIN_ed);
  EXPECT_EQ(log, (Lines{"sound NIN_ed", "sound PIXA_FLY"})) << "silent while off and once freed";
}
