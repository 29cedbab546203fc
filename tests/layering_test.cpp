// The game code reaches SDL, clocks and random numbers only through the
// platform layer and the numeric header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(Layering, GameFoldersUseNoSdlClockOrOtherRandomSource) {
  const std::regex forbidden(
      R"((#\s*include\s*[<"]SDL)|\bSDL_\w+|std::chrono|\bclock_gettime\b|\bgettimeofday\b|\btime\s*\(\s*(nullptr|NULL|0)\s*\)|\bstd::rand\b|\bsrand\s*\(|#\s*include\s*<random>|\bmt19937\b|\brandom_device\b)");
  int offences = 0;
  for (const char* folder : {"core", "render", "player", "enemies", "audio", "ui"}) {
    const fs::path root = fs::path(ZK_SOURCE_DIR) / folder;
    ASSERT_TRUE(fs::exists(root)) << root;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::string line;
      int lineNo = 0;
      while (std::getline(in, line)) {
        ++lineNo;
        if (std::regex_search(line, forbidden)) {
          ADD_FAILURE() << entry.path().string() << ":" << lineNo << ": " << line;
          ++offences;
        }
      }
    }
  }
  EXPECT_EQ(offences, 0);
}

// The folders in their layer order, from the ground up: a file may include
// the headers of its own folder and of the folders before it, never of one
// after it. The build refuses such an include as well; this names the line.
TEST(Layering, EveryIncludeGoesDownTheLayerOrder) {
  const std::vector<std::string> order = {"base",    "assets",  "platform", "render/raster", "audio", "player",
                                          "enemies", "render",  "core",     "ui",            "app",   "tools"};
  auto rankOf = [&](const std::string& path) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      const std::string prefix = order[i] + "/";
      if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > bestLength) {
        best = static_cast<int>(i);
        bestLength = prefix.size();
      }
    }
    return best;
  };
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const fs::path source = fs::path(ZK_SOURCE_DIR);
  int files = 0;
  for (const std::string& folder : order) {
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string relative = fs::relative(entry.path(), source).generic_string();
      const int own = rankOf(relative);
      if (order[own] != folder) continue;  // a subfolder that is a layer of its own
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      int lineNo = 0;
      while (std::getline(in, line)) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const int target = rankOf(m[1].str());
        EXPECT_LE(target, own) << relative << ":" << lineNo << ": " << folder << " includes a header of the higher layer "
                               << order[target] << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 100);
}
