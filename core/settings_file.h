// The settings file: the operator's settings and high score in "GAME", the
// suspended game in "SAVE".
#pragma once

#include <string>
#include <string_view>

#include "base/world.h"

// Text forms of values as the settings file holds them.
std::string IniText(bool value);
std::string IniText(Boolean value);
std::string IniText(long long value);
inline std::string IniText(int value) { return IniText(static_cast<long long>(value)); }
inline std::string IniText(Integer value) { return IniText(static_cast<long long>(value)); }
inline std::string IniText(const std::string& value) { return value; }
inline std::string IniText(const char* value) { return value; }

std::string ReadIniProc(World& world, std::string_view section, std::string_view key, const std::string& defaultText);
void WriteIniProc(World& world, std::string_view section, std::string_view key, const std::string& valueText);
std::string ReadIniDefaultProc(World& world, std::string_view section, std::string_view key,
                               const std::string& defaultText);

// Conversions of texts read; a text that does not convert gives fallback.
Long IniToLong(const std::string& text, Long fallback);
Integer IniToInteger(const std::string& text, Integer fallback);
Boolean IniToBoolean(const std::string& text, Boolean fallback);

// Start-up's read of section "GAME" and shut-down's write of it.
void ReadGameSettingsProc(World& world);
void WriteGameSettingsProc(World& world);

// Written after every scene tally.
void WriteSuspendedGameProc(World& world);
// The resume branch of StartGameProc(true): reads section "SAVE" back.
void ReadSuspendedGameProc(World& world);
