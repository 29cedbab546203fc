// Parsing of the music device's text commands ("open \"PATH\" alias NAME",
// "play NAME from 0 notify", "status NAME mode", "stop NAME", "close NAME").
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class MusicVerb { Open, Play, Status, Stop, Close };

struct MusicCommand {
  MusicVerb verb = MusicVerb::Stop;
  std::string alias;  // lower case: aliases are matched without regard to case
  std::string path;   // open only
  std::string item;   // status only, lower case ("mode")
  long fromMs = 0;    // play only: "from N", milliseconds into the track
};

// Words are split on blanks; a double-quoted word may hold blanks. Verbs and
// keywords are case-insensitive and extra words ("from 0", "notify", "wait")
// are accepted. Unknown verbs and commands without an alias give nothing.
std::optional<MusicCommand> ParseMusicCommand(std::string_view text);
