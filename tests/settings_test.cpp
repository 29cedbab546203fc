// Profile strings, the settings file at start-up and shut-down, the
// suspended game, and hostile settings files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/scoring.h"
#include "core/settings_file.h"
#include "platform/profile_strings.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

void ShutDown(World& world) {
  try {
    ShutDownProc(world);
  } catch (const ProcessEnd&) {
  }
}

}  // namespace

TEST(ProfileStrings, ReadsWithoutCaseAndStripsMatchingQuotes) {
  TestWorld t;
  const fs::path ini = t.dir / "p.ini";
  WriteAll(ini, "; comment\r\n[Game]\r\nHiScore = 42\r\nq1='x y'\r\nq2=\"z\"\r\nq3='odd\"\r\n[other]\r\nHISCORE=7\r\n");
  const std::string path = ini.string();
  EXPECT_EQ(GetProfileString(path, "GAME", "hiscore", "0"), "42");
  EXPECT_EQ(GetProfileString(path, "game", "q1", ""), "x y");
  EXPECT_EQ(GetProfileString(path, "game", "q2", ""), "z");
  EXPECT_EQ(GetProfileString(path, "game", "q3", ""), "'odd\"");
  EXPECT_EQ(GetProfileString(path, "OTHER", "HISCORE", ""), "7");
  EXPECT_EQ(GetProfileString(path, "GAME", "missing", "dflt"), "dflt");
  EXPECT_EQ(GetProfileString(path, "NOSECTION", "HISCORE", "d"), "d");
  EXPECT_EQ(GetProfileString((t.dir / "absent.ini").string(), "GAME", "HISCORE", "0"), "0");
}

TEST(ProfileStrings, WritesKeepEveryOtherLineAndCreateWhatIsMissing) {
  TestWorld t;
  const fs::path ini = t.dir / "w.ini";
  const std::string path = ini.string();
  ASSERT_TRUE(WriteProfileString(path, "GAME", "A", "1"));
  ASSERT_TRUE(WriteProfileString(path, "SAVE", "B", "2"));
  ASSERT_TRUE(WriteProfileString(path, "game", "c", "3"));
  ASSERT_TRUE(WriteProfileString(path, "GAME", "a", "9"));
  EXPECT_EQ(ReadAll(ini), "[GAME]\r\na=9\r\nc=3\r\n[SAVE]\r\nB=2\r\n");
  for (const auto& entry : fs::directory_iterator(t.dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left behind";
  }
}

TEST(Settings, FreshFileAfterStartAndCloseHoldsTheFourGameKeys) {
  TestWorld t;
  ShutDown(*t);
  const std::string text = ReadAll(t.dir / "test.ini");
  EXPECT_EQ(text, "[GAME]\r\nHISCORE=0\r\nYUGAMIOFFSET=0\r\nSOUND=True\r\nENEMY_SOUND=True\r\n");
  EXPECT_FALSE(t->testMode);
}

TEST(Settings, HostileFilesGiveSensibleValues) {
  const std::string longLine(100 * 1024, 'x');
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"garbage", std::string("\xff\xfe\x00\x01[GAME\x00]\n\x80\x81=\x82\n", 14)},
      {"out of range", "[GAME]\nHISCORE=99999999999999\nYUGAMIOFFSET=-70000\nSOUND=maybe\nENEMY_SOUND=\n"},
      {"long line", "[GAME]\nHISCORE=" + longLine + "\n" + longLine + "\n"},
      {"empty value", "[GAME]\nHISCORE=''\nYUGAMIOFFSET=\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t("hostile.ini");
    WriteAll(t.dir / "hostile.ini", c.text);
    ReadGameSettingsProc(*t);
    EXPECT_EQ(t->hiScore, 0);
    EXPECT_EQ(t->yugamiOffset, 0);
    EXPECT_TRUE(t->soundOn);
    EXPECT_TRUE(t->enemySoundOn);
  }
}

