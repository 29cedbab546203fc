// The port's own settings, section [PORT] of the settings file: window scale,
// full-screen style, filter, pause on focus loss and the two volumes. The
// other sections of the file are left as they are.
#pragma once

#include <string>
#include <vector>

#include "platform/window_scaling.h"

struct PortSettings {
  int scale = 0;  // 0 = auto, else a whole factor 1..8
  FullscreenStyle fullscreenStyle = FullscreenStyle::Original;
  ScaleFilter filter = ScaleFilter::Nearest;
  bool pauseOnFocusLoss = true;
  int musicVolume = 100;  // 0..100
  int soundVolume = 100;
  bool operator==(const PortSettings&) const = default;
};

// Reads [PORT]; a missing key gives its default, a bad value its default
// with one line about it in notices.
PortSettings ReadPortSettings(const std::string& path, std::vector<std::string>* notices = nullptr);

// Writes every [PORT] key in its text form.
void WritePortSettings(const std::string& path, const PortSettings& settings);
