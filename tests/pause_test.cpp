// Pausing play through the driver (P, Pause, focus loss; the world record
// holds still, the music is held, the clock leaves the pause out; the title
// and the demo do not pause), the settings kept at a game's end, and the
// driver's --help and --version.
#include <gtest/gtest.h>

#include <regex>

#include "base/png_codec.h"
#include "driver_fixture.h"

namespace {

constexpr int64_t kStart = 1000000;

class PauseTest : public DriverFixture {
 protected:
  void Tap(int64_t ms, const std::string& key) {
    script_ += std::to_string(kStart + ms) + " key " + key + " down\n";
    script_ += std::to_string(kStart + ms + 40) + " key " + key + " up\n";
  }
  void Event(int64_t ms, const std::string& what) { script_ += std::to_string(kStart + ms) + " " + what + "\n"; }
  void RunTo(int64_t ms, const std::vector<int64_t>& stateTimes, const std::string& more = "") {
    Write("script.txt", script_);
    std::string options = "--input " + Path("script.txt").string() + " --until " + std::to_string(kStart + ms) +
                          " --log " + Path("log.txt").string() + " " + more;
    for (size_t i = 0; i < stateTimes.size(); ++i) {
      options += " --state " + std::to_string(kStart + stateTimes[i]) + ":" + Path(StateFileName(i)).string();
    }
    ASSERT_EQ(Run(options), 0) << Read("err.txt");
  }
  std::string State(size_t i, const std::string& field) const { return JsonField(Read(StateFileName(i)), field); }
  // The whole state but the real clock.
  std::string StateWithoutClock(size_t i) const {
    return std::regex_replace(Read(StateFileName(i)), std::regex("\"clockMs\":[0-9]+"), "");
  }
  // Starts a game and skips its card.
  void StartPlay() {
    Tap(1000, "Space");
    Tap(2000, "X");
  }
  std::string script_;
};

}  // namespace

TEST_F(PauseTest, PAndPauseHoldTheWholeStateAndTheMusicAndPacingGoesOnAsBefore) {
  StartPlay();
  Tap(4000, "P");
  Tap(8000, "P");
  Tap(9000, "Pause");
  Tap(10000, "Pause");
  RunTo(12000, {3900, 4500, 7500, 9500, 11000});
  ASSERT_EQ(State(0, "gameRunning"), "true");
  ASSERT_EQ(State(0, "sceneCardTimer"), "160");
  // Three seconds apart while paused: not one field of the world differs.
  EXPECT_EQ(StateWithoutClock(1), StateWithoutClock(2));
  EXPECT_NE(StateWithoutClock(0), StateWithoutClock(1));  // play did run before
  // After the pause the frames come at their usual pace, none are made up:
  // 1000 ms of play from 8000 to 9000 (paused again at 9000 up to 10000).
  const int after = std::stoi(State(4, "framesPresented")) - std::stoi(State(2, "framesPresented"));
  EXPECT_GE(after, 2 * 1000 / 34 - 2);
  EXPECT_LE(after, 2 * 1000 / 34 + 3);
  EXPECT_NEAR(std::stoi(State(3, "framesPresented")) - std::stoi(State(2, "framesPresented")), after / 2, 1);
  // The music is held and let go with the pause, within a frame of the key.
  const std::string log = Read("log.txt");
  std::vector<std::string> pauses;
  const std::regex line(R"((\d+) pause (on|off))");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    const int64_t at = std::stoll((*it)[1]) - kStart;
    pauses.push_back(std::to_string(at / 100 * 100) + " " + (*it)[2].str());
  }
  EXPECT_EQ(pauses, (std::vector<std::string>{"4000 on", "8000 off", "9000 on", "10000 off"}));
}

TEST_F(PauseTest, ThePausedFrameShowsPauseOverADimmedCopy) {
  StartPlay();
  Tap(4000, "P");
  RunTo(5000, {},
        "--shot " + std::to_string(kStart + 3900) + ":" + Path("play.png").string() + " --shot " +
            std::to_string(kStart + 4500) + ":" + Path("paused.png").string());
  const auto load = [&](const std::string& name) {
    const std::string png = Read(name);
    return DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  };
  const auto play = load("play.png"), paused = load("paused.png");
  ASSERT_TRUE(play && paused);
  int yellow = 0;
  for (int x = 0; x < paused->width; ++x) yellow += (paused->pixels[221 * paused->width + x] & 0xFFFFFF) == 0xFFFF00;
  EXPECT_GT(yellow, 10);
  // Away from the word, every pixel is the frame at half brightness.
  for (int x = 0; x < play->width; x += 7) {
    const uint32_t p = play->pixels[40 * play->width + x] & 0xFFFFFF;
    EXPECT_EQ(paused->pixels[40 * paused->width + x] & 0xFFFFFF, (p >> 1) & 0x7F7F7F) << x;
  }
}

TEST_F(PauseTest, FocusLossPausesPlayButNotTheTitleOrTheDemo) {
  // The title: P and the focus loss leave it running.
  Tap(500, "P");
  Event(600, "focus-lost");
  // The attract demo starts from the title with D.
  Tap(3000, "D");
  Tap(5000, "P");
  Event(5100, "focus-lost");
  RunTo(7000, {1000, 2000, 5500, 6500});
  EXPECT_NE(State(0, "framesPresented"), State(1, "framesPresented"));
  EXPECT_EQ(State(2, "autoMode"), "true");
  EXPECT_NE(State(2, "framesPresented"), State(3, "framesPresented"));
  EXPECT_EQ(Read("log.txt").find("pause on"), std::string::npos);
  // In play the focus loss pauses until P.
  script_.clear();
  StartPlay();
  Event(4000, "focus-lost");
  Tap(6000, "P");
  RunTo(7000, {4500, 5500, 6500});
  EXPECT_EQ(StateWithoutClock(0), StateWithoutClock(1));
  EXPECT_NE(StateWithoutClock(1), StateWithoutClock(2));
}

TEST_F(PauseTest, TheSettingsAreKeptWhenAGameEndsSoAKillLosesOnlyTheGameInProgress) {
  struct Case {
    const char* name;
    bool giveUp;
    const char* sound;
  } cases[] = {{"given up, then killed", true, "SOUND=False"}, {"killed in play", false, "SOUND=True"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Path("game.ini"));
    script_.clear();
    StartPlay();
    Tap(3000, "M");  // sound off during the game
    if (c.giveUp) Tap(4000, "Escape");
    Event(20000, "kill");
    Write("script.txt", script_);
    Run("--input " + Path("script.txt").string());
    EXPECT_NE(Read("game.ini").find(c.sound), std::string::npos) << Read("game.ini");
  }
}

TEST_F(PauseTest, DriverPrintsHelpAndVersion) {
  ASSERT_EQ(Run("--help"), 0);
  EXPECT_NE(Read("out.txt").find("usage: zenkubo-vs-tarupon-headless"), std::string::npos);
  EXPECT_NE(Read("out.txt").find("--shot MS:FILE"), std::string::npos);
  ASSERT_EQ(Run("--version"), 0);
  EXPECT_EQ(Read("out.txt"), "zenkubo-vs-tarupon-headless 1.0.0\n");
}
