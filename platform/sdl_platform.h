// The windowed platform: an SDL2 window whose client area shows the back
// buffer, real time, keyboard and mouse, SDL_mixer sound and music.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/glyph_cache.h"
#include "platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlPlatform : public Platform {
 public:
  // Opens the (hidden) window; false from Ok() when SDL could not start.
  SdlPlatform();
  ~SdlPlatform() override;
  bool Ok() const { return window_ != nullptr; }

  int32_t TimeMs() override;
  void Sleep(int32_t ms) override;
  void DispatchEvents() override;
  bool GetAsyncKey(int16_t virtualKey) override;

  void SetCaption(const std::string& utf8) override;
  std::string Caption() const override { return caption_; }
  void ShowWindow() override;
  double WindowWidthUnits() const override;
  double WindowHeightUnits() const override;
  bool IsMaximized() const override;
  void Maximize() override;
  void Restore() override;
  void ResetWindowSize() override;
  void Present(const Surface& back, const ZoomCopy& zoom) override;
  int64_t FramesPresented() const override { return framesPresented_; }

  void DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                  uint32_t colour) override;
  void TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                   std::vector<GlyphInk>& out) override;
  std::string SettingsPath() const override { return settingsPath_; }
  std::string TempFolder() const override;
  SoundKit& Sound() override { return *sound_; }
  MusicDevice& Music() override { return *music_; }

 private:
  void PresentLast();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::string caption_;
  std::string settingsPath_;
  std::array<bool, 256> latch_{};
  bool maximized_ = false;
  int64_t framesPresented_ = 0;
  const Surface* lastBack_ = nullptr;
  ZoomCopy lastZoom_;
  std::unique_ptr<GlyphCache> glyphs_;
  std::unique_ptr<SoundKit> sound_;
  std::unique_ptr<MusicDevice> music_;
};
