// The headless driver as a whole program: options, scripted keys, state,
// frames and repeatable hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "base/png_codec.h"
#include "driver_fixture.h"

TEST_F(DriverTest, BadOptionsAndUnreadableInputExitWithStatusTwo) {
  for (const std::string options : {"--bogus", "--clock abc", "--state 100", "--input /nonexistent/script"}) {
    EXPECT_EQ(Run(options), 2) << options;
    EXPECT_FALSE(Read("err.txt").empty()) << options;
  }
  // Numbers past the 64-bit range, and past what the virtual clock can count to.
  for (const std::string options :
       {"--clock 99999999999999999999", "--until 99999999999999999999", "--clock 9223372036854775807", "--clock -1"}) {
    EXPECT_EQ(Run(options), 2) << options;
    EXPECT_NE(Read("err.txt").find("needs a number of ms"), std::string::npos) << options;
  }
  fs::create_directories(Path("folder"));
  EXPECT_EQ(Run("--input " + Path("folder").string()), 2);
  EXPECT_NE(Read("err.txt").find("cannot read input file"), std::string::npos);
  for (const std::string line : {"1000100 key NoSuchKey down", "1000100 click Command1(99999999999)",
                                 "1000100 click Check1(-1)", "1000100 select ComboWeapon 99999999999"}) {
    Write("bad.txt", "1000050 key Down down\n" + line + "\n");
    EXPECT_EQ(Run("--input " + Path("bad.txt").string()), 2) << line;
    EXPECT_NE(Read("err.txt").find("line 2"), std::string::npos) << line;
  }
}

TEST_F(DriverTest, UntilClosesTheWindowAndTheSettingsAreWritten) {
  ASSERT_EQ(Run("--until 1002000"), 0);
  EXPECT_NE(Read("out.txt").find("frames "), std::string::npos);
  const std::string ini = Read("game.ini");
  EXPECT_NE(ini.find("HISCORE=0"), std::string::npos);
  EXPECT_EQ(ini.find("TESTMODE"), std::string::npos);
}

TEST_F(DriverTest, TitleKeysChangeTheStateAndEscapeEndsTheProgram) {
  Write("keys.txt",
        "1000500 key Down down\n1000540 key Down up\n"
        "1000600 key F down\n1000640 key F up\n"
        "1000700 key M down\n1000740 key M up\n"
        "1003000 key Escape down\n");
  ASSERT_EQ(
      Run("--input " + Path("keys.txt").string() + " --state 1001000:" + Path("s.json").string() + " --until 1100000"),
      0);
  const std::string state = Read("s.json");
  EXPECT_EQ(JsonField(state, "continueSelected"), "true");
  EXPECT_EQ(JsonField(state, "showFps"), "true");
  EXPECT_EQ(JsonField(state, "soundOn"), "false");
  EXPECT_EQ(JsonField(state, "messageText"), "MUSIC/SOUND DISABLE.");
  EXPECT_EQ(JsonField(state, "caption"), "ゼンクボvsタルポン（＾＾） v1.0.0");
  // Escape on the title closed the window long before --until.
  EXPECT_NE(Read("out.txt").find("virtual_ms 30"), std::string::npos);
  EXPECT_NE(Read("game.ini").find("SOUND=False"), std::string::npos);
}

TEST_F(DriverTest, ZoomTogglesTheTitleSurfaceAndTheShotIsTheBackBuffer) {
  Write("zoom.txt", "1000500 key Return down alt\n1000540 key Return up\n");
  ASSERT_EQ(Run("--input " + Path("zoom.txt").string() + " --state 1001000:" + Path("z.json").string() +
                " --shot 1001000:" + Path("z.png").string() + " --until 1001100"),
            0);
  const std::string state = Read("z.json");
  EXPECT_EQ(JsonField(state, "windowMode"), "2");
  EXPECT_EQ(JsonField(state, "zoompictitleVisible"), "true");
  EXPECT_EQ(JsonField(state, "zoomHeight"), "16516");  // 1080 px high, first overscan 316
  const std::string png = Read("z.png");
  const auto image = DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 518);
  EXPECT_EQ(image->height, 443);
}

namespace {

// The pictures of a run's --frames file: each frame's kind, layout and pixel
// hash, without the time it was presented at.
std::vector<std::string> Pictures(const std::string& frames) {
  std::vector<std::string> pictures;
  std::istringstream lines(frames);
  std::string frame, ms, rest;
  while (lines >> frame >> ms && std::getline(lines, rest)) pictures.push_back(rest);
  return pictures;
}

}  // namespace

