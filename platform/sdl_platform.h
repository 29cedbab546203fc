// The windowed platform: an SDL2 window whose client area shows the back
// buffer scaled by a whole factor (or as the full-screen style says), real
// time less paused time, keyboard and mouse, SDL_mixer sound and music.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/background_task.h"
#include "platform/frame_rows.h"
#include "platform/glyph_cache.h"
#include "platform/key_bindings.h"
#include "platform/platform.h"
#include "platform/port_settings.h"
#include "platform/window_scaling.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;
class SdlSoundKit;
class SdlMusicDevice;
class SdlGamepad;

class SdlPlatform : public Platform {
 public:
  // Opens the (hidden) window; false from Ok() when no window could be
  // opened, with the reason in Error().
  explicit SdlPlatform(const PortSettings& port = PortSettings{});
  ~SdlPlatform() override;
  bool Ok() const { return window_ != nullptr && renderer_ != nullptr && texture_ != nullptr; }
  const std::string& Error() const { return error_; }

  int32_t TimeMs() override;
  void Sleep(int32_t ms) override;
  void DispatchEvents() override;
  bool GetAsyncKey(int16_t virtualKey) override;
  void SetKeyBindings(KeyBindings bindings) { keys_.SetBindings(std::move(bindings)); }

  void SetCaption(const std::string& utf8) override;
  std::string Caption() const override { return caption_; }
  void ShowWindow() override;
  // Outside full screen the game sees its normal window, whatever the scale.
  double WindowWidthUnits() const override;
  double WindowHeightUnits() const override;
  bool IsMaximized() const override;
  void Maximize() override;
  void Restore() override;
  void ResetWindowSize() override;
  void Present(const Surface& back, const Overlay* overlay, const ZoomCopy& zoom) override;
  int64_t FramesPresented() const override { return framesPresented_; }

  int DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom, uint32_t colour,
                 TextFace face) override;
  int TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                  std::vector<GlyphInk>& out) override;
  std::string SettingsPath() const override { return settingsPath_; }
  TrackStore& Tracks() override { return *tracks_; }
  SoundKit& Sound() override;
  MusicDevice& Music() override;

 private:
  void HandleEvent(const SDL_Event& event);
  void PadKeyDown(int16_t key);
  void PauseChanged();
  PictureLayout CurrentLayout() const;
  void Upload(const Surface& frame, const Overlay* overlay);
  bool PresentStraight(const Surface& frame, const Overlay* overlay, const PictureLayout& layout);
  void PresentLast();
  void TouchWindowSurface();
  void FinishSurfaceTouch() { surfaceTouch_.Wait(); }

  PortSettings port_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;       // the frame, written in place
  SDL_Texture* sharpTexture_ = nullptr;  // the whole-factor enlargement of the sharp filter
  int sharpFactor_ = 0;
  int startFactor_ = 1;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  std::string caption_;
  std::string settingsPath_;
  KeyPoll keys_;
  std::unique_ptr<SdlGamepad> pad_;
  bool maximized_ = false;
  bool softwareRenderer_ = false;  // the renderer draws into the window's own surface
  int64_t framesPresented_ = 0;
  const Surface* lastBack_ = nullptr;
  const Overlay* lastOverlay_ = nullptr;
  ZoomCopy lastZoom_;
  // The window's surface as the frames shown straight left it; after any
  // window event the whole of it is written and shown again.
  const SDL_Surface* straightSurface_ = nullptr;
  bool windowStale_ = true;
  std::vector<RowBand> changedRows_;
  Surface pausedFrame_;
  std::unique_ptr<GlyphCache> glyphs_;
  std::unique_ptr<TrackStore> tracks_;  // before the music device, which resolves tracks through it
  std::unique_ptr<SdlSoundKit> sound_;
  std::unique_ptr<SdlMusicDevice> music_;
  // Faults the window surface's fresh pages in while start-up goes on; done
  // before SDL may next use or replace that surface.
  BackgroundTask surfaceTouch_;
};
