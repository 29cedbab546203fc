// Replays: games recorded through the driver play back bit for bit; long
// games (every scene, both bonus stages, the ending) included; damaged,
// tampered and foreign files are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <vector>

#include "app/replay_file.h"
#include "core/world_json.h"
#include "driver_fixture.h"

namespace {

constexpr int64_t kStart = 1000000;

class ReplayTest : public DriverFixture {
 protected:
  void SetUp() override {
    DriverFixture::SetUp();
    Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n");
  }
  void Tap(int64_t ms, const std::string& key, const std::string& mods = "") { Hold(ms, 40, key, mods); }
  void Hold(int64_t ms, int64_t length, const std::string& key, const std::string& mods = "") {
    script_ += std::to_string(kStart + ms) + " key " + key + " down " + mods + "\n";
    script_ += std::to_string(kStart + ms + length) + " key " + key + " up\n";
  }
  // Runs the script to ms recording into rec/; returns the replays written.
  std::vector<fs::path> Record(int64_t ms) {
    Write("script.txt", script_);
    EXPECT_EQ(Run("--input " + Path("script.txt").string() + " --until " + std::to_string(kStart + ms) + " --record " +
                  Path("rec").string()),
              0)
        << Read("err.txt");
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Path("rec"), ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  int Play(const fs::path& file) { return Run("--play " + file.string()); }

  ReplayFile Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    ReplayFile replay;
    std::string error;
    EXPECT_TRUE(DecodeReplay(s.str(), replay, error)) << error;
    return replay;
  }
  void Save(const ReplayFile& replay, const std::string& name) { Write(name, EncodeReplay(replay)); }

  std::string script_;
};

TEST_F(ReplayTest, APlayedGameIsRecordedFromItsStartKeyToItsEndAndVerifies) {
  Tap(2000, "Space");
  Tap(4000, "X");  // skip the card
  Hold(5000, 1000, "Right");
  Hold(6100, 500, "Up");
  Tap(7000, "X");
  Hold(7500, 1500, "Left");
  Tap(9000, "V");  // a life lost
  Tap(14000, "Z");
  Tap(16000, "Escape");  // given up
  const auto files = Record(30000);
  ASSERT_EQ(files.size(), 1u);
  // Named with the date, the time, the scene reached and the score.
  EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                               std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_scene01_score\d+\.zkr)")))
      << files[0];
  const ReplayFile replay = Load(files[0]);
  EXPECT_NE(replay.settings.find("TESTMODE=True"), std::string::npos);
  EXPECT_GT(replay.frames, 300);

  ASSERT_EQ(Play(files[0]), 0) << Read("err.txt");
  EXPECT_EQ(Read("out.txt"), "replay verified: " + std::to_string(replay.frames) + " frames, scene 1, score " +
                                 (replay.score == 0 ? "0" : std::to_string(replay.score) + "00") + "\n");
}

TEST_F(ReplayTest, TheTitleAndTheDemoAreNotRecordedAndEachGameGetsItsOwnFile) {
  Tap(2000, "Space");
  Tap(4000, "Escape");
  Tap(12000, "Space");
  Tap(14000, "Escape");
  // Left alone, the title runs the attract demo.
  EXPECT_EQ(Record(90000).size(), 2u);
}

TEST_F(ReplayTest, TheNewestHundredReplaysAreKept) {
  fs::create_directories(Path("rec"));
  for (int i = 0; i < 100; ++i)
    Write("rec/2000-01-01_00-00-" + std::to_string(10 + i % 50) + "_" + std::to_string(i) + ".zkr", "old");
  Tap(2000, "Space");
  Tap(4000, "Escape");
  const auto files = Record(10000);
  ASSERT_EQ(files.size(), 100u);
  EXPECT_TRUE(std::none_of(files.begin(), files.end(),
                           [](const fs::path& p) { return p.filename().string() == "2000-01-01_00-00-10_0.zkr"; }));
  EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                          [](const fs::path& p) { return p.filename().string().rfind("2000-", 0) != 0; }));
}

TEST_F(ReplayTest, AReplayWhoseGameGoesAnotherWayNamesTheFirstFrameThatDiffers) {
  Tap(2000, "Space");
  Tap(20000, "Escape");
  const auto files = Record(30000);
  ASSERT_EQ(files.size(), 1u);
  ReplayFile replay = Load(files[0]);
  // Another high score at the start: the first recorded hash no longer matches.
  auto world = std::make_unique<World>();
  ASSERT_TRUE(WorldFromBytes(*world, replay.snapshot.data(), replay.snapshot.size()));
  world->hiScore += 1;
  WorldBytes(*world, replay.snapshot);
  Save(replay, "changed.zkr");
  EXPECT_EQ(Play(Path("changed.zkr")), 3);
  EXPECT_NE(Read("err.txt").find("replay differs at frame 30:"), std::string::npos) << Read("err.txt");
  // A stream cut short, its end record gone, or with records that are not
  // records: damaged files, refused before playing.
  for (const size_t cut : {replay.stream.size() / 2, replay.stream.size() - 3}) {
    replay = Load(files[0]);
    replay.stream.resize(cut);
    Save(replay, "short.zkr");
    EXPECT_EQ(Play(Path("short.zkr")), 2);
    EXPECT_NE(Read("err.txt").find("damaged replay: bad record at byte"), std::string::npos) << Read("err.txt");
  }
  replay = Load(files[0]);
  replay.stream.insert(replay.stream.begin() + 5, '?');
  Save(replay, "unknown.zkr");
  EXPECT_EQ(Play(Path("unknown.zkr")), 2);
  // Records in order but of another game: the first call that differs is named.
  replay = Load(files[0]);
  ReplayStreamWriter(replay.stream).Op(replay_op::kPresent);
  std::rotate(replay.stream.rbegin(), replay.stream.rbegin() + 1, replay.stream.rbegin() + 10);
  Save(replay, "other.zkr");
  EXPECT_EQ(Play(Path("other.zkr")), 3);
  EXPECT_NE(Read("err.txt").find("replay differs at frame"), std::string::npos) << Read("err.txt");
}

