// Parsing of the music device's text commands.
#include "platform/music_command.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 127 can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits on blanks; "..." makes one word without its quotes. An unclosed
// quote runs to the end of the text.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    std::string word;
    if (text[i] == '"') {
      // A quote counts only at the start of a word: "my song.mp3" in quotes gives one word with
      // its blank, while a quote further inside a word is kept as a character.
      const size_t close = text.find('"', i + 1);
      const size_t stop = close == std::string_view::npos ? text.size() : close;
      word = text.substr(i + 1, stop - i - 1);
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word.push_back(text[i++]);
    }
    // An empty pair of quotes still adds an empty word, which is why the path is checked for being
    // empty later.
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

std::optional<MusicCommand> ParseMusicCommand(std::string_view text) {
  const std::vector<std::string> words = SplitWords(text);
  if (words.size() < 2) return std::nullopt;
  const std::string verb = Lower(words[0]);
  MusicCommand c;
  if (verb == "open") {
    // open PATH [type T] alias NAME ...
    c.verb = MusicVerb::Open;
    c.path = words[1];
    // Looks for "alias" at any place after the path and skips other words. If it occurs twice, the
    // last one wins.
    for (size_t i = 2; i + 1 < words.size(); ++i)
      if (Lower(words[i]) == "alias") c.alias = Lower(words[i + 1]);
    if (c.alias.empty() || c.path.empty()) return std::nullopt;
    return c;
  }
  if (verb == "play") {
    c.verb = MusicVerb::Play;
    for (size_t i = 2; i + 1 < words.size(); ++i) {
      if (Lower(words[i]) != "from") continue;
      char* end = nullptr;
      const long ms = std::strtol(words[i + 1].c_str(), &end, 10);
      // Refuses the whole command when the number is missing, negative or followed by other
      // characters, as in "12x". A "from" as the last word is never looked at.
      if (end == words[i + 1].c_str() || *end != '\0' || ms < 0) return std::nullopt;
      c.fromMs = ms;
    }
  } else if (verb == "status") {
    c.verb = MusicVerb::Status;
    if (words.size() < 3) return std::nullopt;
    c.item = Lower(words[2]);
  } else if (verb == "stop") {
    c.verb = MusicVerb::Stop;
  } else if (verb == "close") {
    c.verb = MusicVerb::Close;
  } else {
    return std::nullopt;
  }
  // Names are lowered here as in open, so commands match an alias whatever its case.
  c.alias = Lower(words[1]);
  return c;
}
