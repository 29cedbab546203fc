// libFuzzer target for the settings file's reader and writer. An input is a
// key choice (first byte), a value (up to the first newline) and the file's
// bytes (the rest). Beyond crashes it checks that the written value reads
// back, that every other line survives byte for byte, that the values read
// stay in the ranges of play, and that a second read gives the same values.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/scoring.h"
#include "core/settings_file.h"
#include "platform/headless_platform.h"
#include "platform/profile_strings.h"

namespace {

struct Key {
  const char* section;
  const char* name;
};
constexpr Key kKeys[] = {
    {"GAME", "HISCORE"},    {"GAME", "YUGAMIOFFSET"}, {"GAME", "SOUND"},      {"GAME", "ENEMY_SOUND"},
    {"GAME", "TESTMODE"},   {"SAVE", "SCORE"},        {"SAVE", "STAGE"},      {"SAVE", "NINJAS"},
    {"SAVE", "WEAPON"},     {"SAVE", "TAMA"},         {"SAVE", "NEXTEXTEND"}, {"SAVE", "KELMODOLVL"},
    {"SAVE", "WEAPON0LVL"}, {"SAVE", "WEAPON2LVL"},   {"save", "Stage"},      {"Other", "x"},
};

std::string folder;
std::string iniPath;
World* world = nullptr;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "settings_fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", path);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) Fail("cannot write", path);
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

std::string ReadFileBytes(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path);
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

struct Line {
  std::string text;
  std::string end;
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) {
      lines.push_back({std::string(text), ""});
      break;
    }
    const bool crlf = nl > 0 && text[nl - 1] == '\r';
    lines.push_back({std::string(text.substr(0, crlf ? nl - 1 : nl)), crlf ? "\r\n" : "\n"});
    text.remove_prefix(nl + 1);
  }
  return lines;
}

bool SameTextCi(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Whether a line is "key=value" for this key, blanks around the key aside.
bool IsKeyLine(std::string_view line, std::string_view key) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view k = line.substr(0, eq);
  while (!k.empty() && (k.front() == ' ' || k.front() == '\t')) k.remove_prefix(1);
  while (!k.empty() && (k.back() == ' ' || k.back() == '\t' || k.back() == '\r')) k.remove_suffix(1);
  return SameTextCi(k, key);
}

// The rewrite changed at most the key's own line (or added it, and perhaps its
// section header); every other line keeps its text and its end.
void CheckOtherLinesSurvive(const std::string& before, const std::string& after, const Key& key,
                            const std::string& entry) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  const bool hadBom = before.compare(0, bom.size(), bom) == 0;
  if (hadBom != (after.compare(0, bom.size(), bom) == 0)) Fail("byte-order mark not kept");
  const std::vector<Line> o = Lines(std::string_view(before).substr(hadBom ? bom.size() : 0));
  const std::vector<Line> n = Lines(std::string_view(after).substr(hadBom ? bom.size() : 0));
  size_t p = 0;
  while (p < o.size() && p < n.size() && o[p].text == n[p].text) ++p;
  size_t q = 0;
  while (q < o.size() - p && q < n.size() - p && o[o.size() - 1 - q].text == n[n.size() - 1 - q].text) ++q;
  const size_t oldMiddle = o.size() - p - q, newMiddle = n.size() - p - q;
  if (oldMiddle > 1) Fail("more than one line changed");
  if (oldMiddle == 1 && !IsKeyLine(o[p].text, key.name)) Fail("a line of another key changed", o[p].text);
  if (newMiddle > (oldMiddle == 1 ? 1u : 2u)) Fail("more lines added than the entry and its section");
  if (newMiddle >= 1 && n[p + newMiddle - 1].text != entry) Fail("entry not where it belongs");
  if (newMiddle == 2 && !SameTextCi(n[p].text, "[" + std::string(key.section) + "]")) Fail("stray line added");
  // Kept lines keep their ends; only a last line without one may gain one.
  for (size_t i = 0; i < o.size(); ++i) {
    if (i >= p && i < p + oldMiddle) continue;
    const Line& kept = n[i < p ? i : i - oldMiddle + newMiddle];
    if (kept.end != o[i].end && !(i + 1 == o.size() && o[i].end.empty())) Fail("line end changed", o[i].text);
  }
}

struct Values {
  Long hiScore, score, nextExtend;
  Integer yugamiOffset, sceneNo, lives, weaponKind, jewels, kelmodoLevel, weaponLevel[5];
  Boolean soundOn, enemySoundOn, testMode;
  bool operator==(const Values&) const = default;
};

Values ReadAllValues() {
  ReadGameSettingsProc(*world);
  ReadSuspendedGameProc(*world);
  const World& w = *world;
  Values v{w.hiScore, w.score,        w.nextExtend, w.yugamiOffset, w.sceneNo,      w.lives,   w.weaponKind,
           w.jewels,  w.kelmodoLevel, {},           w.soundOn,      w.enemySoundOn, w.testMode};
  for (int i = 0; i < 5; ++i) v.weaponLevel[i] = w.weaponLevel[i];
  return v;
}

void CheckRanges(const Values& v) {
  const auto within = [](long long x, long long low, long long high, const char* name) {
    if (x < low || x > high) Fail("out of range:", name + std::string(" = ") + std::to_string(x));
  };
  within(v.hiScore, 0, kScoreCap, "hiScore");
  within(v.score, -kScoreCap, kScoreCap, "score");
  within(v.nextExtend, -kScoreCap, 2 * kScoreCap, "nextExtend");
  within(v.sceneNo, 0, 20, "sceneNo");
  within(v.lives, -1, 9, "lives");
  within(v.weaponKind, 0, 4, "weaponKind");
  within(v.jewels, 0, 3, "jewels");
  within(v.kelmodoLevel, -1, 4, "kelmodoLevel");
  for (const Integer level : v.weaponLevel) {
    if (level != 0 && level != 1 && level != 2 && level != 5 && level != 8) Fail("weapon level", std::to_string(level));
  }
}

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zk-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder");
  folder = pattern;
  iniPath = folder + "/fuzz.ini";
  static HeadlessPlatform platform(0, iniPath, folder);
  static World theWorld{};
  theWorld.platform = &platform;
  world = &theWorld;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Key& key = kKeys[data[0] % std::size(kKeys)];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // The value: the characters the game itself writes (numbers, True, False).
  const size_t nl = rest.find('\n');
  std::string value;
  for (const char c : rest.substr(0, std::min<size_t>(nl, 40))) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '+') value += c;
  }
  if (value.empty()) value = "0";
  const std::string_view file = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);

  WriteFileBytes(iniPath, file);
  if (!WriteProfileString(iniPath, key.section, key.name, value)) Fail("write refused");
  const std::string written = ReadFileBytes(iniPath);
  if (GetProfileString(iniPath, key.section, key.name, "<none>") != value) Fail("value does not read back", value);
  CheckOtherLinesSurvive(std::string(file), written, key, std::string(key.name) + "=" + value);

  // The values read (with their write-back) are held to the ranges of play,
  // and reading once more gives the same values.
  WriteFileBytes(iniPath, file);
  const Values first = ReadAllValues();
  CheckRanges(first);
  if (!(ReadAllValues() == first)) Fail("a second read differs");
  return 0;
}