TEST_F(ReplayTest, DamagedForeignAndMissingFilesAreRefusedWithAMessage) {
  Tap(2000, "Space");
  Tap(4000, "Escape");
  const auto files = Record(10000);
  ASSERT_EQ(files.size(), 1u);
  const std::string good = Read("rec/" + files[0].filename().string());
  std::string foreign = good;
  foreign.replace(foreign.find("game ") + 5, 5, "0.9.9");
  std::string layout = good;
  layout.replace(layout.find("layout ") + 7, 4, "zzzz");
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x55;
  // Format 1 records held the music folder's descriptor in the world record.
  std::string older = good;
  older.replace(older.find(" replay ") + 8, 1, "1");
  struct Case {
    std::string name, bytes, message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "not a replay file"},
      {"text", "hello\n", "not a replay file"},
      {"format", "zenkubo-vs-tarupon replay 99\n", "format '99' is not supported"},
      {"older", older, "format '1' is not supported (this game reads format 2)"},
      {"foreign", foreign, "made by another version of the game"},
      {"layout", layout, "made by another version of the game"},
      {"truncated", good.substr(0, good.size() * 2 / 3), "damaged replay"},
      {"flipped", flipped, "damaged replay"},
      {"huge", good.substr(0, good.find("settings ")) + "settings 99999999999\n", "damaged replay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name + ".zkr", c.bytes);
    EXPECT_EQ(Play(Path(c.name + ".zkr")), 2);
    EXPECT_NE(Read("err.txt").find(c.message), std::string::npos) << Read("err.txt");
  }
  EXPECT_EQ(Play(Path("missing.zkr")), 2);
  EXPECT_NE(Read("err.txt").find("cannot read replay"), std::string::npos);
  EXPECT_EQ(Play(dir_), 2);  // a folder
  ASSERT_EQ(::mkfifo(Path("fifo.zkr").c_str(), 0600), 0);
  EXPECT_EQ(Play(Path("fifo.zkr")), 2);  // never waits on a pipe
}

// Long games: every scene cleared with the test key through the interlude;
// both kinds of bonus stage.
TEST_F(ReplayTest, LongGamesThroughEverySceneAndTheBonusStagesVerify) {
  Tap(1000, "Space");
  for (int i = 0; i < 21; ++i) Tap(10000 + 30000 * i, "C", "shift");
  Tap(10000 + 30000 * 21, "Escape");
  auto files = Record(10000 + 30000 * 21 + 10000);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Play(files[0]), 0) << Read("err.txt");
  EXPECT_NE(Read("out.txt").find("replay verified:"), std::string::npos);

  for (const char* stage : {"1", "11"}) {
    SCOPED_TRACE(stage);
    fs::remove_all(Path("rec"));
    script_.clear();
    Write("game.ini", std::string("[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=") + stage + "\r\nKELMODOLVL=1\r\n");
    Tap(1000, "Down");
    Tap(1500, "Space");
    for (int k = 0; k < 3; ++k) Tap(8000 + 200 * k, "H");
    Tap(10000, "C", "shift");
    Tap(12000, "A", "shift");  // the pilot plays the bonus stage
    Tap(100000, "Escape");
    files = Record(110000);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Play(files[0]), 0) << Read("err.txt");
  }
}

// The final scene won with the shop's help (on credit in test mode): weapon
// upgrades, lives and fire magic, enemy shots switched off, the pilot
// playing; the ending runs until the game is given up.
TEST_F(ReplayTest, TheFinalBossDefeatedAndTheEndingVerify) {
  Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=19\r\n");
  Tap(2000, "Down");
  Tap(2500, "Space");
  Tap(3000, "X");
  for (int i = 0; i < 7; ++i) Tap(8000 + 100 * i, "U");
  for (int i = 0; i < 5; ++i) Tap(9000 + 100 * i, "O");
  Tap(10000, "5");
  Tap(10500, "A", "shift");
  for (int i = 0; i < 80; ++i) Tap(12000 + 2000 * i, "K");
  Tap(260000, "Escape");
  Write("script.txt", script_);
  ASSERT_EQ(Run("--input " + Path("script.txt").string() + " --until 1270000 --record " + Path("rec").string() +
                " --state 1250000:" + Path("ending.json").string()),
            0);
  // The ending counts the ship's clock up from -1000.
  EXPECT_EQ(JsonField(Read("ending.json"), "stageLayout"), "11");
  EXPECT_LT(std::stoi(JsonField(Read("ending.json"), "chaserClock")), 0);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(Path("rec"))) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  ASSERT_EQ(Play(files[0]), 0) << Read("err.txt");
  EXPECT_NE(Read("out.txt").find(", scene 20, "), std::string::npos) << Read("out.txt");
}

// Every scene continued with the computer pilot playing it.
class ReplaySceneTest : public ReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReplaySceneTest, ASceneContinuedAndPlayedByThePilotVerifies) {
  Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=" + std::to_string(GetParam() - 1) + "\r\n");
  Tap(1000, "Down");
  Tap(1500, "Space");
  Tap(2000, "A", "shift");
  Tap(200000, "Escape");
  const auto files = Record(210000);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Play(files[0]), 0) << Read("err.txt");
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReplaySceneTest, ::testing::Range(1, 21));

}  // namespace
