// Start-up (the window's load) and shut-down (its unload).
#pragma once

#include <vector>

#include "base/world.h"
#include "platform/background_task.h"
#include "render/raster/catalogue.h"

class Platform;

// The pictures the title's first frame shows, decoded on a thread apart from
// its making on (while the window opens), and the title's pair filled there;
// Adopt() waits for them and hands them to the catalogue and the pair to the
// screen, after start-up and before the title draws.
class TitlePicturesAhead {
 public:
  TitlePicturesAhead();
  ~TitlePicturesAhead();
  TitlePicturesAhead(const TitlePicturesAhead&) = delete;
  TitlePicturesAhead& operator=(const TitlePicturesAhead&) = delete;
  void Adopt(Screen& screen);

 private:
  struct Picture {
    Img set;
    int index;
    RgbaImage image;
  };
  std::vector<Picture> pictures_;
  Screen titlePair_;  // pair 0 filled from the title picture
  BackgroundTask task_;
};

// Sets the world up on the platform, shows the window; the caller then runs
// MainLoopProc.
void StartUpProc(World& world, Platform& platform);

// Writes the settings back, removes the music files, releases sound and
// music, and ends the process. Does not return.
[[noreturn]] void ShutDownProc(World& world);

// The window caption with the version.
std::string WindowCaption();
