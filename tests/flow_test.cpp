// Whole games driven through the headless driver: the start, the card, the
// test keys through all twenty scenes, the bonus stages, the interlude,
// lives lost to the game over, and CONTINUE.
#include <gtest/gtest.h>

#include <vector>

#include "base/png_codec.h"
#include "driver_fixture.h"
#include "render/raster/catalogue.h"

namespace {

constexpr int64_t kStart = 1000000;

class FlowTest : public DriverFixture {
 protected:
  void SetUp() override {
    DriverFixture::SetUp();
    Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n");
  }
  // A key tap at ms (relative to the clock's start).
  void Tap(int64_t ms, const std::string& key, const std::string& mods = "") {
    script_ += std::to_string(kStart + ms) + " key " + key + " down " + mods + "\n";
    script_ += std::to_string(kStart + ms + 40) + " key " + key + " up\n";
  }
  // Runs until ms, with a state file at each of the given times.
  void RunTo(int64_t ms, const std::vector<int64_t>& stateTimes) {
    Write("script.txt", script_);
    std::string options = "--input " + Path("script.txt").string() + " --until " + std::to_string(kStart + ms) +
                          " --log " + Path("log.txt").string();
    for (size_t i = 0; i < stateTimes.size(); ++i) {
      options += " --state " + std::to_string(kStart + stateTimes[i]) + ":" + Path(StateFileName(i)).string();
    }
    ASSERT_EQ(Run(options), 0) << Read("err.txt");
  }
  std::string State(size_t i, const std::string& field) const { return JsonField(Read(StateFileName(i)), field); }

  std::string script_;
};

}  // namespace

TEST_F(FlowTest, SpaceStartsAGameWhoseCardRunsIntoPlayAndShiftCClearsEveryScene) {
  Tap(1000, "Space");
  std::vector<int64_t> times = {2000, 9000};
  for (int i = 0; i < 21; ++i) {
    Tap(10000 + 30000 * i, "C", "shift");
    times.push_back(9000 + 30000 * (i + 1));
  }
  RunTo(9000 + 30000 * 21 + 1000, times);
  EXPECT_EQ(State(0, "gameRunning"), "true");
  EXPECT_EQ(State(0, "sceneNo"), "1");
  EXPECT_LT(std::stoi(State(0, "sceneCardTimer")), 160);  // the card is showing
  EXPECT_EQ(State(1, "sceneCardTimer"), "160");
  // Layouts of the twenty scenes, then the wrap to scene 1.
  const int layouts[21] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 4, 8, 1, 5, 9, 2, 7, 10, 3, 11, 1};
  for (int scene = 1; scene <= 21; ++scene) {
    SCOPED_TRACE(scene);
    EXPECT_EQ(State(static_cast<size_t>(scene), "sceneNo"), std::to_string(scene > 20 ? 1 : scene));
    EXPECT_EQ(State(static_cast<size_t>(scene), "stageLayout"), std::to_string(layouts[scene - 1]));
  }
  // The interlude after scene 10 plays its tune once.
  const std::string log = Read("log.txt");
  size_t interludes = 0;
  for (size_t at = log.find("sound NIN_ed\n"); at != std::string::npos; at = log.find("sound NIN_ed\n", at + 1))
    ++interludes;
  EXPECT_EQ(interludes, 1u);
  // The suspended game follows every tally.
  EXPECT_NE(Read("game.ini").find("STAGE=1\r\n"), std::string::npos);
}

