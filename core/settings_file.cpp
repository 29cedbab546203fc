// The settings file through the platform's profile strings; nothing cached. The
// writes of one pass (a tally, start-up's write-back) replace the file once.
#include "core/settings_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "core/scoring.h"
#include "platform/platform.h"
#include "platform/profile_strings.h"

namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool ParseWhole(const std::string& text, long long& out) {
  const std::string_view s = TrimSpaces(text);
  if (s.empty()) return false;
  std::string_view digits = s;
  if (digits.front() == '+') digits.remove_prefix(1);
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  if (result.ptr == digits.data() + digits.size()) return result.ec == std::errc();  // too many digits: no number
  // A decimal fraction ("12.5") converts by rounding, as numbers do elsewhere;
  // one past the Long range is no number either, rather than the nearest end.
  double real = 0;
  const auto r2 = std::from_chars(digits.data(), digits.data() + digits.size(), real);
  if (r2.ec != std::errc() || r2.ptr != digits.data() + digits.size()) return false;
  if (!(real > INT32_MIN - 0.5 && real < INT32_MAX + 0.5)) return false;
  out = RoundHalfEven(real);
  return true;
}

std::string IniPath(World& world) { return world.platform ? world.platform->SettingsPath() : std::string(); }

// The text written for a value: a blank value under a key, or one that a
// read would not give back as it is (spaces at its ends, or quotes a read
// strips), is quoted once more, so that the next read gives it again.
std::string WrittenText(std::string_view key, const std::string& valueText) {
  const bool changedByARead = ProfileValueAsRead(valueText) != valueText;
  if (!TrimSpaces(key).empty() && (TrimSpaces(valueText).empty() || changedByARead)) return "'" + valueText + "'";
  return valueText;
}

// The writes of one pass over the file (a tally's, start-up's write-back),
// made in their order with one replacement of the file: its content ends
// as the same writes one by one would leave it.
class IniWrites {
 public:
  explicit IniWrites(World& world) : world_(world) {}
  void Write(std::string_view section, std::string_view key, const std::string& valueText) {
    entries_.push_back({std::string(section), std::string(key), WrittenText(key, valueText)});
  }
  // ReadIniDefaultProc with its write-back held for the commit.
  std::string ReadDefault(std::string_view section, std::string_view key, const std::string& defaultText) {
    std::string text = ReadIniProc(world_, section, key, defaultText);
    Write(section, key, text);
    return text;
  }
  void Commit() {
    const std::string path = IniPath(world_);
    if (!path.empty() && !entries_.empty()) WriteProfileStrings(path, entries_);
    entries_.clear();
  }
  // The same write, finished on a thread of its own while play goes on.
  void CommitInBackground() {
    const std::string path = IniPath(world_);
    if (!path.empty() && !entries_.empty()) WriteProfileStringsInBackground(path, std::move(entries_));
    entries_.clear();
  }

 private:
  World& world_;
  std::vector<ProfileEntry> entries_;
};

// A number read with its default, held to the range play can reach.
Long ReadLongInRange(IniWrites& ini, std::string_view section, std::string_view key, Long fallback, Long low,
                     Long high) {
  return std::clamp(IniToLong(ini.ReadDefault(section, key, IniText(static_cast<long long>(fallback))), fallback), low,
                    high);
}

Integer ReadIntegerInRange(IniWrites& ini, std::string_view section, std::string_view key, Integer fallback,
                           Integer low, Integer high) {
  return std::clamp(IniToInteger(ini.ReadDefault(section, key, IniText(fallback)), fallback), low, high);
}

