// A small table-driven command line: each option with its argument's name
// (empty for a flag), its help line and what it does with the argument.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct CommandOption {
  std::string name;      // "--until"
  std::string argument;  // "MS", or "" for a flag
  std::string help;
  // Takes the argument (empty for a flag); returns "" or what is wrong.
  std::function<std::string(const std::string&)> take;
};

// Outcome of parsing: go on, or end at once with this exit code.
struct CommandLineResult {
  bool proceed = true;
  int exitCode = 0;
};

// Parses argv against the options; --help and --version are always there.
// Usage and version go to stdout (exit 0), a refusal to stderr (exit 2).
inline CommandLineResult ParseCommandLine(int argc, char** argv, const std::string& program, const std::string& version,
                                          const std::vector<CommandOption>& options) {
  auto usage = [&](std::FILE* out) {
    std::fprintf(out, "usage: %s [OPTION]...\n", program.c_str());
    for (const CommandOption& o : options) {
      const std::string left = o.name + (o.argument.empty() ? "" : " " + o.argument);
      std::fprintf(out, "  %-22s %s\n", left.c_str(), o.help.c_str());
    }
    std::fprintf(out, "  %-22s %s\n  %-22s %s\n", "--help", "show this help and exit", "--version",
                 "show the version and exit");
  };
  auto refuse = [&](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    usage(stderr);
    return CommandLineResult{false, 2};
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return CommandLineResult{false, 0};
    }
    if (arg == "--version") {
      std::printf("%s %s\n", program.c_str(), version.c_str());
      return CommandLineResult{false, 0};
    }
    const CommandOption* option = nullptr;
    for (const CommandOption& o : options)
      if (o.name == arg) option = &o;
    if (option == nullptr) return refuse("unknown option '" + arg + "'");
    std::string value;
    if (!option->argument.empty()) {
      if (i + 1 >= argc) return refuse(arg + " needs " + option->argument);
      value = argv[++i];
    }
    if (const std::string wrong = option->take(value); !wrong.empty()) return refuse(wrong);
  }
  return CommandLineResult{};
}