TEST(Settings, DirectoryOrReadOnlyFileInPlaceOfTheSettingsFile) {
  {
    TestWorld t("dir.ini");
    fs::remove(t.dir / "dir.ini");
    fs::create_directories(t.dir / "dir.ini");
    ReadGameSettingsProc(*t);
    EXPECT_EQ(t->hiScore, 0);
    t->hiScore = 5;
    ShutDown(*t);  // cannot replace a directory: nothing crashes
    EXPECT_TRUE(fs::is_directory(t.dir / "dir.ini"));
  }
  {
    TestWorld t("ro.ini");
    const fs::path ini = t.dir / "ro.ini";
    WriteAll(ini, "[GAME]\r\nHISCORE=77\r\n");
    ::chmod(ini.c_str(), 0444);
    ReadGameSettingsProc(*t);
    EXPECT_EQ(t->hiScore, 77);
  }
}

TEST(Settings, AFailedWriteLeavesTheOldFileWhole) {
  TestWorld t;
  const fs::path ini = t.dir / "test.ini";
  const std::string before = ReadAll(ini);
  // The temporary file beside it cannot be made: the write fails cleanly.
  fs::create_directories(ini.string() + ".tmp" + std::to_string(::getpid()));
  EXPECT_FALSE(WriteProfileString(ini.string(), "GAME", "HISCORE", "5"));
  EXPECT_EQ(ReadAll(ini), before);
}

TEST(Settings, EmptyValueIsWrittenAsTwoQuotesAndReadBackEmpty) {
  TestWorld t;
  WriteIniProc(*t, "SAVE", "X", "");
  EXPECT_NE(ReadAll(t.dir / "test.ini").find("X=''"), std::string::npos);
  EXPECT_EQ(ReadIniProc(*t, "SAVE", "X", "d"), "");
}

TEST(SuspendedGame, RoundTripsAndCleansBadValues) {
  TestWorld t;
  World& w = *t;
  w.sceneNo = 5;
  w.score = 1234;
  w.lives = 2;
  w.weaponKind = 3;
  w.jewels = 3;
  w.nextExtend = 1300;
  w.kelmodoLevel = 1;
  const Integer levels[5] = {0, 1, 2, 8, 5};
  for (int i = 0; i < 5; ++i) w.weaponLevel[i] = levels[i];
  WriteSuspendedGameProc(w);
  World& r = *t;
  StartGameProc(r, false);
  StartGameProc(r, true);
  EXPECT_EQ(r.sceneNo, 5);
  EXPECT_EQ(r.score, 1234);
  EXPECT_EQ(r.lives, 2);
  EXPECT_EQ(r.weaponKind, 3);
  EXPECT_EQ(r.jewels, 3);
  EXPECT_EQ(r.nextExtend, 1300);
  EXPECT_EQ(r.kelmodoLevel, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.weaponLevel[i], levels[i]);

  WriteIniProc(w, "SAVE", "STAGE", "25");
  WriteIniProc(w, "SAVE", "WEAPON2LVL", "3");
  StartGameProc(r, true);
  EXPECT_EQ(r.sceneNo, 20);
  EXPECT_EQ(r.weaponLevel[2], 1);
}

TEST(SuspendedGame, ContinueWithoutASaveStartsAtTheBeginningAndWritesDefaults) {
  TestWorld t;
  StartGameProc(*t, true);
  EXPECT_EQ(t->sceneNo, 0);
  EXPECT_EQ(t->lives, 3);
  EXPECT_EQ(t->weaponLevel[0], 1);
  EXPECT_EQ(t->weaponLevel[1], 0);
  EXPECT_EQ(t->kelmodoLevel, -1);
  const std::string text = ReadAll(t.dir / "test.ini");
  EXPECT_NE(text.find("[SAVE]"), std::string::npos);
  EXPECT_NE(text.find("NINJAS=3"), std::string::npos);
  EXPECT_NE(text.find("WEAPON0LVL=1"), std::string::npos);
}
