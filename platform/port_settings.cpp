// Reading and writing the [PORT] section.
#include "platform/port_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/profile_strings.h"

namespace {

// Turns the text values of one settings section into a PortSettings and back. Reading starts from
// the struct's defaults, and a SectionReader overwrites a field only when that key's parser
// accepts the trimmed, lower-cased text. Writing takes style and filter words from the same tables
// the parsers search, so those values read back unchanged. Each key is its own call into the
// profile functions, six for a read and six for a write.
constexpr std::string_view kSection = "PORT";

// The casts matter: isspace and tolower are undefined for negative values, which bytes above 127
// can be in a plain char.
std::string Lower(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<int> WholeIn(const std::string& text, int low, int high) {
  int v = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
  // The pointer test refuses trailing text: "3x" yields 3 but stops at the x. Empty text, a
  // leading plus and numbers too large for int fail through ec.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || v < low || v > high) return std::nullopt;
  return v;
}

template <typename T>
struct Word {
  std::string_view text;
  T value;
};

// Words must be lower case, since FindWord compares them exactly with text that Lower has already
// folded.
constexpr std::array<Word<FullscreenStyle>, 3> kStyles{{{"original", FullscreenStyle::Original},
                                                        {"integer", FullscreenStyle::Integer},
                                                        {"aspect", FullscreenStyle::Aspect}}};
constexpr std::array<Word<ScaleFilter>, 2> kFilters{{{"nearest", ScaleFilter::Nearest}, {"sharp", ScaleFilter::Sharp}}};
constexpr std::array<Word<bool>, 8> kSwitches{{{"1", true},
                                               {"0", false},
                                               {"true", true},
                                               {"false", false},
                                               {"on", true},
                                               {"off", false},
                                               {"yes", true},
                                               {"no", false}}};

template <typename T, size_t N>
std::optional<T> FindWord(const std::array<Word<T>, N>& words, const std::string& text) {
  for (const auto& w : words)
    if (w.text == text) return w.value;
  return std::nullopt;
}

template <typename T, size_t N>
std::string_view NameOf(const std::array<Word<T>, N>& words, T value) {
  for (const auto& w : words)
    if (w.value == value) return w.text;
  // A value that no row holds is written as the table's first word, so the order of rows matters.
  return words.front().text;
}

// One key: its value when the text reads, else the default and a notice.
class SectionReader {
 public:
  SectionReader(const std::string& path, std::vector<std::string>* notices) : path_(path), notices_(notices) {}

  template <typename T>
  void Read(std::string_view key, T& field, const std::string& allowed,
            const std::function<std::optional<T>(const std::string&)>& parse) {
    const std::string raw = GetProfileString(path_, kSection, key, "");
    const std::string text = Lower(raw);
    // A missing key and a blank value both arrive here as empty text, so the field keeps its
    // default and no notice is made.
    if (text.empty()) return;
    if (const auto v = parse(text)) {
      field = *v;
    } else if (notices_ != nullptr) {
      notices_->push_back("[PORT] " + std::string(key) + "=" + raw + " is not " + allowed + "; the default is used");
    }
  }

 private:
  // Held by reference, so the path string must outlive the reader.
  const std::string& path_;
  std::vector<std::string>* notices_;
};

}  // namespace

PortSettings ReadPortSettings(const std::string& path, std::vector<std::string>* notices) {
  PortSettings s;
  SectionReader in(path, notices);
  // The type is named at each call because a lambda's type cannot be deduced into the
  // std::function parameter.
  in.Read<int>("SCALE", s.scale, "auto or 1..8", [](const std::string& t) -> std::optional<int> {
    // Only the word gives 0; a typed "0" falls below WholeIn's lower bound and is reported.
    if (t == "auto") return 0;
    return WholeIn(t, 1, 8);
  });
  in.Read<FullscreenStyle>("FULLSCREEN_STYLE", s.fullscreenStyle, "original, integer or aspect",
                           [](const std::string& t) { return FindWord(kStyles, t); });
  in.Read<ScaleFilter>("FILTER", s.filter, "nearest or sharp",
                       [](const std::string& t) { return FindWord(kFilters, t); });
  in.Read<bool>("PAUSE_ON_FOCUS_LOSS", s.pauseOnFocusLoss, "1 or 0",
                [](const std::string& t) { return FindWord(kSwitches, t); });
  const auto volume = [](const std::string& t) { return WholeIn(t, 0, 100); };
  in.Read<int>("MUSIC_VOLUME", s.musicVolume, "0..100", volume);
  in.Read<int>("SOUND_VOLUME", s.soundVolume, "0..100", volume);
  return s;
}

void WritePortSettings(const std::string& path, const PortSettings& s) {
  // The automatic scale has to go out as the word, because the reader refuses "0".
  WriteProfileString(path, kSection, "SCALE", s.scale <= 0 ? std::string("auto") : std::to_string(s.scale));
  WriteProfileString(path, kSection, "FULLSCREEN_STYLE", NameOf(kStyles, s.fullscreenStyle));
  WriteProfileString(path, kSection, "FILTER", NameOf(kFilters, s.filter));
  WriteProfileString(path, kSection, "PAUSE_ON_FOCUS_LOSS", s.pauseOnFocusLoss ? "1" : "0");
  WriteProfileString(path, kSection, "MUSIC_VOLUME", std::to_string(s.musicVolume));
  WriteProfileString(path, kSection, "SOUND_VOLUME", std::to_string(s.soundVolume));
}
