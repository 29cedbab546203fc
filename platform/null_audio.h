// Silent sound kit and music device: every call is accepted and does nothing.
#pragma once

#include "platform/audio_device.h"

class NullSoundKit : public SoundKit {
 public:
  void dsInit() override {}
  int32_t dsCreateRes(std::span<const uint8_t>, int16_t, std::string_view) override { return 0; }
  void dsPlay(int32_t&) override {}
  void dsFree(int32_t& handle) override { handle = 0; }
  void dsQuit() override {}
};

class NullMusicDevice : public MusicDevice {
 public:
  void SendCommand(std::string_view, std::string* reply) override {
    if (reply != nullptr) reply->clear();
  }
};
