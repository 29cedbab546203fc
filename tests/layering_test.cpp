// The ground floor and the game code reach SDL, clocks, random numbers, the
// process and its files only through the platform layer and the numeric header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One pattern, written in parts: SDL; clocks; random sources; POSIX headers
// and calls on files and the process (a member call such as stream.read( is
// not one); file streams and the file system library.
std::regex ForbiddenPattern() {
  const std::string sdl = R"(#\s*include\s*[<"]SDL|\bSDL_\w+)";
  const std::string clocks =
      R"(std::chrono|#\s*include\s*<(chrono|ctime|time\.h)>|\b(clock_gettime|gettimeofday|timespec_get)\b|)"
      R"((^|[^\w.>:])(::|std::)?(time|clock|localtime|localtime_r|gmtime|gmtime_r|mktime|strftime)\s*\()";
  const std::string randoms = R"(\bstd::rand\b|\bsrand\s*\(|#\s*include\s*<random>|\bmt19937\b|\brandom_device\b)";
  const std::string posix =
      R"(#\s*include\s*<(unistd\.h|fcntl\.h|dirent\.h|pwd\.h|dlfcn\.h|poll\.h|signal\.h|csignal|sys/[^>]*)>|)"
      R"((^|[^\w.>:])(::|std::)?(open|openat|creat|close|read|write|pread|pwrite|lseek|mkdir|mkdirat|rmdir|)"
      R"(unlink|unlinkat|rename|renameat|link|symlink|readlink|chmod|fchmod|chown|fchown|flock|fcntl|ioctl|stat|)"
      R"(fstat|lstat|fstatat|access|opendir|readdir|closedir|dup|dup2|pipe|fork|exec[lv]p?e?|mmap|munmap|)"
      R"(truncate|ftruncate|fsync|chdir|getcwd|umask|mkstemp|mkdtemp|getpid|getppid|getuid|geteuid|getgid|)"
      R"(getegid|getenv|secure_getenv|setenv|putenv|unsetenv|kill|system|sleep|usleep|nanosleep)\s*\()";
  const std::string files =
      R"(#\s*include\s*<(fstream|filesystem)>|\bstd::(i|o)?fstream\b|\bstd::filebuf\b|\bstd::filesystem\b|)"
      R"(\b(fopen|freopen|fdopen|tmpfile|popen)\s*\(|\bFILE\s*\*)";
  return std::regex(sdl + "|" + clocks + "|" + randoms + "|" + posix + "|" + files);
}

}  // namespace

TEST(Layering, ThePatternFindsTheOsAndSparesTheGamesOwnNames) {
  const std::regex forbidden = ForbiddenPattern();
  for (const char* line : {"#include <sys/file.h>", "#include <unistd.h>", "#include <fstream>", "#include <SDL.h>",
                           "  ::flock(fd, LOCK_SH);", "  if (::fstat(fd, &st) != 0) return;", "int fd = open(p, 0);",
                           "const char* home = std::getenv(\"HOME\");", "std::ofstream out(path);",
                           "  std::FILE* f = std::fopen(name, \"w\");", "namespace fs = std::filesystem;",
                           "auto t = std::chrono::steady_clock::now();", "std::time(nullptr)", "x = ::geteuid() + 1;",
                           "SDL_GetTicks()", "std::mt19937 gen;"}) {
    EXPECT_TRUE(std::regex_search(line, forbidden)) << line;
  }
  for (const char* line :
       {"  in.read(buffer, size);", "  file->close();", "CloseTrackProc(world);",
        "world.platform->Tracks().Write(name, bytes);", "void Foo::write(int x);", "const double clock = std::abs(x);",
        "ReadGameSettingsProc(world);", "#include \"platform/platform.h\"", "#include <cstdio>"}) {
    EXPECT_FALSE(std::regex_search(line, forbidden)) << line;
  }
}

TEST(Layering, GameFoldersUseNoSdlClockRandomSourceProcessOrFile) {
  const std::regex forbidden = ForbiddenPattern();
  int offences = 0;
  for (const char* folder : {"base", "assets", "core", "render", "player", "enemies", "audio", "ui"}) {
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
  const std::vector<std::string> order = {"base",   "assets", "platform", "render/raster", "audio", "player", "enemies",
                                          "render", "core",   "ui",       "app",           "tools"};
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
        EXPECT_LE(target, own) << relative << ":" << lineNo << ": " << folder
                               << " includes a header of the higher layer " << order[target] << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 100);
}
