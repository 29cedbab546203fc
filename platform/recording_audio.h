// Sound kit and music device for the headless driver: they log what would be
// heard and keep the music's play state on a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_device.h"
#include "platform/background_task.h"

using AudioLog = std::function<void(std::string_view what, std::string_view detail)>;

// Logs ("sound", label) for every play of a live handle. Bad data gets handle 0
// as on a real device.
class RecordingSoundKit : public SoundKit {
 public:
  explicit RecordingSoundKit(AudioLog log) : log_(std::move(log)) {}
  void dsInit() override {}
  int32_t dsCreateRes(std::span<const uint8_t> bytes, int16_t copies, std::string_view label) override;
  void dsPlay(int32_t& handle) override;
  void dsFree(int32_t& handle) override;
  void dsQuit() override;

 private:
  AudioLog log_;
  std::vector<std::optional<std::string>> labels_;  // handle = index + 1; empty once freed
};

// Length of an MPEG audio stream in milliseconds, from its frame headers
// (an ID3v2 tag and a leading Xing/Info frame are skipped); nothing when the
// bytes hold no run of valid frames.
std::optional<int64_t> MpegDurationMs(std::span<const uint8_t> bytes);

// Reads a file and measures it; nothing when unreadable or not MPEG audio.
std::optional<int64_t> MpegFileDurationMs(const std::string& path);

// Logs ("music", command) for every command. A played alias reports "playing"
// until its duration has passed on the clock, then "stopped"; one alias plays
// at a time. Durations come from durationOf(path) at open (the MPEG file's own
// length by default); an alias whose length is unknown stops at once.
class RecordingMusicDevice : public MusicDevice {
 public:
  using DurationOf = std::function<std::optional<int64_t>(const std::string& path)>;
  RecordingMusicDevice(AudioLog log, std::function<int64_t()> nowMs, DurationOf durationOf = MpegFileDurationMs);
  void SendCommand(std::string_view command, std::string* reply) override;

 private:
  AudioLog log_;
  std::function<int64_t()> nowMs_;
  DurationOf durationOf_;
  struct Opened {
    int64_t lengthMs = 0;
    BackgroundTask reading;  // works out lengthMs
  };
  int64_t LengthOf(Opened& opened);

  std::map<std::string, std::unique_ptr<Opened>> lengths_;  // open alias -> its length
  std::string playing_;
  int64_t playStartMs_ = 0;
};
