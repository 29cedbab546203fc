// The platform interface: everything the game reaches outside itself (time,
// window, input, text glyphs, settings file, music files, sound and music). The SDL
// build and the headless build each implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/screen.h"
#include "platform/audio_device.h"
#include "platform/pause_gate.h"
#include "platform/track_store.h"

// The two faces of the game's text: the play picture's large outlined texts,
// and the small captions of the window's controls.
enum class TextFace { kPlay, kControl };

// Modifier mask of key-down events.
constexpr int16_t kShiftMask = 1;
constexpr int16_t kCtrlMask = 2;
constexpr int16_t kAltMask = 4;

// Handlers the game registers for window events; they run only inside
// DispatchEvents.
struct EventHandlers {
  std::function<void(int16_t keyCode, int16_t shift)> keyDown;
  std::function<void(int16_t button, int16_t shift, float xUnits, float yUnits)> mouseDown;
  std::function<void()> resize;
  std::function<void()> close;
};

// Thrown to end the process from inside an event handler; the executable's
// main catches it and exits with the code.
struct ProcessEnd {
  int exitCode = 0;
};

// Where the zoomed copy of the back buffer goes, in units of the window.
struct ZoomCopy {
  bool visible = false;
  double left = 0;
  double width = 0;  // may be negative: a mirrored copy
  double height = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Time: a millisecond timer, sleep and event dispatch.
  virtual int32_t TimeMs() = 0;
  virtual void Sleep(int32_t ms) = 0;
  virtual void DispatchEvents() = 0;
  EventHandlers& Handlers() { return handlers_; }
  // Pausing play; the dispatch holds while it is paused.
  PauseGate& Pause() { return pause_; }

  // Polled keys (Windows virtual-key numbers): true when the key is down now
  // or was pressed since the last query of that key.
  virtual bool GetAsyncKey(int16_t virtualKey) = 0;

  // Window.
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual std::string Caption() const = 0;
  virtual void ShowWindow() = 0;
  // Outer size in units.
  virtual double WindowWidthUnits() const = 0;
  virtual double WindowHeightUnits() const = 0;
  virtual bool IsMaximized() const = 0;
  virtual void Maximize() = 0;
  virtual void Restore() = 0;
  virtual void ResetWindowSize() = 0;  // back to the normal size at its place
  // Shows the back buffer with the overlay (if any) over it; with
  // zoom.visible also the scaled copy over that. The platform keeps both and
  // shows them again when the window needs it.
  virtual void Present(const Surface& back, const Overlay* overlay, const ZoomCopy& zoom) = 0;
  virtual int64_t FramesPresented() const = 0;

  // Text: draws UTF-8 text with its glyphs' left edge at left, top at top,
  // clipped to the rectangle, in colour, on a transparent background.
  // Returns the pen position after the last glyph drawn.
  virtual int DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                         uint32_t colour, TextFace face = TextFace::kPlay) = 0;
  // The pixels DrawGlyphs would blend into the target in the play face, in
  // order, without drawing; returns the pen position after the last glyph.
  virtual int TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                          std::vector<GlyphInk>& out) = 0;
  // Told of every pass of an outlined text drawn, composed or from a cache.
  virtual void NoteText(std::string_view) {}

  // Settings file.
  virtual std::string SettingsPath() const = 0;

  // The music tracks' files.
  virtual TrackStore& Tracks() = 0;

  // Sound and music.
  virtual SoundKit& Sound() = 0;
  virtual MusicDevice& Music() = 0;

  // Ends the process after the game's shut-down ran; does not return.
  [[noreturn]] void EndProcess(int exitCode = 0) { throw ProcessEnd{exitCode}; }

 private:
  EventHandlers handlers_;
  PauseGate pause_;
};
