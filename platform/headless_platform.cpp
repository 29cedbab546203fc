// The headless platform on a virtual clock.
#include "platform/headless_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/profile_strings.h"
#include "platform/recording_audio.h"
#include "platform/sdl_key_map.h"
#include "platform/track_folder.h"

namespace {

// Any key SDL has a name for; keys without a virtual key reach only the
// play-key bindings.
bool ParseKeyName(const std::string& name, int16_t& key, int32_t& keyCode) {
  // The name must match one of SDL's key names, without regard to case. On an unknown name keyCode
  // is left as SDLK_UNKNOWN and key is not touched.
  keyCode = SDL_GetKeyFromName(name.c_str());
  if (keyCode == SDLK_UNKNOWN) return false;
  key = VirtualKeyFromSdl(keyCode);
  return true;
}

// A control name "Name(index)" holds an index of at most five digits, within
// the 16-bit range of control array indexes; names without one pass.
bool ControlIndexFits(const std::string& control) {
  const size_t open = control.find('(');
  if (open == std::string::npos) return true;
  if (control.back() != ')') return false;
  // For "Name(12)" the bracket is at 4 and the size is 8, so this takes 8 - 4 - 2 = 2 characters
  // from position 5: "12". A second pair of brackets would leave non-digits in here and fail
  // below.
  const std::string digits = control.substr(open + 1, control.size() - open - 2);
  // The limit of five digits also keeps std::stoi from overflowing, as 99999 still fits an int;
  // the range check after it then refuses 32768 and up.
  if (digits.empty() || digits.size() > 5) return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  return std::stoi(digits) <= 32767;
}

}  // namespace

// Reads one event per line as "MS KIND ARGS", adds it to events and sorts the whole vector by time
// at the end. A bad line stops the parse at once: error is set, and the events of the lines before
// it stay in the vector, unsorted.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Everything from the first '#' on is dropped, so no field, a control name included, can hold
    // that character.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string msText;
    // Blank and comment-only lines are skipped but have already been counted, so messages carry
    // the true line number.
    if (!(fields >> msText)) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    ScriptEvent e;
    try {
      size_t used = 0;
      // std::stoll stops at the first character that is no digit, so "12x" gives 12 with used at 2
      // and is refused by the size check. Text without a number, or a number out of range, throws
      // and ends in the catch.
      e.ms = std::stoll(msText, &used);
      if (used != msText.size() || e.ms < 0) return fail("bad time '" + msText + "'");
    } catch (...) {
      return fail("bad time '" + msText + "'");
    }
    if (!(fields >> e.kind)) return fail("missing event");
    if (e.kind == "key") {
      std::string name, dir;
      if (!(fields >> name >> dir)) return fail("key needs NAME and down|up");
      if (!ParseKeyName(name, e.key, e.keyCode)) return fail("unknown key '" + name + "'");
      if (dir != "down" && dir != "up") return fail("key direction must be down or up");
      e.down = dir == "down";
      std::string mod;
      // Modifiers may come in any order and number; each sets its own bit, so a repeated one
      // changes nothing.
      while (fields >> mod) {
        if (mod == "shift")
          e.shift |= kShiftMask;
        else if (mod == "ctrl")
          e.shift |= kCtrlMask;
        else if (mod == "alt")
          e.shift |= kAltMask;
        else
          return fail("unknown modifier '" + mod + "'");
      }
    } else if (e.kind == "mouse") {
      std::string button, dir;
      if (!(fields >> button >> dir)) return fail("mouse needs left|right and down|up");
      if (button != "left" && button != "right") return fail("mouse button must be left or right");
      if (dir != "down" && dir != "up") return fail("mouse direction must be down or up");
      // Mouse buttons share the key field, and with it the down_ table, with the virtual keys.
      e.key = button == "left" ? 1 : 2;
      e.down = dir == "down";
    } else if (e.kind == "maximize" || e.kind == "restore" || e.kind == "close" || e.kind == "focus-lost" ||
               e.kind == "kill") {
    } else if (e.kind == "click") {
      if (!(fields >> e.control)) return fail("click needs a control");
      if (!ControlIndexFits(e.control)) return fail("bad control index in '" + e.control + "'");
    } else if (e.kind == "scroll" || e.kind == "select") {
      // Fields are split at blanks, so a control name cannot contain one. The value must start
      // with a number or the line fails.
      if (!(fields >> e.control >> e.value)) return fail(e.kind + " needs a control and a value");
      if (!ControlIndexFits(e.control)) return fail("bad control index in '" + e.control + "'");
    } else {
      return fail("unknown event '" + e.kind + "'");
    }
    events.push_back(e);
  }
  // A stable sort keeps events with equal times in script order, so a key's down and up both at
  // 500 stay a press followed by a release.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
  return true;
}

