// Files the executable carries: pictures, sounds, music and the font, built
// into the binary and found by their path below assets/ ("sounds/NIN_JUMP.wav").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The bytes of an embedded file; empty when there is no such file.
std::span<const uint8_t> FindEmbeddedAsset(std::string_view name);

// All the embedded files' bytes together, from the first to the end of the last.
std::span<const uint8_t> EmbeddedAssetBytes();

// Every embedded file's name, in sorted order.
std::vector<std::string_view> EmbeddedAssetNames();
