// The headless platform: a virtual millisecond clock that only sleeping
// advances, scripted input events, no window. Used by the driver and tests.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/glyph_cache.h"
#include "platform/key_bindings.h"
#include "platform/platform.h"

// One scripted event: "key", "mouse", "maximize", "restore", "close",
// "focus-lost", "kill" (the process ends at once, as when killed), "click",
// "scroll" or "select".
struct ScriptEvent {
  int64_t ms = 0;
  std::string kind;
  int16_t key = 0;      // virtual key or mouse button; 0 for a key the game has no virtual key for
  int32_t keyCode = 0;  // SDL key code of a key; 0 gives the virtual key's usual key
  bool down = false;
  int16_t shift = 0;    // modifier mask
  std::string control;  // control name of click, scroll and select
  int value = 0;        // scroll value or selected index
};

// Parses a script; on a bad line returns false with a message naming it.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(int64_t clockStartMs, std::string settingsPath, std::string tempFolder);
  ~HeadlessPlatform() override;

  void SetScript(std::vector<ScriptEvent> events);
  // When the clock reaches untilMs the window is closed at the next dispatch point.
  void SetUntil(int64_t untilMs) { untilMs_ = untilMs; }
  // Called at every dispatch point with the clock, before events are delivered.
  std::function<void(int64_t nowMs)> onDispatch;
  // Called after every presented frame.
  std::function<void(int64_t frame, int64_t nowMs)> onPresent;
  // Panel control events, delivered to the game when it registers a handler.
  std::function<void(const ScriptEvent&)> onControl;
  // Receives "<what> <detail>" lines of interest (sounds, music commands).
  void SetLog(std::function<void(int64_t, std::string_view, std::string_view)> log);
  void Log(std::string_view what, std::string_view detail);

  int64_t NowMs() const { return clock_; }
  // Every text drawn, in order, when a test asks for it.
  std::vector<std::string>* textLog = nullptr;
  // The last frame shown, with its overlay laid over it here when it had one.
  const Surface* LastPresented();
  // The last frame as handed in, without its overlay.
  const Surface* LastFrame() const { return lastBack_; }

  // The game's clock leaves paused time out; NowMs() does not.
  int32_t TimeMs() override { return static_cast<int32_t>(Pause().GameTime(clock_)); }
  void Sleep(int32_t ms) override;
  void DispatchEvents() override;
  bool GetAsyncKey(int16_t virtualKey) override;
  void SetKeyBindings(KeyBindings bindings) { keys_.SetBindings(std::move(bindings)); }

  void SetCaption(const std::string& utf8) override { caption_ = utf8; }
  std::string Caption() const override { return caption_; }
  void ShowWindow() override { shown_ = true; }
  double WindowWidthUnits() const override { return widthPx_ * 15.0; }
  double WindowHeightUnits() const override { return heightPx_ * 15.0; }
  bool IsMaximized() const override { return maximized_; }
  void Maximize() override;
  void Restore() override;
  void ResetWindowSize() override;
  void Present(const Surface& back, const Overlay* overlay, const ZoomCopy& zoom) override;
  int64_t FramesPresented() const override { return framesPresented_; }
  const ZoomCopy& LastZoom() const { return lastZoom_; }

  int DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom, uint32_t colour,
                 TextFace face) override;
  int TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                  std::vector<GlyphInk>& out) override;
  void NoteText(std::string_view utf8) override;
  std::string SettingsPath() const override { return settingsPath_; }
  TrackStore& Tracks() override { return *tracks_; }
  SoundKit& Sound() override { return *sound_; }
  MusicDevice& Music() override { return *music_; }
  void SetAudio(std::unique_ptr<SoundKit> sound, std::unique_ptr<MusicDevice> music);

  // The size a maximised window gets, in pixels.
  static constexpr int kDesktopWidth = 1920;
  static constexpr int kDesktopHeight = 1080;

 private:
  void DeliverDueEvents();
  void PauseChanged();

  int64_t clock_;
  int64_t untilMs_ = -1;
  bool closing_ = false;
  std::string settingsPath_;
  std::unique_ptr<TrackStore> tracks_;
  std::string caption_;
  bool shown_ = false;
  bool maximized_ = false;
  bool resizePending_ = false;
  int widthPx_ = kBackBufferWidth;
  int heightPx_ = kBackBufferHeight;
  std::vector<ScriptEvent> script_;
  size_t next_ = 0;
  std::array<bool, 256> down_{};
  std::vector<int32_t> heldKeyCodes_;
  KeyPoll keys_;
  int64_t framesPresented_ = 0;
  const Surface* lastBack_ = nullptr;
  const Overlay* lastOverlay_ = nullptr;
  const Surface* beforePause_ = nullptr;
  const Overlay* overlayBeforePause_ = nullptr;
  Surface composed_;            // the last frame with its overlay, when asked for
  int64_t composedFrame_ = -1;  // the frame composed_ shows
  Surface pausedFrame_;
  ZoomCopy lastZoom_;
  std::unique_ptr<GlyphCache> glyphs_;
  std::unique_ptr<SoundKit> sound_;
  std::unique_ptr<MusicDevice> music_;
  std::function<void(int64_t, std::string_view, std::string_view)> log_;
};
