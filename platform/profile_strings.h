// Profile-format settings files: "[section]" lines and "key=value" lines.
// Sections and keys match without regard to case; writes replace the file
// atomically so a crash mid-write never leaves it broken.
#pragma once

#include <string>
#include <string_view>

// The value of key in section, or defaultValue when the file, the section or
// the key is missing. A value wrapped in a matching pair of single or double
// quotes is returned without them. At most maxLength - 1 characters.
std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view defaultValue,
                             size_t maxLength = 256);

// Sets key in section, creating the file and the section as needed and
// keeping every other line. False when the file could not be replaced.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);
