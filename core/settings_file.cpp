// The settings file through the platform's profile strings; nothing cached.
#include "core/settings_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>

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

// A number read with its default, held to the range play can reach.
Long ReadLongInRange(World& world, std::string_view section, std::string_view key, Long fallback, Long low, Long high) {
  return std::clamp(IniToLong(ReadIniDefaultProc(world, section, key, IniText(static_cast<long long>(fallback))), fallback),
                    low, high);
}

Integer ReadIntegerInRange(World& world, std::string_view section, std::string_view key, Integer fallback, Integer low,
                           Integer high) {
  return std::clamp(IniToInteger(ReadIniDefaultProc(world, section, key, IniText(fallback)), fallback), low, high);
}

std::string IniPath(World& world) { return world.platform ? world.platform->SettingsPath() : std::string(); }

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

std::string ReadIniProc(World& world, std::string_view section, std::string_view key,
                        const std::string& defaultText) {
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
  std::string text = valueText;
  if (!TrimSpaces(key).empty() && TrimSpaces(valueText).empty()) text = "'" + valueText + "'";
  WriteProfileString(path, section, key, text);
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
  world.hiScore = ReadLongInRange(world, "GAME", "HISCORE", 0, 0, kScoreCap);
  world.yugamiOffset = IniToInteger(ReadIniDefaultProc(world, "GAME", "YUGAMIOFFSET", "0"), 0);
  world.soundOn = IniToBoolean(ReadIniDefaultProc(world, "GAME", "SOUND", "True"), true);
  world.enemySoundOn = IniToBoolean(ReadIniDefaultProc(world, "GAME", "ENEMY_SOUND", "True"), true);
  world.testMode = IniToBoolean(ReadIniProc(world, "GAME", "TESTMODE", "False"), false);
}

void WriteGameSettingsProc(World& world) {
  WriteIniProc(world, "GAME", "HISCORE", IniText(static_cast<long long>(world.hiScore)));
  WriteIniProc(world, "GAME", "YUGAMIOFFSET", IniText(world.yugamiOffset));
  WriteIniProc(world, "GAME", "SOUND", IniText(world.soundOn));
  WriteIniProc(world, "GAME", "ENEMY_SOUND", IniText(world.enemySoundOn));
}

void WriteSuspendedGameProc(World& world) {
  WriteIniProc(world, "SAVE", "STAGE", IniText(world.sceneNo));
  WriteIniProc(world, "SAVE", "SCORE", IniText(static_cast<long long>(world.score)));
  WriteIniProc(world, "SAVE", "NINJAS", IniText(world.lives));
  WriteIniProc(world, "SAVE", "WEAPON", IniText(world.weaponKind));
  WriteIniProc(world, "SAVE", "TAMA", IniText(world.jewels));
  WriteIniProc(world, "SAVE", "NEXTEXTEND", IniText(static_cast<long long>(world.nextExtend)));
  WriteIniProc(world, "SAVE", "KELMODOLVL", IniText(world.kelmodoLevel));
  for (int i = 0; i < 5; ++i) {
    WriteIniProc(world, "SAVE", "WEAPON" + std::to_string(i) + "LVL", IniText(world.weaponLevel[i]));
  }
}

void ReadSuspendedGameProc(World& world) {
  // Score and extend mark as far as play takes them: the score's cap, and below
  // zero as far as test mode's purchases on credit could plausibly go.
  world.score = ReadLongInRange(world, "SAVE", "SCORE", 0, -kScoreCap, kScoreCap);
  world.sceneNo = IniToInteger(ReadIniDefaultProc(world, "SAVE", "STAGE", "0"), 0);
  if (world.sceneNo > 20) world.sceneNo = 20;
  // A negative scene would index no scene at all; it restarts from the beginning.
  if (world.sceneNo < 0) world.sceneNo = 0;
  // -1 is a game given up during a tally.
  world.lives = ReadIntegerInRange(world, "SAVE", "NINJAS", 3, -1, 9);
  world.weaponKind = IniToInteger(ReadIniDefaultProc(world, "SAVE", "WEAPON", "0"), 0);
  // Out-of-range weapon numbers would index past the weapon tables.
  if (world.weaponKind < 0 || world.weaponKind > 4) world.weaponKind = 0;
  world.jewels = ReadIntegerInRange(world, "SAVE", "TAMA", 0, 0, 3);
  world.nextExtend = ReadLongInRange(world, "SAVE", "NEXTEXTEND", 100, -kScoreCap, 2 * kScoreCap);
  world.kelmodoLevel = ReadIntegerInRange(world, "SAVE", "KELMODOLVL", -1, -1, 4);
  for (int i = 0; i < 5; ++i) {
    const Integer fallback = i == world.weaponKind ? 1 : 0;
    Integer level = IniToInteger(
        ReadIniDefaultProc(world, "SAVE", "WEAPON" + std::to_string(i) + "LVL", IniText(fallback)), fallback);
    if (level != 0 && level != 1 && level != 2 && level != 5 && level != 8) level = 1;
    world.weaponLevel[i] = level;
  }
}
