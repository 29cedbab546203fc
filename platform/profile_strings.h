// Profile-format settings files: "[section]" lines and "key=value" lines.
// Sections and keys match without regard to case; a leading UTF-8 byte-order
// mark is skipped. Only regular files are read. Writes replace the file
// atomically (a crash mid-write never leaves it broken), keep every other line
// byte for byte, keep the file's mode and go through a symbolic link to its
// target.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The value of key in section, or defaultValue when the file, the section or
// the key is missing. A value wrapped in a matching pair of single or double
// quotes is returned without them. At most maxLength - 1 characters.
std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view defaultValue, size_t maxLength = 256);

// Sets key in section, creating the file and the section as needed and
// keeping every other line. False when the file could not be replaced, and
// when it is kept on purpose: a file that cannot be read whole, a file whose
// owner made it read-only.
// The value as a read gives it back: trimmed of spaces and tabs (and a
// carriage return at its end), then stripped of one pair of matching quotes.
std::string_view ProfileValueAsRead(std::string_view written);

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

struct ProfileEntry {
  std::string section, key, value;
};

// Sets every entry in turn, as that many WriteProfileString calls would, with
// one replacement of the file.
bool WriteProfileStrings(const std::string& path, std::span<const ProfileEntry> entries);

// The same write on a thread of its own, so that the caller goes on at once;
// every later read or write of a profile file here waits for it first.
void WriteProfileStringsInBackground(const std::string& path, std::vector<ProfileEntry> entries);

// Waits for a write left in the background (done at the latest when the
// process ends).
void FinishProfileWrites();
