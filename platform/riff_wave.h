// Strict reader of in-memory RIFF "WAVE" images: PCM format and sample data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct WaveFormat {
  uint16_t channels = 0;       // 1 or 2
  uint32_t sampleRate = 0;     // frames per second
  uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed little-endian)
  uint16_t blockAlign = 0;     // bytes per frame
};

struct WaveImage {
  WaveFormat format;
  std::span<const uint8_t> samples;  // inside the parsed buffer, whole frames only
};

// Accepts only a well-formed image: "RIFF" size "WAVE", a plain PCM "fmt "
// chunk (8 or 16 bits, 1 or 2 channels, consistent rates) before a "data"
// chunk holding whole frames, every chunk inside the buffer and the RIFF size.
// Anything else, including truncation, gives nothing. Never reads outside bytes.
std::optional<WaveImage> ParseRiffWave(std::span<const uint8_t> bytes);
