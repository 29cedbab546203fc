// Hostile settings files through the driver: each starts the game with sane
// values, resumes a sane suspended game, ends without a crash or a hang, and
// keeps every line the game does not own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "core/scoring.h"
#include "driver_fixture.h"

namespace {

using namespace std::string_literals;

// The UTF-8 byte order mark: Lines steps over it, and the test compares its presence before and
// after on its own.
const std::string kBom = "\xEF\xBB\xBF";

// Gives the same number to each listed key, so that one bad value reaches them all in a single
// run. TESTMODE is written here but is not in OwnedLine's list, so its line must come through the
// run unchanged, like the closing comment line.
std::string EveryKey(const std::string& number) {
  std::string text = "[GAME]\r\n";
  for (const char* key : {"HISCORE", "YUGAMIOFFSET", "SOUND", "ENEMY_SOUND", "TESTMODE"}) {
    // The s suffix makes this a std::string sum; a bare "=" would try to add two char pointers.
    text += key + "="s + number + "\r\n";
  }
  text += "[SAVE]\r\n";
  for (const char* key : {"SCORE", "STAGE", "NINJAS", "WEAPON", "TAMA", "NEXTEXTEND", "KELMODOLVL", "WEAPON0LVL",
                          "WEAPON1LVL", "WEAPON2LVL", "WEAPON3LVL", "WEAPON4LVL"}) {
    text += key + "="s + number + "\r\n";
  }
  return text + "; a line of the player's own\r\n";
}

// What stands in the place of the settings file. It picks both the setup before the run and the
// checks after it.
enum class Kind { kFile, kFolder, kFifo, kLink, kReadOnly, kUnwritableFolder };

// The text is a function, so a megabyte string is built when its case runs and not when the table
// is. It is null for the folder and the fifo, whose branches never call it.
struct HostileCase {
  const char* name;
  Kind kind;
  std::function<std::string()> text;
  long long hiScore = 0;  // what the title shows: the file's well-formed value, else 0
};

const HostileCase kCases[] = {
    {"NulBytes", Kind::kFile,
     [] {
       // The s suffix keeps the NUL bytes, which a plain C string would end at. The literal is
       // split after \0 because "\02" would be read as one octal escape. The title must show 1,
       // the digits before the NUL.
       return "[GAME]\r\nHISCORE=1\0"
              "2\r\nmine=\0x\r\n[SAVE]\r\nSTAGE=\0"
              "5\r\nNINJAS=4\0\r\n"s;
     },
     1},
    {"MegabyteLines", Kind::kFile,
     [] {
       return "[GAME]\nHISCORE=" + std::string(1 << 20, '9') + "\n; " + std::string(1 << 20, 'x') +
              "\n[SAVE]\nNINJAS=" + std::string(1 << 20, '7') + "\n";
     }},
    {"HugeNumbersInEveryKey", Kind::kFile, [] { return EveryKey("99999999999999999999"); }},
    {"LargestLongInEveryKey", Kind::kFile, [] { return EveryKey("2147483647"); }, kScoreCap},
    {"NegativeNumbersInEveryKey", Kind::kFile, [] { return EveryKey("-2147483648"); }},
    {"DuplicatedSections", Kind::kFile,
     [] {
       // The first HISCORE counts: the title must show 5, not 7. The line mine=1 stands in the
       // repeated section and must be kept as well.
       return "[GAME]\r\nHISCORE=5\r\n[SAVE]\r\nSTAGE=3\r\n[GAME]\r\nHISCORE=7\r\nmine=1\r\n[SAVE]\r\nSTAGE=99\r\n"s;
     },
     5},
    {"LineFeeds", Kind::kFile, [] { return "; mine\n[GAME]\nHISCORE=12\nSOUND=False\n[SAVE]\nTAMA=9\nmine=2\n"s; }, 12},
    {"CarriageReturnLineFeeds", Kind::kFile,
     [] { return "; mine\r\n[GAME]\r\nHISCORE=12\r\n[SAVE]\r\nTAMA=-9\r\nmine=2"s; }, 12},
    {"ByteOrderMark", Kind::kFile, [] { return kBom + "[GAME]\r\nHISCORE=12\r\nmine=3\r\n[SAVE]\r\nSTAGE=4\r\n"; }, 12},
    {"Folder", Kind::kFolder, nullptr},
    {"Fifo", Kind::kFifo, nullptr},
    {"Link", Kind::kLink, [] { return "[GAME]\r\nHISCORE=12\r\nmine=4\r\n"s; }, 12},
    {"ReadOnlyFileInAWritableFolder", Kind::kReadOnly, [] { return "[GAME]\r\nHISCORE=12\r\nmine=5\r\n"s; }, 12},
    {"UnwritableFolder", Kind::kUnwritableFolder, [] { return "[GAME]\r\nHISCORE=12\r\nmine=6\r\n"s; }, 12},
};

// The keys whose lines the game rewrites; every other line is the player's.
bool OwnedLine(std::string line) {
  // A line with no '=' is the player's, section headers included. The section is not looked at,
  // and a blank before the key makes the line the player's too.
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  std::string key = line.substr(0, eq);
  // toupper is undefined for a negative char, hence the step through unsigned char.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* owned :
       {"HISCORE", "YUGAMIOFFSET", "SOUND", "ENEMY_SOUND", "SCORE", "STAGE", "NINJAS", "WEAPON", "TAMA", "NEXTEXTEND",
        "KELMODOLVL", "WEAPON0LVL", "WEAPON1LVL", "WEAPON2LVL", "WEAPON3LVL", "WEAPON4LVL"}) {
    if (key == owned) return true;
  }
  return false;
}

