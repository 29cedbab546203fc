// Virtual-key numbers of the keys and mouse buttons the game asks about.
#pragma once

#include <cstdint>

namespace vk {
constexpr int16_t kLButton = 0x01;
constexpr int16_t kRButton = 0x02;
constexpr int16_t kTab = 0x09;
constexpr int16_t kReturn = 0x0D;
constexpr int16_t kShift = 0x10;
constexpr int16_t kControl = 0x11;
constexpr int16_t kMenu = 0x12;  // Alt
constexpr int16_t kPause = 0x13;
constexpr int16_t kEscape = 0x1B;
constexpr int16_t kSpace = 0x20;
constexpr int16_t kPrior = 0x21;  // Page Up
constexpr int16_t kNext = 0x22;   // Page Down
constexpr int16_t kEnd = 0x23;
constexpr int16_t kHome = 0x24;
constexpr int16_t kLeft = 0x25;
constexpr int16_t kUp = 0x26;
constexpr int16_t kRight = 0x27;
constexpr int16_t kDown = 0x28;
constexpr int16_t k0 = 0x30;  // digits 0x30..0x39
constexpr int16_t kA = 0x41;  // letters 0x41..0x5A
constexpr int16_t kF1 = 0x70;
constexpr int16_t kLetter(char c) { return static_cast<int16_t>(kA + (c - 'A')); }
}  // namespace vk
