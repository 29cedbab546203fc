// A fresh world on the headless platform, set up as at start-up, for tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/world.h"
#include "core/startup.h"
#include "platform/headless_platform.h"
#include "ui/attach_controls.h"

struct TestWorld {
  explicit TestWorld(const std::string& iniName = "test.ini", int64_t clockMs = 1000000) {
    dir = std::filesystem::temp_directory_path() /
          ("zk-test-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    platform = std::make_unique<HeadlessPlatform>(clockMs, (dir / iniName).string(), dir.string());
    world = std::make_unique<World>();
    StartUpWithControlsProc(*world, *platform);
  }
  ~TestWorld() {
    // The world and its platform go first: what they leave running (a
    // settings write) finishes before the folder is removed.
    world.reset();
    platform.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  World& operator*() { return *world; }
  World* operator->() { return world.get(); }

  std::filesystem::path dir;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<World> world;
};

// Whole scratch files, byte for byte.
inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}
