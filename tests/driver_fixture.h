// Runs the headless driver as a program in a scratch folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "json_value.h"

namespace fs = std::filesystem;

class DriverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zk-driver-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Path(const std::string& name) const { return dir_ / name; }
  // The i-th state file of a run: s0.json, s1.json...
  static std::string StateFileName(size_t i) {
    std::string name = "s";
    name += std::to_string(i);
    name += ".json";
    return name;
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the driver with the given options, behind a command prefix such as
  // "timeout 60 "; returns its exit status.
  int Run(const std::string& options, const std::string& prefix = "") const {
    // A temporary folder of its own: runs going on at once must not share
    // (and delete) each other's extracted music.
    const std::string command = "TEMP=" + dir_.string() + " " + prefix + std::string(ZK_HEADLESS) + " --ini " +
                                Path("game.ini").string() + " " + options + " >" + Path("out.txt").string() + " 2>" +
                                Path("err.txt").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
};

using DriverTest = DriverFixture;
