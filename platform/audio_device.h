// The sound kit and the music command device the game's audio code talks to.
// The SDL build plays through SDL2_mixer; the headless build records calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Sound buffers addressed by handle; 0 is "no sound" and is always ignored.
class SoundKit {
 public:
  virtual ~SoundKit() = default;
  virtual void dsInit() = 0;
  // A complete RIFF "WAVE" image; returns 0 when the bytes are not one or the
  // buffer cannot be made. label names the sound in logs only.
  virtual int32_t dsCreateRes(std::span<const uint8_t> bytes, int16_t copies, std::string_view label) = 0;
  // Plays from the start; a sound still playing restarts.
  virtual void dsPlay(int32_t& handle) = 0;
  // Releases the buffer and sets the handle to 0.
  virtual void dsFree(int32_t& handle) = 0;
  virtual void dsQuit() = 0;
};

// Text commands in the style "open \"PATH\" alias MIDI_1", "play MIDI_1 from 0 notify",
// "status MIDI_1 mode", "stop MIDI_1", "close MIDI_1". A device may also answer
// "status MIDI_1 length" (milliseconds) and play "from" a later point.
class MusicDevice {
 public:
  virtual ~MusicDevice() = default;
  // Runs one command. A status query writes its answer ("playing", "stopped",
  // ...) into reply when reply is not null; other commands leave it empty.
  virtual void SendCommand(std::string_view command, std::string* reply) = 0;
};
