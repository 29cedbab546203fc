// PNG decoding and encoding in memory for the picture catalogue, the asset
// tools and the headless driver's screenshots. Pixels are 0xAARRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0xAARRGGBB

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes a PNG held in memory; nullopt when the bytes are not a readable PNG.
std::optional<RgbaImage> DecodePng(const uint8_t* bytes, size_t size);

// Encodes to PNG bytes. With withAlpha false the alpha channel is dropped.
std::vector<uint8_t> EncodePng(const RgbaImage& image, bool withAlpha);