TEST_F(DriverTest, TwoRunsWithTheSameOptionsGiveTheSameHashes) {
  // The same keys at the same times after the clock's start, for 4 seconds.
  const auto run = [&](int64_t clock, const std::string& name) {
    std::string keys;
    for (const auto& [ms, line] : std::vector<std::pair<int64_t, const char*>>{
             {300, "Down down"}, {400, "Down up"}, {800, "Up down"}, {900, "Up up"}}) {
      keys += std::to_string(clock + ms) + " key " + line + "\n";
    }
    Write("keys.txt", keys);
    fs::remove(Path("game.ini"));
    return Run("--clock " + std::to_string(clock) + " --input " + Path("keys.txt").string() + " --until " +
               std::to_string(clock + 4000) + " --hash " + Path(name + ".txt").string() + " --frames " +
               Path(name + "-frames.txt").string());
  };
  ASSERT_EQ(run(1000000, "a"), 0);
  ASSERT_EQ(run(1000000, "b"), 0);
  const std::string a = Read("a.txt");
  EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 40);
  EXPECT_EQ(a, Read("b.txt"));
  EXPECT_EQ(Read("a-frames.txt"), Read("b-frames.txt"));
  // A different start clock seeds another title: as many frames, other pictures.
  ASSERT_EQ(run(2000000, "c"), 0);
  const std::vector<std::string> first = Pictures(Read("a-frames.txt")), other = Pictures(Read("c-frames.txt"));
  EXPECT_GT(first.size(), 40u);
  EXPECT_EQ(other.size(), first.size());
  EXPECT_TRUE(other != first) << "another start clock drew the same title";
}

// The hashed record holds only the game: descriptors the process was handed,
// its temporary folder and its home leave every hash line as it was.
TEST_F(DriverTest, TheHashesDoNotDependOnTheProcessItRunsIn) {
  Write("keys.txt", "1002000 key Space down\n1002050 key Space up\n1003000 key X down\n1003050 key X up\n");
  const std::string options = "--input " + Path("keys.txt").string() + " --until 1005000 --hash ";
  ASSERT_EQ(Run(options + Path("a.txt").string()), 0);
  fs::remove(Path("game.ini"));
  fs::create_directories(Path("other temp"));
  const std::string elsewhere = "'" + Path("other temp").string() + "'";
  const std::string process = "TEMP=" + elsewhere + " TMPDIR=" + elsewhere + " HOME=" + elsewhere +
                              " 3</dev/null 4</dev/null 5</dev/null 6</dev/null 7</dev/null 8</dev/null ";
  ASSERT_EQ(Run(options + Path("b.txt").string(), process), 0) << Read("err.txt");
  const std::string a = Read("a.txt");
  EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 80);
  EXPECT_EQ(a, Read("b.txt"));
  EXPECT_TRUE(fs::is_empty(Path("other temp"))) << "its tracks were deleted at the close";
}

// --costs: one line per presented frame "<frame> <kind> <layout> <draw_us>
// <copy_us>", then one summary line per kind; --frames hashes each frame.
TEST_F(DriverTest, CostsAndFrameHashesDescribeEveryPresentedFrame) {
  ASSERT_EQ(Run("--until 1002000 --costs " + Path("c.txt").string() + " --frames " + Path("f.txt").string()), 0);
  std::istringstream costs(Read("c.txt"));
  std::string line;
  int64_t frames = 0;
  std::vector<std::string> summaries;
  while (std::getline(costs, line)) {
    if (line[0] == '#') {
      summaries.push_back(line);
      continue;
    }
    std::istringstream fields(line);
    int64_t frame = 0;
    std::string kind, rest;
    int layout = -1;
    double drawUs = -1, copyUs = -1;
    ASSERT_TRUE(fields >> frame >> kind >> layout >> drawUs >> copyUs) << line;
    EXPECT_FALSE(fields >> rest) << line;
    EXPECT_EQ(frame, ++frames);
    EXPECT_TRUE(kind == "title-rays" || kind == "title-sunset") << line;
    EXPECT_EQ(layout, 0);
    EXPECT_GT(copyUs, 0);
    EXPECT_GE(drawUs, 0);
  }
  EXPECT_GT(frames, 20);
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_NE(summaries[0].find(" copies over " + std::to_string(frames) + " frames"), std::string::npos);
  EXPECT_EQ(summaries[0].find("# title-"), 0u) << summaries[0];
  const std::string hashes = Read("f.txt");
  EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), frames);
}

TEST_F(DriverTest, PlayRunsOnAcrossTheWrapOfTheMillisecondTimer) {
  // 2147480000 reaches the wrap of the 32-bit timer 3.6 seconds in; the run
  // must present as many frames, with the same FPS read-out, as one far from it.
  std::string results[2];
  const int64_t starts[2] = {1000000, 2147480000};
  for (int i = 0; i < 2; ++i) {
    const int64_t c = starts[i];
    Write("keys.txt", std::to_string(c + 500) + " key F down\n" + std::to_string(c + 540) + " key F up\n");
    fs::remove(Path("game.ini"));
    ASSERT_EQ(Run("--clock " + std::to_string(c) + " --until " + std::to_string(c + 10000) + " --input " +
                  Path("keys.txt").string() + " --state " + std::to_string(c + 9000) + ":" + Path("s.json").string()),
              0);
    const std::string out = Read("out.txt");
    results[i] = out.substr(0, out.find(" wall_ms")) + " " + JsonField(Read("s.json"), "fpsText");
  }
  EXPECT_EQ(results[1], results[0]);
  EXPECT_NE(results[0].find("FPS: 15/15"), std::string::npos) << results[0];
}