// The interlude lays the closing picture over the tally with the card picture
// as its mask: nothing of the tally's texts or darkened scene may show through.
// The hero is switched off so that only the tally's own drawing lies beneath.
TEST_F(FlowTest, TheInterludeShowsTheClosingPictureWithNoTraceOfTheTally) {
  Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=9\r\n");
  Tap(1000, "Down");
  Tap(1500, "Space");
  Tap(9000, "6");
  Tap(10000, "C", "shift");
  Write("script.txt", script_);
  ASSERT_EQ(
      Run("--input " + Path("script.txt").string() + " --until " + std::to_string(kStart + 28200) + " --shot " +
          std::to_string(kStart + 28000) + ":" + Path("interlude.png").string() + " --log " + Path("log.txt").string()),
      0)
      << Read("err.txt");
  ASSERT_NE(Read("log.txt").find("sound NIN_ed\n"), std::string::npos);
  const std::string png = Read("interlude.png");
  const auto frame = DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  ASSERT_TRUE(frame.has_value());
  const RgbaImage& closing = Pic(Img::img_ed, 0);
  // Compared: the doubled picture where it covers the screen, except the rows
  // of the "DREAM IS MORE CONTINUED... " line drawn over it.
  int differing = 0;
  for (int y = 0; y < frame->height && y < 2 * closing.height; ++y) {
    if (y >= 296 && y < 334) continue;
    for (int x = 0; x < frame->width && x < 2 * closing.width; ++x) {
      const uint32_t shown = frame->pixels[static_cast<size_t>(y) * frame->width + x] & 0xFFFFFFu;
      const uint32_t drawn = closing.pixels[static_cast<size_t>(y / 2) * closing.width + x / 2] & 0xFFFFFFu;
      if (shown != drawn) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(FlowTest, ThreeJewelsLeadToTheEarlyBonusStage) {
  Tap(1000, "Space");
  for (int k = 0; k < 3; ++k) Tap(8000 + 200 * k, "H");
  Tap(10000, "C", "shift");
  // The jewel field runs its 1500 frames (51 s), then scene 2 follows.
  RunTo(95000, {9500, 30000, 94000});
  EXPECT_EQ(State(0, "jewels"), "3");
  EXPECT_EQ(State(1, "bonusStage"), "true");
  EXPECT_EQ(State(1, "sceneNo"), "1");
  EXPECT_EQ(State(2, "bonusStage"), "false");
  EXPECT_EQ(State(2, "sceneNo"), "2");
  EXPECT_EQ(State(2, "jewels"), "0");
}

TEST_F(FlowTest, DyingInTheJewelFieldEndsItThroughTheTallyWithTheTimeBonusAndNoLifeLost) {
  Tap(1000, "Space");
  for (int k = 0; k < 3; ++k) Tap(8000 + 200 * k, "H");
  Tap(10000, "C", "shift");
  Tap(30000, "V");  // the hero dies with most of the jewels still lying
  RunTo(42000, {29900, 41000});
  EXPECT_EQ(State(0, "bonusStage"), "true");
  EXPECT_EQ(State(1, "bonusStage"), "false");
  EXPECT_EQ(State(1, "sceneNo"), "2");
  EXPECT_EQ(State(1, "lives"), State(0, "lives"));
  // The time bonus for the time left when he fell off the screen, in thousands.
  const int gained = std::stoi(State(1, "score")) - std::stoi(State(0, "score"));
  const int timeLeft = std::stoi(State(0, "stageTimer")) / 15;
  EXPECT_GT(gained, 0);
  EXPECT_LE(gained, timeLeft * 10);
  EXPECT_EQ(gained % 10, 0);
}

TEST_F(FlowTest, ThreeJewelsInALateSceneLeadToTheDuelWhichTheHeroCanLose) {
  Write("game.ini", "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=11\r\nKELMODOLVL=1\r\n");
  Tap(1000, "Down");
  Tap(1500, "Space");
  for (int k = 0; k < 3; ++k) Tap(8000 + 200 * k, "H");
  Tap(10000, "C", "shift");
  Tap(30000, "V");  // the hero dies in the duel
  RunTo(42000, {9500, 29000, 41000});
  EXPECT_EQ(State(0, "sceneNo"), "12");
  EXPECT_EQ(State(1, "bonusStage"), "true");
  EXPECT_EQ(State(1, "sceneNo"), "12");  // a bonus stage keeps the scene before it
  EXPECT_EQ(State(1, "kelmodoLevel"), "2");
  EXPECT_EQ(State(2, "bonusStage"), "false");
  EXPECT_EQ(State(2, "sceneNo"), "13");
  EXPECT_EQ(State(2, "kelmodoLevel"), "1");         // "NO BONUS " lowers the level again
  EXPECT_EQ(State(2, "lives"), State(1, "lives"));  // no life is lost
}

TEST_F(FlowTest, LivesLostWithVEndInTheGameOverAndTheTitle) {
  Tap(1000, "Space");
  Tap(2000, "X");  // skip the card
  std::vector<int64_t> times = {4000};
  for (int i = 0; i < 4; ++i) {
    Tap(5000 + 8000 * i, "V");
    times.push_back(5000 + 8000 * i + 7000);
  }
  times.push_back(44000);
  RunTo(45000, times);
  EXPECT_EQ(State(0, "lives"), "3");
  EXPECT_EQ(State(1, "lives"), "2");
  EXPECT_EQ(State(2, "lives"), "1");
  EXPECT_EQ(State(3, "lives"), "0");
  EXPECT_EQ(State(5, "lives"), "-1");
  EXPECT_EQ(State(5, "gameRunning"), "false");
}

TEST_F(FlowTest, ContinueResumesTheSavedScene) {
  Write("game.ini",
        "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=5\r\nSCORE=777\r\nNINJAS=2\r\nWEAPON=1\r\nTAMA=0\r\n"
        "NEXTEXTEND=800\r\nKELMODOLVL=-1\r\nWEAPON0LVL=0\r\nWEAPON1LVL=2\r\n");
  Tap(1000, "Down");
  Tap(1500, "Space");
  RunTo(3000, {2500});
  EXPECT_EQ(State(0, "sceneNo"), "6");
  EXPECT_EQ(State(0, "score"), "777");
  EXPECT_EQ(State(0, "lives"), "2");
  EXPECT_EQ(State(0, "weaponKind"), "1");
}