HeadlessPlatform::HeadlessPlatform(int64_t clockStartMs, std::string settingsPath, std::string tempFolder)
    : clock_(clockStartMs), settingsPath_(std::move(settingsPath)), tracks_(std::make_unique<TrackFolder>(tempFolder)) {
  glyphs_ = std::make_unique<GlyphCache>();
  // The sink goes through Log, which looks up log_ at each call. The devices built here can
  // therefore log to a function that SetLog installs later.
  auto log = [this](std::string_view what, std::string_view detail) { Log(what, detail); };
  sound_ = std::make_unique<RecordingSoundKit>(log);
  // The log shows the tracks as the game names them; their lengths come from the files.
  music_ = std::make_unique<RecordingMusicDevice>(
      log, [this]() { return clock_; },
      [this](const std::string& path) { return MpegFileDurationMs(tracks_->Resolve(path)); });
}

// A settings write left in the background lands before the platform goes.
HeadlessPlatform::~HeadlessPlatform() { FinishProfileWrites(); }

// Starts again from the first event. Events must be in time order, as ParseScript leaves them:
// delivery stops at the first one that is not yet due and would hold back earlier ones behind it.
void HeadlessPlatform::SetScript(std::vector<ScriptEvent> events) {
  script_ = std::move(events);
  next_ = 0;
}

void HeadlessPlatform::SetAudio(std::unique_ptr<SoundKit> sound, std::unique_ptr<MusicDevice> music) {
  sound_ = std::move(sound);
  music_ = std::move(music);
}

void HeadlessPlatform::SetLog(std::function<void(int64_t, std::string_view, std::string_view)> log) {
  log_ = std::move(log);
}

void HeadlessPlatform::Log(std::string_view what, std::string_view detail) {
  if (log_) log_(clock_, what, detail);
}

void HeadlessPlatform::Sleep(int32_t ms) {
  if (ms > 0) clock_ += ms;
}

// Delivers what is due, then stays here as long as the game is paused. When the script has run out
// and no end time is set, the end time becomes the current clock, so the next delivery closes the
// window instead of looping for ever.
void HeadlessPlatform::DispatchEvents() {
  DeliverDueEvents();
  // Paused: the game waits here while the clock runs on in steps of 10 ms.
  while (Pause().Paused()) {
    // A pause that no scripted event can end closes the window.
    if (untilMs_ < 0 && next_ >= script_.size() && !closing_) untilMs_ = clock_;
    // Nothing else sleeps during a pause, so the clock must be moved here for later events to fall
    // due. With a pause at 500, an event at 505 is delivered at 510.
    clock_ += 10;
    DeliverDueEvents();
  }
}

// Swaps the frame that readers see. It must run after the pause state has flipped, and once per
// flip: a second call while paused would save the paused picture as the frame to return to.
void HeadlessPlatform::PauseChanged() {
  const bool paused = Pause().Paused();
  Log("pause", paused ? "on" : "off");
  if (paused) {
    beforePause_ = lastBack_;
    overlayBeforePause_ = lastOverlay_;
    // Before the first presented frame there is nothing to compose a paused picture from.
    if (lastBack_ != nullptr) {
      ComposePausedFrame(*this, *lastBack_, lastOverlay_, pausedFrame_);
      lastBack_ = &pausedFrame_;
      // The overlay was handed to the composing call above, so it must not be laid over the result
      // again.
      lastOverlay_ = nullptr;
    }
  } else {
    lastBack_ = beforePause_;
    lastOverlay_ = overlayBeforePause_;
  }
  // A pause does not raise framesPresented_, so without this LastPresented would take its cached
  // picture from before the switch as current.
  composedFrame_ = -1;
}

