// Start-up and shut-down sequences.
#include "core/startup.h"

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "base/version.h"
#include "core/music_loading.h"
#include "core/scoring.h"
#include "core/settings_file.h"
#include "core/title_screen.h"
#include "platform/background_task.h"
#include "platform/platform.h"
#include "platform/startup_trace.h"
#include "render/presentation.h"
#include "render/raster/catalogue.h"
#include "render/raster/primitives.h"

// Brings the program up and takes it down again. TitlePicturesAhead decodes the title's pictures
// on a background task started by its constructor, and Adopt must be called once that work is
// wanted, because it waits for the task before handing the results on. StartUpProc fills the world
// in dependency order: picture and window sizes first, then settings, handlers and the values
// derived from the screen's size. The close handler it installs leads to ShutDownProc.
TitlePicturesAhead::TitlePicturesAhead() {
  // The title picture and its mask first: pair 0 is filled from them.
  constexpr std::pair<Img, int> kPictures[] = {
      {Img::img_title, 1}, {Img::img_title, 0}, {Img::img_subtitle, 0}, {Img::img_subtitle, 1},
      {Img::img_moon, 0},  {Img::img_syr, 0},   {Img::img_syr, 1},
  };
  for (const auto& [set, index] : kPictures) pictures_.push_back(Picture{set, index, {}});
  // One thread for all: more would only slow the window's opening beside them.
  task_ = BackgroundTask([this] {
    // The task writes pictures_ and titlePair_ without a lock, so nothing else may touch them
    // until Wait returns.
    for (Picture& p : pictures_) p.image = DecodeCataloguePicture(p.set, p.index);
    const RgbaImage& image = pictures_[0].image;
    BuildMaskPair(titlePair_, static_cast<Single>(image.width), static_cast<Single>(image.height), image,
                  pictures_[1].image, false, false, 0);
  });
}

// The task's lambda reaches pictures_ and titlePair_ through this, so it is dealt with while both
// still exist.
TitlePicturesAhead::~TitlePicturesAhead() { task_.Drop(); }

void TitlePicturesAhead::Adopt(Screen& screen) {
  task_.Wait();
  // The images are moved out, which is why the list is emptied afterwards; the pair is laid by
  // looking the same pictures up in the catalogue.
  for (Picture& p : pictures_) AdoptPicture(p.set, p.index, std::move(p.image));
  pictures_.clear();
  // As the title's first frame would fill it.
  LayMaskPair(screen, titlePair_, 0, Pic(Img::img_title, 1), Pic(Img::img_title, 0));
}

std::string WindowCaption() { return std::string("ゼンクボvsタルポン（＾＾） v") + kVersionText; }

void StartUpProc(World& world, Platform& platform) {
  world.platform = &platform;
  world.random.Seed(platform.TimeMs());
  platform.SetCaption(WindowCaption());
  // The designed outer height of the window before it is sized.
  ComputeZoomGeometry(world, 8850, platform.WindowWidthUnits(), true);
  // The stage pictures' sizes come from the catalogue's table, so that no
  // picture is decoded before the title needs it.
  auto measure = [](Img set, Single& h, Single& w) {
    // The factors cancel: 128 * 15 / 15.0 is 128 again. Stage sizes are therefore pixels, and the
    // ending multiplies them by 15 for units.
    h = static_cast<Single>(RoundHalfEven(PictureSize(set, 0).height * 15 / 15.0));
    w = static_cast<Single>(RoundHalfEven(PictureSize(set, 0).width * 15 / 15.0));
  };
  measure(Img::img_zenkubo_stage, world.stageH0, world.stageW0);
  measure(Img::img_tarupon_stage, world.stageH1, world.stageW1);
  measure(Img::img_kelmodo_stage, world.stageH2, world.stageW2);
  measure(Img::img_mirokan_stage, world.stageH3, world.stageW3);
  platform.ResetWindowSize();
  world.screenWidth = static_cast<Single>(platform.WindowWidthUnits());
  world.screenHeight = static_cast<Single>(platform.WindowHeightUnits());
  world.screen.back.Resize(kBackBufferWidth, kBackBufferHeight, 0);
  KeepHeldScreenTextsProc(world);
  NoteStartupStep("screen-texts");
  world.degToRad = 3.14159f / 180;
  ReadGameSettingsProc(world);
  for (int i = 0; i < 14; ++i) {
    world.trackPaths[i].clear();
    world.trackAliases[i] = 0;
  }
  world.kelmodoLevel = -1;
  // Milliseconds per frame: the ending's rate is 1000 / 34, rounded to 29, and the title's doubled
  // 68 gives 15.
  world.loopInterval = 34;
  world.upper.runEnding = [](World& w) {
    Boolean endingMode = true;
    TitleScreenProc(w, endingMode);
  };
  platform.Handlers().resize = [&world]() {
    // A resize that leaves the maximised state as it was does nothing here.
    const Integer state = world.platform->IsMaximized() ? 2 : 0;
    if (state != world.windowMode) WindowStateProc(world);
  };
  platform.Handlers().close = [&world]() { ShutDownProc(world); };
  platform.ShowWindow();
  NoteStartupStep("window-shown");
  world.skyTone = -1;
  // Needs screenHeight set above: a height of 7200 puts the ground at 4320.
  world.groundY = world.screenHeight / 5 * 3;
  world.bgTop = -10910;
  world.bgLeft = 0;
  for (Boolean& on : world.layerSwitch) on = true;
  world.cameraTarget = -1;
  world.loopInterval = 34;
  world.musicLoadStep = -2;
  world.musicTrack = -1;
  world.musicPolledAlias = -1;
  KeepMusicLoadingCaptionsProc(world);
}

// EndProcess does not return, so everything to be saved or released comes before it.
void ShutDownProc(World& world) {
  WriteGameSettingsProc(world);
  DeleteMusicProc(world);
  FreeSoundBankProc(world);
  CloseAllTracksProc(world);
  world.platform->EndProcess(0);
}
