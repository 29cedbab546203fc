// Profile strings, the settings file at start-up and shut-down, the
// suspended game, and hostile settings files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "core/scoring.h"
#include "core/settings_file.h"
#include "platform/profile_strings.h"
#include "test_world.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Runs the settings code against real files and checks what lands on disk and in the World. The
// profile tests write raw bytes with WriteAll, make one call and compare the value or the whole
// text, so line ends, quotes and NULs count. The Settings and SuspendedGame tests go one level up:
// text passes through ReadGameSettingsProc or StartGameProc into fields, and back out through the
// writers. ShutDown runs the closing code and swallows the ProcessEnd it may throw, so a test can
// go on to look at the file.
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
  // Section and key match in any case, and the blanks around the equals sign belong to neither key
  // nor value: "HiScore = 42" gives "42".
  EXPECT_EQ(GetProfileString(path, "GAME", "hiscore", "0"), "42");
  EXPECT_EQ(GetProfileString(path, "game", "q1", ""), "x y");
  EXPECT_EQ(GetProfileString(path, "game", "q2", ""), "z");
  // The value opens with one kind of quote and closes with the other, so there is no pair to strip
  // and both characters stay.
  EXPECT_EQ(GetProfileString(path, "game", "q3", ""), "'odd\"");
  // The same key stands in [Game] with 42 and in [other] with 7; the search must stop at the
  // section it was asked for.
  EXPECT_EQ(GetProfileString(path, "OTHER", "HISCORE", ""), "7");
  EXPECT_EQ(GetProfileString(path, "GAME", "missing", "dflt"), "dflt");
  EXPECT_EQ(GetProfileString(path, "NOSECTION", "HISCORE", "d"), "d");
  // An absent file behaves like an absent key: the caller's default comes back and nothing is
  // raised.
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
  // The key c goes to the end of the existing [GAME] block, not to the end of the file behind
  // [SAVE]. Rewriting A as a keeps the line's place but takes the caller's spelling, while the
  // section header keeps the spelling it was created with.
  EXPECT_EQ(ReadAll(ini), "[GAME]\r\na=9\r\nc=3\r\n[SAVE]\r\nB=2\r\n");
  for (const auto& entry : fs::directory_iterator(t.dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left behind";
  }
}