// Runs every event whose time has come, then any resize still pending, then the check of the end
// time. DispatchEvents calls it once per dispatch and again for each step of a pause.
void HeadlessPlatform::DeliverDueEvents() {
  if (onDispatch) onDispatch(clock_);
  while (next_ < script_.size() && script_[next_].ms <= clock_) {
    // The event is copied and next_ moved on before any handler runs, so a handler that dispatches
    // again continues with the following event and does not repeat this one.
    const ScriptEvent e = script_[next_++];
    // The state before the event: it decides whether input reaches the game, and comparing it
    // afterwards shows whether the event changed the pause.
    const bool paused = Pause().Paused();
    if (e.kind == "key") {
      const int32_t code = e.keyCode != 0 ? e.keyCode : SdlKeyFromVirtualKey(e.key);
      if (e.key != 0) down_[static_cast<size_t>(e.key) & 0xFF] = e.down;
      // Removing the code first keeps it in the list at most once, so a single release clears it
      // even after repeated downs.
      std::erase(heldKeyCodes_, code);
      if (e.down && code != 0) heldKeyCodes_.push_back(code);
      // A key taken by the pause is neither latched nor passed to the key handler. What is held is
      // recorded above in either case, so a release during a pause is not lost.
      if (e.down && Pause().TakePauseKey(e.key, clock_)) {
        if (Pause().Paused() != paused) PauseChanged();
      } else if (e.down && !paused) {
        // The latch is set even for a key without a virtual key, since a play-key binding may name
        // it; the handler is called only with a real virtual key.
        keys_.Press(code, e.key);
        if (e.key != 0 && Handlers().keyDown) Handlers().keyDown(e.key, e.shift);
      }
    } else if (e.kind == "mouse") {
      down_[static_cast<size_t>(e.key) & 0xFF] = e.down;
      if (e.down && !paused) {
        // Key code 0 keeps mouse buttons out of the play-key bindings.
        keys_.Press(0, e.key);
        if (Handlers().mouseDown) Handlers().mouseDown(e.key, e.shift, 0.0f, 0.0f);
      }
    } else if (e.kind == "focus-lost") {
      Pause().FocusLost(clock_);
      if (Pause().Paused() != paused) PauseChanged();
    } else if (paused && e.kind != "close" && e.kind != "kill") {
      // Window and panel events do not reach a paused game.
    } else if (e.kind == "maximize") {
      Maximize();
    } else if (e.kind == "restore") {
      Restore();
    } else if (e.kind == "close") {
      if (Handlers().close) Handlers().close();
    } else if (e.kind == "kill") {
      // As a killed process: gone at once, nothing written.
      std::_Exit(9);
    } else if (onControl) {
      onControl(e);
    }
    // Maximize and Restore only set the flag; the handler runs here, before the next event.
    // Clearing the flag first lets a handler that changes the size again ask for another resize.
    if (resizePending_) {
      resizePending_ = false;
      if (Handlers().resize) Handlers().resize();
    }
  }
  // Catches a size change the game made itself since the last dispatch, when no event was due.
  if (resizePending_) {
    resizePending_ = false;
    if (Handlers().resize) Handlers().resize();
  }
  // closing_ is set before the handler runs, so a handler that dispatches again does not close a
  // second time. A negative untilMs_ means no end time.
  if (untilMs_ >= 0 && clock_ >= untilMs_ && !closing_) {
    closing_ = true;
    if (Handlers().close) Handlers().close();
    EndProcess(0);
  }
}

// Passes both views of the keyboard to the poll: held SDL key codes for the bound play keys, and
// the down_ table for the other virtual keys. Asking also uses up a latched press.
bool HeadlessPlatform::GetAsyncKey(int16_t virtualKey) {
  const auto held = [this](int32_t code) {
    return std::find(heldKeyCodes_.begin(), heldKeyCodes_.end(), code) != heldKeyCodes_.end();
  };
  return keys_.Query(virtualKey, held, down_[static_cast<size_t>(virtualKey) & 0xFF]);
}

void HeadlessPlatform::Maximize() {
  if (maximized_) return;
  maximized_ = true;
  widthPx_ = kDesktopWidth;
  heightPx_ = kDesktopHeight;
  resizePending_ = true;
}

void HeadlessPlatform::Restore() {
  if (!maximized_) return;
  maximized_ = false;
  widthPx_ = kBackBufferWidth;
  heightPx_ = kBackBufferHeight;
  resizePending_ = true;
}

void HeadlessPlatform::ResetWindowSize() {
  widthPx_ = kBackBufferWidth;
  heightPx_ = kBackBufferHeight;
}

// Keeps pointers, not copies, so back and overlay must outlive their use by LastPresented,
// LastFrame and a pause.
void HeadlessPlatform::Present(const Surface& back, const Overlay* overlay, const ZoomCopy& zoom) {
  lastBack_ = &back;
  lastOverlay_ = overlay;
  composedFrame_ = -1;
  lastZoom_ = zoom;
  ++framesPresented_;
  if (onPresent) onPresent(framesPresented_, clock_);
}

const Surface* HeadlessPlatform::LastPresented() {
  if (lastBack_ == nullptr || lastOverlay_ == nullptr) return lastBack_;
  // Without a window nothing needs the two as one picture but a reader of it.
  if (composedFrame_ != framesPresented_) {
    // Works on a copy, so the surface the game handed in stays without its overlay. The frame
    // number stored below lets further calls for the same frame reuse the picture.
    composed_ = *lastBack_;
    LayOverlay(*lastOverlay_, composed_);
    composedFrame_ = framesPresented_;
  }
  return &composed_;
}

int HeadlessPlatform::TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right,
                                  int bottom, std::vector<GlyphInk>& out) {
  return glyphs_->Trace(target, utf8, left, top, right, bottom, TextFace::kPlay, out);
}

void HeadlessPlatform::NoteText(std::string_view utf8) {
  if (textLog != nullptr) textLog->emplace_back(utf8);
}

int HeadlessPlatform::DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                                 uint32_t colour, TextFace face) {
  // The whole text is logged before clipping, so a text that falls outside the clip is logged too.
  if (textLog != nullptr) textLog->emplace_back(utf8);
  return glyphs_->Draw(target, utf8, left, top, right, bottom, colour, face);
}