// Splits at line feeds and drops one trailing carriage return, so a file compares equal even if
// its line ends change. "a\r\n\nb" gives "a", "" and "b"; a final line feed adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = text.compare(0, kBom.size(), kBom) == 0 ? kBom.size() : 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    // The end of the text closes the last line; at then passes the size and the loop stops.
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(at, nl - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = nl + 1;
  }
  return lines;
}

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileSettingsTest : public DriverFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileSettingsTest, StartsSaneEndsCleanlyAndKeepsThePlayersLines) {
  const HostileCase& c = GetParam();
  // A locked folder is opened again at the end, so that it can be removed.
  struct Unlock {
    fs::path folder;
    // Done in a destructor because a failed ASSERT or a return in the second switch leaves the
    // test early. An empty path means that nothing was locked.
    ~Unlock() {
      if (!folder.empty()) ::chmod(folder.c_str(), 0755);
    }
  } unlock;
  fs::path ini = Path("game.ini");
  // A game that hangs is ended after 60 seconds, and the check for exit status 0 then fails.
  std::string prefix = "timeout 60 ";
  switch (c.kind) {
    case Kind::kFile:
      Write("game.ini", c.text());
      break;
    case Kind::kFolder:
      fs::create_directories(ini);
      break;
    case Kind::kFifo:
      // Opening a fifo to read blocks while it has no writer, so this case is the one most likely
      // to hang.
      ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
      break;
    case Kind::kLink:
      fs::create_directories(Path("real"));
      Write("real/target.ini", c.text());
      // The target is given relative to the folder that holds the link.
      fs::create_symlink("real/target.ini", ini);
      // From here ini names the real file, whose lines are compared; the link itself is checked by
      // its own name.
      ini = Path("real/target.ini");
      break;
    case Kind::kReadOnly:
      Write("game.ini", c.text());
      ::chmod(ini.c_str(), 0444);
      break;
    case Kind::kUnwritableFolder:
      // The file itself could be written; the folder cannot take the new one.
      fs::create_directories(Path("locked"));
      Write("locked/game.ini", c.text());
      ::chmod(Path("locked").c_str(), 0555);
      unlock.folder = Path("locked");
      ini = Path("locked/game.ini");
      // Root writes anywhere: the run goes as another user, with this folder open to it.
      if (::geteuid() == 0) {
        prefix += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(dir_, fs::perms::all);
      }
      break;
  }
  // Stays empty for the folder and the fifo; reading the fifo here would block the test itself.
  const std::string before = fs::is_regular_file(ini) ? Read(fs::relative(ini, dir_).string()) : "";
  // On the title, CONTINUE, then a second of the resumed game.
  Write("keys.txt", "1001000 key Down down\n1001040 key Down up\n1001500 key Space down\n1001540 key Space up\n");
  const std::string iniOption = c.kind == Kind::kUnwritableFolder ? " --ini " + ini.string() : "";
  // The title's state is taken 100 before the first key, so it shows what came from the file. The
  // game's state is taken 1460 after Space is released.
  ASSERT_EQ(Run("--input " + Path("keys.txt").string() + " --state 1000900:" + Path("title.json").string() +
                    " --state 1003000:" + Path("play.json").string() + " --until 1003100" + iniOption,
                prefix),
            0)
      << Read("err.txt");
  const std::string title = Read("title.json"), play = Read("play.json");
  // ASSERT_FALSE returns from the lambda alone: a missing field fails the test, but the ranges
  // after it are still checked.
  const auto within = [](const std::string& json, const char* field, long long low, long long high) {
    const std::string text = JsonField(json, field);
    ASSERT_FALSE(text.empty()) << field;
    const long long v = std::stoll(text);
    EXPECT_TRUE(v >= low && v <= high) << field << " = " << v;
  };
  within(title, "hiScore", c.hiScore, c.hiScore);
  EXPECT_EQ(JsonField(play, "gameRunning"), "true");
  // Ranges and not exact values, because the game has been running for a while and the same bounds
  // serve all cases.
  within(play, "score", -kScoreCap, kScoreCap);
  within(play, "sceneNo", 0, 20);
  within(play, "lives", -1, 9);
  within(play, "weaponKind", 0, 4);
  within(play, "jewels", 0, 3);
  within(play, "kelmodoLevel", -1, 4);
  within(play, "nextExtend", -kScoreCap, 2 * kScoreCap);

  // The folder and the fifo must still be what they were, and the two unwritable cases must keep
  // their text byte for byte. A plain file or a link goes on to the comparison by lines.
  switch (c.kind) {
    case Kind::kFolder:
      EXPECT_TRUE(fs::is_directory(ini));
      return;
    case Kind::kFifo:
      EXPECT_TRUE(fs::is_fifo(ini));
      return;
    case Kind::kReadOnly:
    case Kind::kUnwritableFolder:
      EXPECT_EQ(Read(fs::relative(ini, dir_).string()), before);
      return;
    case Kind::kLink:
      // Saving by putting a new file over this name would leave a plain file instead of the link.
      EXPECT_TRUE(fs::is_symlink(Path("game.ini")));
      break;
    case Kind::kFile:
      break;
  }
  const std::string after = Read(fs::relative(ini, dir_).string());
  // The mark must be neither lost nor added. Lines drops it, so the comparison below would not
  // notice.
  EXPECT_EQ(before.compare(0, kBom.size(), kBom) == 0, after.compare(0, kBom.size(), kBom) == 0);
  // The player's lines are all there, in their order.
  const std::vector<std::string> kept = Lines(after);
  // Moves only forward, past each match, so order counts and a repeated line needs a match of its
  // own. Lines A, B are found in A, new, B but not in B, A.
  size_t at = 0;
  for (const std::string& line : Lines(before)) {
    if (OwnedLine(line)) continue;
    while (at < kept.size() && kept[at] != line) ++at;
    ASSERT_LT(at, kept.size()) << "lost: " << line.substr(0, 60);
    ++at;
  }
}

// The case names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, HostileSettingsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