// A write that leaves the text as it was does not replace the file (start-up
// writes its defaults back on every start); one that changes it does.
TEST(ProfileStrings, AWriteThatChangesNothingLeavesTheFileInPlace) {
  // The world is given the same file name that is written below, so ReadGameSettingsProc works on
  // the file whose inode is watched.
  TestWorld t("same.ini");
  const fs::path ini = t.dir / "same.ini";
  WriteAll(ini, "[GAME]\r\nHISCORE=77\r\nSOUND=True\r\n");
  // A replaced file is a new file under the old name, and the two exist side by side until the
  // swap, so they cannot share an inode number. A changed number therefore shows a replacement
  // even where the text is equal.
  const auto inode = [&ini] {
    struct stat st {};
    return ::stat(ini.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto written = inode();
  // Only the section's case differs from the file. The header is not respelled, so the text comes
  // out equal and no replacement is due.
  ASSERT_TRUE(WriteProfileString(ini.string(), "game", "HISCORE", "77"));
  EXPECT_EQ(inode(), written);
  // The first start adds the missing defaults; the next changes nothing.
  ReadGameSettingsProc(*t);
  const std::string settled = ReadAll(ini);
  const auto started = inode();
  ReadGameSettingsProc(*t);
  EXPECT_EQ(t->hiScore, 77);
  EXPECT_EQ(inode(), started);
  EXPECT_EQ(ReadAll(ini), settled);
  ASSERT_TRUE(WriteProfileString(ini.string(), "GAME", "HISCORE", "78"));
  EXPECT_NE(inode(), started);
  EXPECT_NE(ReadAll(ini).find("HISCORE=78\r\n"), std::string::npos);
}

// Several entries written at once leave the file as the same writes one by
// one leave it, over files with other sections, comments, keys of another
// case, blank lines, a byte-order mark and no final line end.
TEST(ProfileStrings, EntriesWrittenAtOnceLeaveWhatTheSameWritesOneByOneLeave) {
  TestWorld t;
  // The list holds the awkward cases: STAGE twice, where the later 6 must win over 5, one section
  // named in two spellings, and a section that none of the starting files has.
  const std::vector<ProfileEntry> entries{{"SAVE", "STAGE", "5"}, {"save", "score", "''"}, {"GAME", "SOUND", "False"},
                                          {"SAVE", "STAGE", "6"}, {"NEW", "K", "v"},       {"SAVE", "TAMA", "3"}};
  for (const std::string& before : {""s, "[GAME]\nHISCORE=10\n; note\n\n[SAVE]\nStage=2"s,
                                    "\xEF\xBB\xBF[SAVE]\r\nTAMA=1\r\n\r\n[OTHER]\r\nx=y\r\n"s}) {
    SCOPED_TRACE(before);
    const fs::path one = t.dir / "one.ini", all = t.dir / "all.ini";
    WriteAll(one, before);
    WriteAll(all, before);
    // Here the start is no file at all, so both ways of writing have to create it.
    if (before.empty()) {
      fs::remove(one);
      fs::remove(all);
    }
    for (const ProfileEntry& e : entries) ASSERT_TRUE(WriteProfileString(one.string(), e.section, e.key, e.value));
    // One call for the whole list must give the result of six calls, including the places where
    // new keys and sections are inserted.
    ASSERT_TRUE(WriteProfileStrings(all.string(), entries));
    EXPECT_EQ(ReadAll(all), ReadAll(one));
  }
}

// Writes left in the background land in order and as the same writes made
// at once: a read or a write after them sees every one of them.
TEST(ProfileStrings, WritesInTheBackgroundLeaveWhatTheSameWritesLeaveAtOnce) {
  TestWorld t;
  const fs::path now = t.dir / "now.ini", later = t.dir / "later.ini";
  const std::vector<std::vector<ProfileEntry>> writes{
      {{"SAVE", "STAGE", "5"}, {"SAVE", "SCORE", "70"}}, {{"SAVE", "STAGE", "6"}}, {{"GAME", "SOUND", "False"}}};
  for (const auto& entries : writes) {
    ASSERT_TRUE(WriteProfileStrings(now.string(), entries));
    WriteProfileStringsInBackground(later.string(), entries);
  }
  // No call waits for the background first, so the read itself must see the queued writes: 5 was
  // queued, then 6, and 6 is expected.
  EXPECT_EQ(GetProfileString(later.string(), "SAVE", "STAGE", ""), "6");
  WriteProfileStringsInBackground(later.string(), {{"SAVE", "TAMA", "2"}});
  ASSERT_TRUE(WriteProfileString(later.string(), "SAVE", "TAMA", "3"));  // after the one in the background
  ASSERT_TRUE(WriteProfileString(now.string(), "SAVE", "TAMA", "3"));
  // ReadAll is no profile call, so pending writes are finished before the two files are compared.
  FinishProfileWrites();
  EXPECT_EQ(ReadAll(later), ReadAll(now));
}

TEST(Settings, FreshFileAfterStartAndCloseHoldsTheFourGameKeys) {
  TestWorld t;
  ShutDown(*t);
  const std::string text = ReadAll(t.dir / "test.ini");
  // The order of the keys is part of the check, and test mode has no line of its own: it stays off
  // without being written.
  EXPECT_EQ(text, "[GAME]\r\nHISCORE=0\r\nYUGAMIOFFSET=0\r\nSOUND=True\r\nENEMY_SOUND=True\r\n");
  EXPECT_FALSE(t->testMode);
}

TEST(Settings, HostileFilesGiveSensibleValues) {
  // At 102400 characters this serves twice, once as a value and once as a line with no equals
  // sign.
  const std::string longLine(100 * 1024, 'x');
  // Numbers too large for their field are not clamped but dropped for the default. 2147483647.5
  // lies just past the 32-bit maximum and -32768.6 just past the 16-bit minimum, so both read as
  // 0. The text is a std::string because one case holds NUL bytes, at which a plain pointer would
  // seem to end.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"garbage", std::string("\xff\xfe\x00\x01[GAME\x00]\n\x80\x81=\x82\n", 14)},
      {"out of range", "[GAME]\nHISCORE=99999999999999\nYUGAMIOFFSET=-70000\nSOUND=maybe\nENEMY_SOUND=\n"},
      {"past 64 bits", "[GAME]\nHISCORE=99999999999999999999\nYUGAMIOFFSET=-1e300\nSOUND=1e999\n"},
      {"past 32 bits as fractions", "[GAME]\nHISCORE=2147483647.5\nYUGAMIOFFSET=-32768.6\n"},
      {"long line", "[GAME]\nHISCORE=" + longLine + "\n" + longLine + "\n"},
      {"empty value", "[GAME]\nHISCORE=''\nYUGAMIOFFSET=\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t("hostile.ini");
    WriteAll(t.dir / "hostile.ini", c.text);
    ReadGameSettingsProc(*t);
    // Every case must end in the same four defaults, whatever was wrong with its text: 0, 0, and
    // both sounds on.
    EXPECT_EQ(t->hiScore, 0);
    EXPECT_EQ(t->yugamiOffset, 0);
    EXPECT_TRUE(t->soundOn);
    EXPECT_TRUE(t->enemySoundOn);
  }
}

TEST(Settings, DirectoryOrReadOnlyFileInPlaceOfTheSettingsFile) {
  {
    TestWorld t("dir.ini");
    // A directory cannot be made where a file of that name stands, so a file is removed first;
    // removing an absent one does no harm.
    fs::remove(t.dir / "dir.ini");
    fs::create_directories(t.dir / "dir.ini");
    ReadGameSettingsProc(*t);
    EXPECT_EQ(t->hiScore, 0);
    // A changed score gives the shut-down something new to write, so that it really tries to
    // replace the directory.
    t->hiScore = 5;
    ShutDown(*t);  // cannot replace a directory: nothing crashes
    EXPECT_TRUE(fs::is_directory(t.dir / "dir.ini"));
  }
  {
    TestWorld t("ro.ini");
    const fs::path ini = t.dir / "ro.ini";
    WriteAll(ini, "[GAME]\r\nHISCORE=77\r\n");
    ::chmod(ini.c_str(), 0444);
    // The start also wants to add its missing defaults. That write is refused here, and the value
    // already in the file must be loaded all the same.
    ReadGameSettingsProc(*t);
    EXPECT_EQ(t->hiScore, 77);
  }
}

TEST(Settings, AFailedWriteLeavesTheOldFileWhole) {
  TestWorld t;
  const fs::path ini = t.dir / "test.ini";
  const std::string before = ReadAll(ini);
  // The temporary file beside it cannot be made: the write fails cleanly.
  fs::create_directories(ini.string() + ".zk-tmp" + std::to_string(::getpid()));
  // The blocking directory carries this process's id because the writer builds its temporary name
  // from the same parts. If that naming changes, the block misses, the write succeeds and this
  // line fails.
  EXPECT_FALSE(WriteProfileString(ini.string(), "GAME", "HISCORE", "5"));
  EXPECT_EQ(ReadAll(ini), before);
}

// A value is written back as it was read, so the next start reads the same:
// quotes that only close after a NUL (which ends the value), and spaces
// before that NUL, stay part of it.
TEST(Settings, AValueWrittenBackReadsTheSameAtTheNextStart) {
  // The lengths are given because the texts hold NULs, which would otherwise cut them short. The
  // second is 7 bytes of header, 15 of HISCORE line and 20 of YUGAMIOFFSET line, 42 in all. They
  // must be counted again when a text changes.
  const std::string cases[] = {
      std::string("[GAME]\nENEMY_SOUND=\"False\"\0\0\0\nSOUND='False'\0junk\n", 49),
      std::string("[GAME]\nHISCORE='12'\0'\nYUGAMIOFFSET=\"3\"\0x\"\n", 42),
      std::string("[GAME]\nENEMY_SOUND=\"False\" \0\0\0\nSOUND='False'\t\0x\n", 48),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    TestWorld t("quoted.ini");
    WriteAll(t.dir / "quoted.ini", text);
    ReadGameSettingsProc(*t);
    // This is a copy, as the second start overwrites the fields of the same World. What the first
    // start made of the odd quotes is not judged, only that the second agrees.
    const World first = *t.world;
    // The first start has written its values back, so this one reads that output and no longer the
    // bytes from the table.
    ReadGameSettingsProc(*t);
    EXPECT_EQ(t->soundOn, first.soundOn);
    EXPECT_EQ(t->enemySoundOn, first.enemySoundOn);
    EXPECT_EQ(t->hiScore, first.hiScore);
    EXPECT_EQ(t->yugamiOffset, first.yugamiOffset);
  }
}

TEST(Settings, EmptyValueIsWrittenAsTwoQuotesAndReadBackEmpty) {
  TestWorld t;
  WriteIniProc(*t, "SAVE", "X", "");
  EXPECT_NE(ReadAll(t.dir / "test.ini").find("X=''"), std::string::npos);
  // Reading strips the pair of quotes and finds an empty value, which differs from a missing key:
  // the default "d" must not come back.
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
  // r and w are the same World. The new game started next is there to overwrite the fields, or the
  // continued game would find the right values already in place without reading them from the
  // file.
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
  // The stored text is corrected on reading: scene 25 is held to 20, and weapon level 3 in slot 2
  // comes back as 1.
  EXPECT_EQ(r.sceneNo, 20);
  EXPECT_EQ(r.weaponLevel[2], 1);
}

TEST(SuspendedGame, ContinueWithoutASaveStartsAtTheBeginningAndWritesDefaults) {
  TestWorld t;
  StartGameProc(*t, true);
  // With no save to read, a continued game falls back to scene 0, three lives and only the first
  // weapon at level 1.
  EXPECT_EQ(t->sceneNo, 0);
  EXPECT_EQ(t->lives, 3);
  EXPECT_EQ(t->weaponLevel[0], 1);
  EXPECT_EQ(t->weaponLevel[1], 0);
  EXPECT_EQ(t->kelmodoLevel, -1);
  // Reading also writes the defaults it had to use, so the section now exists although no game was
  // suspended.
  const std::string text = ReadAll(t.dir / "test.ini");
  EXPECT_NE(text.find("[SAVE]"), std::string::npos);
  EXPECT_NE(text.find("NINJAS=3"), std::string::npos);
  EXPECT_NE(text.find("WEAPON0LVL=1"), std::string::npos);
}

TEST(ProfileStrings, AByteOrderMarkIsSkippedOnReadingAndKeptOnWriting) {
  TestWorld t;
  const fs::path ini = t.dir / "bom.ini";
  const std::string bom = "\xEF\xBB\xBF";
  WriteAll(ini, bom + "[GAME]\r\nHISCORE=5\r\n");
  // If the mark were taken as part of the first line, "[GAME]" would not be recognised and the
  // default "0" would come back.
  EXPECT_EQ(GetProfileString(ini.string(), "GAME", "HISCORE", "0"), "5");
  ASSERT_TRUE(WriteProfileString(ini.string(), "GAME", "HISCORE", "6"));
  EXPECT_EQ(ReadAll(ini), bom + "[GAME]\r\nHISCORE=6\r\n");
}

TEST(ProfileStrings, EveryLineNotWrittenSurvivesByteForByte) {
  TestWorld t;
  const fs::path ini = t.dir / "lines.ini";
  // LF and CRLF lines, a NUL, a lone CR, trailing blanks and a last line without an end.
  const std::string before = "; top\n[GAME]\r\nHISCORE=1\nodd \t\r\r\nnul=a\0b\n[x]\nlast"s;
  WriteAll(ini, before);
  ASSERT_TRUE(WriteProfileString(ini.string(), "GAME", "HISCORE", "2"));
  // Only the digit changes. The line keeps its LF although the header above it ends in CRLF: line
  // ends are kept line by line and not made uniform.
  EXPECT_EQ(ReadAll(ini), "; top\n[GAME]\r\nHISCORE=2\nodd \t\r\r\nnul=a\0b\n[x]\nlast"s);
  ASSERT_TRUE(WriteProfileString(ini.string(), "x", "k", "v"));
  // The old last line had no end, so it gets one before the new line is added.
  EXPECT_EQ(ReadAll(ini), "; top\n[GAME]\r\nHISCORE=2\nodd \t\r\r\nnul=a\0b\n[x]\nlast\nk=v\n"s);
  // A last line ending in a lone CR keeps it when a line comes after it.
  WriteAll(ini, "[x]\n[y]\r");
  ASSERT_TRUE(WriteProfileString(ini.string(), "y", "k", "v"));
  // A single LF after the kept CR would turn the two into an ordinary CRLF and lose the CR as part
  // of the line. Hence a full CRLF follows it, while the new line ends in LF.
  EXPECT_EQ(ReadAll(ini), "[x]\n[y]\r\r\nk=v\n");
  EXPECT_EQ(GetProfileString(ini.string(), "y", "k", ""), "v");
}

TEST(ProfileStrings, WritesKeepTheModeAndGoThroughLinksAndSpareReadOnlyFiles) {
  TestWorld t;
  const fs::path priv = t.dir / "private.ini";
  WriteAll(priv, "[GAME]\r\nHISCORE=1\r\n");
  ::chmod(priv.c_str(), 0600);
  ASSERT_TRUE(WriteProfileString(priv.string(), "GAME", "HISCORE", "2"));
  struct stat st {};
  ASSERT_EQ(::stat(priv.c_str(), &st), 0);
  // Replacing a file makes a new one, which would get default permissions unless the old mode were
  // carried over. The mask drops the file type and leaves the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A link is written through: it stays a link and its target holds the new value.
  fs::create_directories(t.dir / "real");
  const fs::path target = t.dir / "real" / "target.ini";
  WriteAll(target, "[GAME]\r\nHISCORE=3\r\n");
  const fs::path link = t.dir / "link.ini";
  // The relative target is resolved from the link's own directory, not from the working directory
  // of the test.
  fs::create_symlink("real/target.ini", link);
  ASSERT_TRUE(WriteProfileString(link.string(), "GAME", "HISCORE", "4"));
  // Replacing the path as given would put a regular file where the link was and leave the target
  // with the old 3.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "[GAME]\r\nHISCORE=4\r\n");

  // A file its owner made read-only keeps its contents and its mode.
  const fs::path ro = t.dir / "ro.ini";
  WriteAll(ro, "[GAME]\r\nHISCORE=5\r\n");
  ::chmod(ro.c_str(), 0444);
  // Swapping in a new file needs write permission on the directory only, so the file's own
  // read-only mode protects it only if the writer looks at it.
  EXPECT_FALSE(WriteProfileString(ro.string(), "GAME", "HISCORE", "6"));
  EXPECT_EQ(ReadAll(ro), "[GAME]\r\nHISCORE=5\r\n");
  ASSERT_EQ(::stat(ro.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST(ProfileStrings, NonRegularFilesReadAsUnreadableAndAreNotReplaced) {
  TestWorld t;
  const fs::path fifo = t.dir / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ::alarm(20);  // a read that blocks on the FIFO ends the test instead of hanging it
  // Opening a FIFO for reading normally waits for a writer, and there is none. The call must
  // return the default without waiting.
  EXPECT_EQ(GetProfileString(fifo.string(), "GAME", "HISCORE", "0"), "0");
  EXPECT_FALSE(WriteProfileString(fifo.string(), "GAME", "HISCORE", "1"));
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(ProfileStrings, StaleTemporariesOfThisProgramAreRemovedAtTheNextWrite) {
  TestWorld t;
  const fs::path ini = t.dir / "stale.ini";
  // The child exits at once and is reaped, which yields a process id that was real and now belongs
  // to no running process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string stale[] = {"stale.ini.zk-tmp" + dead, "stale.ini.tmp" + dead};
  // These must stay: a suffix that is no number, no number at all, the temporary of another
  // settings file, and one whose number belongs to a living process, here the parent.
  const std::string kept[] = {"stale.ini.tmpx", "stale.ini.zk-tmp", "other.ini.zk-tmp" + dead,
                              "stale.ini.zk-tmp" + std::to_string(::getppid())};
  for (const std::string& name : stale) WriteAll(t.dir / name, "half");
  for (const std::string& name : kept) WriteAll(t.dir / name, "keep");
  ASSERT_TRUE(WriteProfileString(ini.string(), "GAME", "HISCORE", "1"));
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(t.dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(t.dir / name)) << name;
}

TEST(ProfileStrings, KillsMidWriteLeaveTheOldOrTheNewFileAndNoTemporaryAfterTheNextWrite) {
  TestWorld t;
  const fs::path ini = t.dir / "kill.ini";
  // Enough other lines that a write takes a while.
  std::string filler;
  // The filler comes to 54890 bytes: 24 for each of 2000 lines plus 6890 digits.
  for (int i = 0; i < 2000; ++i) filler += "line" + std::to_string(i) + "=some text to copy\r\n";
  const std::string versionA = "[GAME]\r\nHISCORE=1\r\n[OTHER]\r\n" + filler;
  const std::string versionB = "[GAME]\r\nHISCORE=2\r\n[OTHER]\r\n" + filler;
  WriteAll(ini, versionA);
  // A fixed seed repeats the series of delays, though where in a write each kill lands still
  // depends on scheduling.
  std::mt19937 random(12345);
  int kills = 0, midWrite = 0;
  for (int i = 0; i < 300; ++i) {
    const pid_t child = ::fork();
    // A failed fork returns -1, and kill with -1 would signal every process this user may signal,
    // so the test must end here.
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The values alternate because a write that changes nothing would not replace the file. The
      // loop has no end, so the child never runs on into the rest of the test.
      for (int n = 0;; ++n) WriteProfileString(ini.string(), "GAME", "HISCORE", n % 2 == 0 ? "2" : "1");
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ++kills;
    for (const auto& entry : fs::directory_iterator(t.dir)) {
      if (entry.path().filename().string().find(".zk-tmp") != std::string::npos) ++midWrite;
    }
    // There are only two legal texts. A mixture, a short file or an empty one means the new
    // contents were visible before they were complete.
    const std::string text = ReadAll(ini);
    ASSERT_TRUE(text == versionA || text == versionB) << "damaged after kill " << i;
  }
  // Temporaries of the killed children carry ids of dead processes, so one ordinary write must
  // clear them all.
  ASSERT_TRUE(WriteProfileString(ini.string(), "GAME", "HISCORE", "3"));
  for (const auto& entry : fs::directory_iterator(t.dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".zk-tmp"), std::string::npos) << entry.path().filename();
  }
  std::printf("%d kills, %d left a temporary file behind\n", kills, midWrite);
  EXPECT_GT(midWrite, 0);  // some kills did land inside a write
}

TEST(SuspendedGame, StoredValuesAreHeldToTheRangesOfPlay) {
  // Each value that play can never reach is brought to the nearest one it can.
  const struct {
    const char* section;
    const char* key;
    const char* text;
    // Returning Long lets 16-bit and 32-bit fields share one table and one comparison.
    std::function<Long(const World&)> field;
    Long expected;
  } cases[] = {
      {"SAVE", "SCORE", "-2147483648", [](const World& w) { return w.score; }, -kScoreCap},
      {"SAVE", "SCORE", "2147483647", [](const World& w) { return w.score; }, kScoreCap},
      {"SAVE", "SCORE", "-500", [](const World& w) { return w.score; }, -500},  // test mode buys on credit
      {"SAVE", "NEXTEXTEND", "-2147483648", [](const World& w) { return w.nextExtend; }, -kScoreCap},
      {"SAVE", "NEXTEXTEND", "2147483647", [](const World& w) { return w.nextExtend; }, 2 * kScoreCap},
      {"SAVE", "NINJAS", "-32768", [](const World& w) { return w.lives; }, -1},  // given up in a tally
      {"SAVE", "NINJAS", "32767", [](const World& w) { return w.lives; }, 9},
      {"SAVE", "TAMA", "-1", [](const World& w) { return w.jewels; }, 0},
      {"SAVE", "TAMA", "4", [](const World& w) { return w.jewels; }, 3},
      {"SAVE", "KELMODOLVL", "-32768", [](const World& w) { return w.kelmodoLevel; }, -1},
      {"SAVE", "KELMODOLVL", "5", [](const World& w) { return w.kelmodoLevel; }, 4},
      {"GAME", "HISCORE", "-1", [](const World& w) { return w.hiScore; }, 0},
      {"GAME", "HISCORE", "2147483647", [](const World& w) { return w.hiScore; }, kScoreCap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    TestWorld t;
    // The text is stored unchecked, as the ranges are applied on reading: NINJAS=32767 stands in
    // the file and comes out as 9.
    WriteIniProc(*t, c.section, c.key, c.text);
    // Both readers run for every case, because the GAME keys are taken in by this call and the
    // SAVE keys by the continued game after it.
    ReadGameSettingsProc(*t);
    StartGameProc(*t, true);
    EXPECT_EQ(c.field(*t), c.expected);
  }
}
