// The game code reaches SDL, clocks and random numbers only through the
// platform layer and the numeric header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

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