bool SameTextCi(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string IniText(bool value) { return value ? "True" : "False"; }
std::string IniText(Boolean value) { return IniText(static_cast<bool>(value)); }
std::string IniText(long long value) { return std::to_string(value); }

std::string ReadIniProc(World& world, std::string_view section, std::string_view key, const std::string& defaultText) {
  const std::string path = IniPath(world);
  if (path.empty()) return defaultText;
  std::string text = GetProfileString(path, section, key, defaultText, 256);
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

void WriteIniProc(World& world, std::string_view section, std::string_view key, const std::string& valueText) {
  const std::string path = IniPath(world);
  if (path.empty()) return;
  WriteProfileString(path, section, key, WrittenText(key, valueText));
}

std::string ReadIniDefaultProc(World& world, std::string_view section, std::string_view key,
                               const std::string& defaultText) {
  const std::string text = ReadIniProc(world, section, key, defaultText);
  WriteIniProc(world, section, key, text);
  return text;
}

Long IniToLong(const std::string& text, Long fallback) {
  long long v = 0;
  if (!ParseWhole(text, v) || v < INT32_MIN || v > INT32_MAX) return fallback;
  return static_cast<Long>(v);
}

Integer IniToInteger(const std::string& text, Integer fallback) {
  long long v = 0;
  if (!ParseWhole(text, v) || v < INT16_MIN || v > INT16_MAX) return fallback;
  return static_cast<Integer>(v);
}

Boolean IniToBoolean(const std::string& text, Boolean fallback) {
  const std::string_view s = TrimSpaces(text);
  if (SameTextCi(s, "True")) return true;
  if (SameTextCi(s, "False")) return false;
  long long v = 0;
  if (ParseWhole(text, v)) return v != 0;
  return fallback;
}

void ReadGameSettingsProc(World& world) {
  IniWrites ini(world);
  world.hiScore = ReadLongInRange(ini, "GAME", "HISCORE", 0, 0, kScoreCap);
  world.yugamiOffset = IniToInteger(ini.ReadDefault("GAME", "YUGAMIOFFSET", "0"), 0);
  world.soundOn = IniToBoolean(ini.ReadDefault("GAME", "SOUND", "True"), true);
  world.enemySoundOn = IniToBoolean(ini.ReadDefault("GAME", "ENEMY_SOUND", "True"), true);
  ini.Commit();
  world.testMode = IniToBoolean(ReadIniProc(world, "GAME", "TESTMODE", "False"), false);
}

void WriteGameSettingsProc(World& world) {
  IniWrites ini(world);
  ini.Write("GAME", "HISCORE", IniText(static_cast<long long>(world.hiScore)));
  ini.Write("GAME", "YUGAMIOFFSET", IniText(world.yugamiOffset));
  ini.Write("GAME", "SOUND", IniText(world.soundOn));
  ini.Write("GAME", "ENEMY_SOUND", IniText(world.enemySoundOn));
  ini.Commit();
}

void WriteSuspendedGameProc(World& world) {
  IniWrites ini(world);
  ini.Write("SAVE", "STAGE", IniText(world.sceneNo));
  ini.Write("SAVE", "SCORE", IniText(static_cast<long long>(world.score)));
  ini.Write("SAVE", "NINJAS", IniText(world.lives));
  ini.Write("SAVE", "WEAPON", IniText(world.weaponKind));
  ini.Write("SAVE", "TAMA", IniText(world.jewels));
  ini.Write("SAVE", "NEXTEXTEND", IniText(static_cast<long long>(world.nextExtend)));
  ini.Write("SAVE", "KELMODOLVL", IniText(world.kelmodoLevel));
  for (int i = 0; i < 5; ++i) ini.Write("SAVE", "WEAPON" + std::to_string(i) + "LVL", IniText(world.weaponLevel[i]));
  // Written at the tally, whose frame is held meanwhile: the file's sync
  // need not hold up the frames after it.
  ini.CommitInBackground();
}

void ReadSuspendedGameProc(World& world) {
  IniWrites ini(world);
  // Score and extend mark as far as play takes them: the score's cap, and below
  // zero as far as test mode's purchases on credit could plausibly go.
  world.score = ReadLongInRange(ini, "SAVE", "SCORE", 0, -kScoreCap, kScoreCap);
  world.sceneNo = IniToInteger(ini.ReadDefault("SAVE", "STAGE", "0"), 0);
  if (world.sceneNo > 20) world.sceneNo = 20;
  // A negative scene would index no scene at all; it restarts from the beginning.
  if (world.sceneNo < 0) world.sceneNo = 0;
  // -1 is a game given up during a tally.
  world.lives = ReadIntegerInRange(ini, "SAVE", "NINJAS", 3, -1, 9);
  world.weaponKind = IniToInteger(ini.ReadDefault("SAVE", "WEAPON", "0"), 0);
  // Out-of-range weapon numbers would index past the weapon tables.
  if (world.weaponKind < 0 || world.weaponKind > 4) world.weaponKind = 0;
  world.jewels = ReadIntegerInRange(ini, "SAVE", "TAMA", 0, 0, 3);
  world.nextExtend = ReadLongInRange(ini, "SAVE", "NEXTEXTEND", 100, -kScoreCap, 2 * kScoreCap);
  world.kelmodoLevel = ReadIntegerInRange(ini, "SAVE", "KELMODOLVL", -1, -1, 4);
  for (int i = 0; i < 5; ++i) {
    const Integer fallback = i == world.weaponKind ? 1 : 0;
    Integer level =
        IniToInteger(ini.ReadDefault("SAVE", "WEAPON" + std::to_string(i) + "LVL", IniText(fallback)), fallback);
    if (level != 0 && level != 1 && level != 2 && level != 5 && level != 8) level = 1;
    world.weaponLevel[i] = level;
  }
  ini.Commit();
}
