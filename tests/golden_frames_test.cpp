// Golden frames: long driven runs through every kind of frame, each frame's
// pixels hashed by the driver and compared, in groups of consecutive frames,
// with the committed hashes. A change of one pixel fails the run, names the
// frames and writes them as PNG. scripts/renew-goldens.sh rewrites the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver_fixture.h"

namespace {

const char* const kGoldenFile = ZK_SOURCE_DIR "/tests/golden/frames.txt";
constexpr int kGroupFrames = 16;

struct Key {
  int at;  // ms after the start of the clock
  const char* name;
  const char* modifiers = "";
};

struct GoldenRun {
  const char* name;
  int64_t clock;
  const char* save;  // lines of the "SAVE" section; nullptr for a fresh settings file
  std::vector<Key> keys;
  int untilMs;  // after the start of the clock
};

void PrintTo(const GoldenRun& run, std::ostream* os) { *os << run.name; }

// CONTINUE from a saved scene: Down, then Space on the title.
std::vector<Key> Continue(std::vector<Key> more) {
  std::vector<Key> keys{{100, "Down"}, {200, "Space"}};
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// Auto mode on at `at` (skipping the card), the companions called, auto mode
// off and the scene ended at `end`: the tally and the next card follow.
std::vector<Key> AutoPlay(int at, int end) {
  return Continue({{at, "A", "shift"}, {at + 100, "B"}, {end, "A", "shift"}, {end + 100, "C", "shift"}});
}

std::vector<Key> HandPlay() {
  std::vector<Key> keys = Continue({{400, "Space"}, {500, "B"}});
  for (int t = 1000; t < 14000; t += 700) keys.push_back({t, "X"});
  keys.push_back({14000, "C", "shift"});
  return keys;
}

std::string SaveOf(int stage, const std::string& more = "") { return "STAGE=" + std::to_string(stage) + "\n" + more; }

const std::vector<GoldenRun>& Runs() {
  static const std::vector<std::string> saves = {
      SaveOf(0),
      SaveOf(1),
      SaveOf(2),
      SaveOf(10),
      SaveOf(13),
      SaveOf(16),
      SaveOf(16, "NINJAS=9\n"),
      SaveOf(11),
      SaveOf(14),
      SaveOf(17),
      SaveOf(19, "NINJAS=9\nSCORE=99999999\nWEAPON=1\nWEAPON1LVL=8\nKELMODOLVL=3\n"),
      SaveOf(9),
      SaveOf(5, "TAMA=3\n"),
      SaveOf(15, "TAMA=3\nKELMODOLVL=2\n"),
      SaveOf(3, "NINJAS=0\n")};
  // The final scene: auto mode with the enemies' shots switched off and the
  // fire magic bought again and again, until the final boss falls and the
  // ending plays.
  static const std::vector<Key> finalScene = [] {
    std::vector<Key> keys = Continue({{300, "Space"}, {500, "A", "shift"}, {600, "5"}});
    for (int t = 1000; t < 70000; t += 1500) keys.push_back({t, "K"});
    return keys;
  }();
  static const std::vector<GoldenRun> runs = {
      // The title with its rays, the settings panel over it, then the demo.
      {"title-rays-demo", 1000000, nullptr, {{3000, "right"}, {5000, "right"}}, 25000},
      {"title-sunset", 2000000, nullptr, {}, 16000},
      // Layout 1 shows its whole card.
      {"layout-1", 1000000, saves[0].c_str(), AutoPlay(6000, 18000), 26000},
      // Layout 2 opens the cheat shop and the settings panel before auto mode.
      {"layout-2", 1000000, saves[1].c_str(),
       Continue({{400, "Space"},
                 {1000, "C"},
                 {2000, "C"},
                 {2500, "Tab"},
                 {3500, "Tab"},
                 {4000, "A", "shift"},
                 {15000, "A", "shift"},
                 {15100, "C", "shift"}}),
       23000},
      {"layout-3", 1000000, saves[2].c_str(), AutoPlay(400, 14000), 22000},
      // Layouts 4 and 8 are played by hand: the computer loses its first life
      // there within seconds. The hero stands and throws now and then.
      {"layout-4", 1000000, saves[3].c_str(), HandPlay(), 22000},
      {"layout-5", 1000000, saves[4].c_str(), AutoPlay(400, 14000), 22000},
      {"layout-6", 1000000, saves[5].c_str(), AutoPlay(400, 14000), 22000},
      {"layout-7", 1000000, saves[6].c_str(), AutoPlay(400, 14000), 22000},
      {"layout-8", 1000000, saves[7].c_str(), HandPlay(), 22000},
      {"layout-9", 1000000, saves[8].c_str(), AutoPlay(400, 14000), 22000},
      {"layout-10", 1000000, saves[9].c_str(), AutoPlay(400, 14000), 22000},
      {"layout-11-ending", 1000000, saves[10].c_str(), finalScene, 68000},
      // Scene 10 ends: its tally, the interlude, the card of scene 11.
      {"interlude", 1000000, saves[11].c_str(), AutoPlay(400, 4000), 24000},
      {"bonus-jewels", 1000000, saves[12].c_str(), Continue({{400, "Space"}, {3000, "A", "shift"}}), 16000},
      {"bonus-duel", 1000000, saves[13].c_str(), Continue({{400, "Space"}, {3000, "A", "shift"}}), 16000},
      // The last life lost: the game-over screen, then the title.
      {"game-over", 1000000, saves[14].c_str(), Continue({{400, "Space"}, {3000, "V"}}), 12000},
  };
  return runs;
}

std::string ScriptOf(const GoldenRun& run) {
  std::string text;
  for (const Key& k : run.keys) {
    const bool mouse = std::string(k.name) == "right";
    const std::string what = mouse ? "mouse right" : std::string("key ") + k.name;
    text += std::to_string(run.clock + k.at) + " " + what + " down" + (k.modifiers[0] ? " " : "") + k.modifiers + "\n";
    text += std::to_string(run.clock + k.at + 40) + " " + what + " up\n";
  }
  return text;
}

// One line of the golden file: a group of consecutive frames of one kind.
struct Group {
  int64_t first = 0, last = 0;
  std::string kind;
  int layout = 0;
  uint64_t hash = 0;
  std::string Line(const std::string& run) const {
    char h[17];
    std::snprintf(h, sizeof h, "%016llx", static_cast<unsigned long long>(hash));
    return run + " " + std::to_string(first) + " " + std::to_string(last) + " " + kind + " " + std::to_string(layout) +
           " " + h;
  }
};

// Groups the driver's per-frame lines "<frame> <ms> <kind> <layout> <hash>".
std::vector<Group> GroupFrames(const std::string& frames) {
  std::vector<Group> groups;
  std::istringstream in(frames);
  int64_t frame = 0, ms = 0;
  std::string kind, hash;
  int layout = 0;
  while (in >> frame >> ms >> kind >> layout >> hash) {
    const uint64_t h = std::stoull(hash, nullptr, 16);
    if (groups.empty() || groups.back().kind != kind || groups.back().layout != layout ||
        groups.back().last - groups.back().first + 1 >= kGroupFrames) {
      groups.push_back({frame, frame, kind, layout, 1469598103934665603ull});
    }
    Group& g = groups.back();
    g.last = frame;
    g.hash = (g.hash ^ h) * 1099511628211ull;
  }
  return groups;
}

// The committed lines, by run.
std::map<std::string, std::vector<std::string>> ReadGoldens() {
  std::map<std::string, std::vector<std::string>> byRun;
  std::ifstream in(kGoldenFile);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    byRun[line.substr(0, line.find(' '))].push_back(line);
  }
  return byRun;
}

void WriteGoldens(const std::map<std::string, std::vector<std::string>>& byRun) {
  std::ofstream out(kGoldenFile, std::ios::binary);
  out << "# Golden frames: <run> <first frame> <last frame> <kind> <layout> <hash of the group's pixel hashes>\n"
         "# Rewritten by scripts/renew-goldens.sh.\n";
  for (const GoldenRun& run : Runs()) {
    const auto it = byRun.find(run.name);
    if (it == byRun.end()) continue;
    for (const std::string& line : it->second) out << line << "\n";
  }
}

class GoldenFrames : public DriverFixture, public ::testing::WithParamInterface<GoldenRun> {};

TEST_P(GoldenFrames, EveryFrameKeepsItsPixels) {
  const GoldenRun& run = GetParam();
  if (run.save != nullptr) Write("game.ini", std::string("[GAME]\nTESTMODE=True\n[SAVE]\n") + run.save);
  Write("keys.txt", ScriptOf(run));
  const std::string options = "--clock " + std::to_string(run.clock) + " --until " +
                              std::to_string(run.clock + run.untilMs) + " --input " + Path("keys.txt").string();
  ASSERT_EQ(Run(options + " --frames " + Path("frames.txt").string()), 0) << Read("err.txt");
  const std::vector<Group> groups = GroupFrames(Read("frames.txt"));
  ASSERT_FALSE(groups.empty());
  std::vector<std::string> actual;
  for (const Group& g : groups) actual.push_back(g.Line(run.name));

  if (std::getenv("ZK_RENEW_GOLDENS") != nullptr) {
    auto byRun = ReadGoldens();
    byRun[run.name] = actual;
    WriteGoldens(byRun);
    return;
  }
  const auto byRun = ReadGoldens();
  const auto it = byRun.find(run.name);
  ASSERT_NE(it, byRun.end()) << "no golden frames for run " << run.name << ": run scripts/renew-goldens.sh";
  const std::vector<std::string>& expected = it->second;
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "(none)";
    const std::string got = i < actual.size() ? actual[i] : "(none)";
    if (want == got) continue;
    // Write the frames of the first group that differs, to look at.
    std::string written;
    if (i < groups.size()) {
      const fs::path out = fs::path(ZK_GOLDEN_DIFF_DIR) / run.name;
      fs::create_directories(out);
      std::string shots;
      for (int64_t f = groups[i].first; f <= groups[i].last; ++f) {
        shots += " --frame-shot " + std::to_string(f) + ":" + (out / ("frame-" + std::to_string(f) + ".png")).string();
      }
      EXPECT_EQ(Run(options + shots), 0);
      written = " (frames written to " + out.string() + ")";
    }
    FAIL() << "run " << run.name << ": frames differ from the golden ones" << written << "\n  golden: " << want
           << "\n  now:    " << got;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenFrames, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
