// The windowed platform over SDL2.
#include "platform/sdl_platform.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/host_paths.h"
#include "platform/profile_strings.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_key_map.h"
#include "platform/sdl_music_device.h"
#include "platform/sdl_sound_kit.h"
#include "platform/startup_trace.h"
#include "platform/track_folder.h"
#include "platform/window_icon.h"

namespace {

SDL_Scancode ScancodeForVirtualKey(int16_t key) {
  if (key >= vk::kA && key <= vk::kA + 25) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - vk::kA));
  if (key >= vk::k0 + 1 && key <= vk::k0 + 9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - vk::k0 - 1));
  switch (key) {
    case vk::k0:
      return SDL_SCANCODE_0;
    case vk::kLeft:
      return SDL_SCANCODE_LEFT;
    case vk::kRight:
      return SDL_SCANCODE_RIGHT;
    case vk::kUp:
      return SDL_SCANCODE_UP;
    case vk::kDown:
      return SDL_SCANCODE_DOWN;
    case vk::kSpace:
      return SDL_SCANCODE_SPACE;
    case vk::kReturn:
      return SDL_SCANCODE_RETURN;
    case vk::kEscape:
      return SDL_SCANCODE_ESCAPE;
    case vk::kTab:
      return SDL_SCANCODE_TAB;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

// SDL's stand-in video drivers show nothing; they are used only when asked for.
bool ShowsNothing(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Mixer volume 0..128 from a percentage.
int MixerVolume(int percent) { return (percent * 128 + 50) / 100; }

}  // namespace

SdlPlatform::SdlPlatform(const PortSettings& port)
    : port_(port), tracks_(std::make_unique<TrackFolder>(TempFolderFromEnvironment())) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Alt+Tab away from full screen leaves the window where it is.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  Pause().pauseOnFocusLoss = port.pauseOnFocusLoss;
  // The game takes no text, only keys: Xlib's input method need not parse the
  // locale's compose table (thousands of lines, most of SDL's start on X11).
  // One named in XCOMPOSEFILE is still read.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  NoteStartupStep("sdl-init");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((asked == nullptr || *asked == '\0') && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error_ = "no display (set DISPLAY or WAYLAND_DISPLAY)";
    return;
  }
  SDL_Rect usable{0, 0, kBackBufferWidth, kBackBufferHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kBackBufferWidth, kBackBufferHeight};
  startFactor_ = StartWindowFactor(port.scale, usable.w, usable.h);
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBackBufferWidth * startFactor_,
                             kBackBufferHeight * startFactor_,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, kBackBufferWidth, kBackBufferHeight);
  NoteStartupStep("window");
  ApplyWindowIcon(window_);
  NoteStartupStep("icon");
  // SDL's own software renderer draws into the window's surface: the picture
  // is small and scaled by plain copies, and a GL context would load and JIT a
  // driver (tens of megabytes, a tenth of a second under a software GL) for
  // nothing. SDL_RENDER_DRIVER still picks another renderer when set.
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  const bool own = driver != nullptr && *driver != '\0';
  // The window's surface itself is plain X11 memory, not a GL texture.
  if (!own) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, own ? 0 : SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr && own) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  SDL_RendererInfo info;
  softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kBackBufferWidth,
                               kBackBufferHeight);
  if (texture_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  NoteStartupStep("renderer");
  glyphs_ = std::make_unique<GlyphCache>();
  NoteStartupStep("fonts");
  settingsPath_ = DefaultSettingsPath();
  pad_ = std::make_unique<SdlGamepad>(
      keys_, [this](int16_t key) { PadKeyDown(key); }, GamepadMappingFile(settingsPath_));
  NoteStartupStep("gamepad");
  sound_ = std::make_unique<SdlSoundKit>();
  sound_->SetVolume(MixerVolume(port.soundVolume));
  music_ = std::make_unique<SdlMusicDevice>(tracks_.get());
  music_->SetVolume(MixerVolume(port.musicVolume));
  NoteStartupStep("audio");
}

SdlPlatform::~SdlPlatform() {
  FinishSurfaceTouch();
  FinishProfileWrites();  // a settings write left in the background lands first
  pad_.reset();
  music_.reset();
  sound_.reset();
  glyphs_.reset();
  if (sharpTexture_ != nullptr) SDL_DestroyTexture(sharpTexture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

SoundKit& SdlPlatform::Sound() { return *sound_; }
MusicDevice& SdlPlatform::Music() { return *music_; }

int32_t SdlPlatform::TimeMs() { return static_cast<int32_t>(Pause().GameTime(SDL_GetTicks64())); }

void SdlPlatform::Sleep(int32_t ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void SdlPlatform::DispatchEvents() {
  FinishSurfaceTouch();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  // While paused the game waits here: nothing of it runs, its clock stands.
  while (Pause().Paused()) {
    if (SDL_WaitEventTimeout(&event, 250) != 0) HandleEvent(event);
  }
  if (pad_ != nullptr) pad_->Update(SDL_GetTicks());
}

// A pad's key-downs reach the game as the keyboard's do. While paused they do
// not; Start (and the south button, which also acts as Space) resumes then.
void SdlPlatform::PadKeyDown(int16_t key) {
  if (Pause().Paused()) {
    if (key == vk::kSpace && Pause().TakePauseKey(vk::kPause, SDL_GetTicks64())) PauseChanged();
    return;
  }
  if (Handlers().keyDown) Handlers().keyDown(key, 0);
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  const bool paused = Pause().Paused();
  if (pad_ != nullptr && pad_->HandleEvent(event, SDL_GetTicks())) return;
  switch (event.type) {
    case SDL_QUIT:
      if (Handlers().close) Handlers().close();
      break;
    case SDL_KEYDOWN: {
      const int16_t key = VirtualKeyFromSdl(event.key.keysym.sym);
      if (key > 0 && Pause().TakePauseKey(key, SDL_GetTicks64(), event.key.repeat != 0)) {
        if (Pause().Paused() != paused) PauseChanged();
        break;
      }
      if (paused) break;
      keys_.Press(event.key.keysym.sym, key);
      if (key <= 0) break;
      if (Handlers().keyDown) Handlers().keyDown(key, ModifierMaskFromSdl(event.key.keysym.mod));
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (paused) break;
      const int16_t button = event.button.button == SDL_BUTTON_LEFT    ? 1
                             : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                       : 4;
      if (button <= 2) keys_.Press(0, button);
      if (Handlers().mouseDown) {
        // Window points to drawable pixels, then through the picture's place.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &dw, &dh);
        double xUnits = 0, yUnits = 0;
        DrawableToUnits(CurrentLayout(), event.button.x * static_cast<double>(dw) / ww,
                        event.button.y * static_cast<double>(dh) / wh, xUnits, yUnits);
        Handlers().mouseDown(button, ModifierMaskFromSdl(SDL_GetModState()), static_cast<float>(xUnits),
                             static_cast<float>(yUnits));
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // Whatever the window went through, it is shown whole again.
      windowStale_ = true;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          if (!paused && Handlers().resize) Handlers().resize();
          PresentLast();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          PresentLast();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Pause().FocusLost(SDL_GetTicks64());
          if (Pause().Paused() != paused) PauseChanged();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          if (Handlers().close) Handlers().close();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::PauseChanged() {
  const bool paused = Pause().Paused();
  // What a pad pressed meanwhile does not act once play goes on.
  if (!paused) keys_.DropPresses();
  PauseMixerOutput(paused);
  music_->SetPaused(paused);
  if (paused && lastBack_ != nullptr) ComposePausedFrame(*this, *lastBack_, lastOverlay_, pausedFrame_);
  PresentLast();
}

bool SdlPlatform::GetAsyncKey(int16_t virtualKey) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  const auto scancodeDown = [&](SDL_Scancode code) {
    return code != SDL_SCANCODE_UNKNOWN && code < count && state[code] != 0;
  };
  bool down = false;
  if (virtualKey == vk::kLButton || virtualKey == vk::kRButton) {
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    down = (buttons & SDL_BUTTON(virtualKey == vk::kLButton ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT)) != 0;
  } else {
    down = scancodeDown(ScancodeForVirtualKey(virtualKey));
  }
  return keys_.Query(
      virtualKey, [&](int32_t key) { return scancodeDown(SDL_GetScancodeFromKey(key)); }, down);
}

void SdlPlatform::SetCaption(const std::string& utf8) {
  caption_ = utf8;
  if (window_ != nullptr) SDL_SetWindowTitle(window_, utf8.c_str());
}

void SdlPlatform::ShowWindow() {
  windowStale_ = true;
  if (window_ != nullptr) SDL_ShowWindow(window_);
}

double SdlPlatform::WindowWidthUnits() const {
  int w = kBackBufferWidth, h = kBackBufferHeight;
  if (window_ != nullptr && maximized_) SDL_GetWindowSize(window_, &w, &h);
  return w * 15.0;
}

double SdlPlatform::WindowHeightUnits() const {
  int w = kBackBufferWidth, h = kBackBufferHeight;
  if (window_ != nullptr && maximized_) SDL_GetWindowSize(window_, &w, &h);
  return h * 15.0;
}

bool SdlPlatform::IsMaximized() const { return maximized_; }

namespace {

// Waits up to half a second for the window to reach a size, so that the game
// reads the new size right after asking for it, as it expects.
bool WaitForWindowSize(SDL_Window* window, int width, int height) {
  for (int waited = 0; waited <= 500; waited += 10) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w == width && h == height) return true;
    SDL_Delay(10);
  }
  return false;
}

}  // namespace

void SdlPlatform::Maximize() {
  if (window_ == nullptr || maximized_) return;
  FinishSurfaceTouch();
  SDL_Rect desktop{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) != 0) return;
  // The window comes back to this place and size.
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  // A borderless full-screen window on the current desktop serves as
  // maximised; without a window manager to honour that, the window is made
  // borderless and desktop-sized by hand.
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ||
      !WaitForWindowSize(window_, desktop.w, desktop.h)) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, desktop.x, desktop.y);
    SDL_SetWindowSize(window_, desktop.w, desktop.h);
    WaitForWindowSize(window_, desktop.w, desktop.h);
  }
  maximized_ = true;
}

void SdlPlatform::Restore() {
  if (window_ == nullptr || !maximized_) return;
  FinishSurfaceTouch();
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, windowedW_, windowedH_);
  SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  WaitForWindowSize(window_, windowedW_, windowedH_);
  maximized_ = false;
}

void SdlPlatform::ResetWindowSize() {
  FinishSurfaceTouch();
  if (window_ != nullptr && !maximized_) {
    SDL_SetWindowSize(window_, kBackBufferWidth * startFactor_, kBackBufferHeight * startFactor_);
    if (framesPresented_ == 0) TouchWindowSurface();
  }
}

// The first frame shown would otherwise fault in every page of the new window
// surface (a few megabytes of shared memory, some milliseconds): a thread
// writes it black meanwhile, as the frame's clear would.
void SdlPlatform::TouchWindowSurface() {
  if (!softwareRenderer_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->pixels == nullptr) return;
  surfaceTouch_ = BackgroundTask([pixels = surface->pixels, bytes = static_cast<size_t>(surface->pitch) * surface->h] {
    // The kernel fills the page tables in one call where it can; page by
    // page otherwise.
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(pixels), end = begin + bytes;
    const uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
    if (last <= first || ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) != 0) {
      std::memset(pixels, 0, bytes);
    }
  });
}

void SdlPlatform::Present(const Surface& back, const Overlay* overlay, const ZoomCopy& zoom) {
  lastBack_ = &back;
  lastOverlay_ = overlay;
  lastZoom_ = zoom;
  ++framesPresented_;
  if (framesPresented_ == 1) NoteStartupStep("title-drawn");
  PresentLast();
  if (framesPresented_ == 1) NoteStartupStep("first-frame");
}

PictureLayout SdlPlatform::CurrentLayout() const {
  int ww = kBackBufferWidth, wh = kBackBufferHeight, dw = kBackBufferWidth, dh = kBackBufferHeight;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  if (!maximized_) return WindowLayout(dw, dh, port_.filter);
  if (port_.fullscreenStyle == FullscreenStyle::Original && !lastZoom_.visible) {
    // The zoomed copy hidden: the frame pixel for pixel at the top left.
    PictureLayout layout;
    layout.rect = PixelRect{0, 0, kBackBufferWidth * dw / ww, kBackBufferHeight * dh / wh};
    return layout;
  }
  return FullscreenLayout(port_.fullscreenStyle, port_.filter, lastZoom_, ww, wh, dw, dh);
}

void SdlPlatform::Upload(const Surface& frame, const Overlay* overlay) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  WriteFrameRows(frame, overlay, static_cast<uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(texture_);
}

// A frame shown pixel for pixel over the whole window goes straight into the
// window's surface, which the software renderer would only copy it into.
// Only the rows that changed since the last such frame are written and shown.
bool SdlPlatform::PresentStraight(const Surface& frame, const Overlay* overlay, const PictureLayout& layout) {
  if (!softwareRenderer_ || layout.smooth || layout.mirrored) return false;
  if (layout.rect != PixelRect{0, 0, kBackBufferWidth, kBackBufferHeight}) return false;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww != kBackBufferWidth || wh != kBackBufferHeight) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->w != kBackBufferWidth || surface->h != kBackBufferHeight ||
      surface->format->format != SDL_PIXELFORMAT_RGB888) {
    return false;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  constexpr size_t kMostBands = 8;
  const bool whole = windowStale_ || surface != straightSurface_;
  if (whole) {
    WriteFrameRows(frame, overlay, pixels, surface->pitch);
  } else {
    WriteChangedRows(frame, overlay, pixels, surface->pitch, kMostBands, changedRows_);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    if (SDL_UpdateWindowSurface(window_) != 0) return false;
    windowStale_ = false;
    straightSurface_ = surface;
    return true;
  }
  if (changedRows_.empty()) return true;
  SDL_Rect rects[kMostBands];
  for (size_t i = 0; i < changedRows_.size(); ++i) {
    rects[i] = SDL_Rect{0, changedRows_[i].top, kBackBufferWidth, changedRows_[i].bottom - changedRows_[i].top};
  }
  if (SDL_UpdateWindowSurfaceRects(window_, rects, static_cast<int>(changedRows_.size())) == 0) return true;
  windowStale_ = true;
  return false;
}

void SdlPlatform::PresentLast() {
  FinishSurfaceTouch();
  if (!Ok() || lastBack_ == nullptr) return;
  const bool paused = Pause().Paused() && !pausedFrame_.pixels.empty();
  const Surface& frame = paused ? pausedFrame_ : *lastBack_;
  const Overlay* overlay = paused ? nullptr : lastOverlay_;
  if (frame.width != kBackBufferWidth || frame.height != kBackBufferHeight) return;
  const PictureLayout layout = CurrentLayout();
  if (PresentStraight(frame, overlay, layout)) return;
  // The renderer draws the window's surface over.
  straightSurface_ = nullptr;
  Upload(frame, overlay);
  SDL_Texture* source = texture_;
  if (layout.smooth) {
    // Sharp filter: a whole-factor enlargement without smoothing, then a
    // smooth fit of that to the rectangle.
    const int factor = SharpPrescale(layout.rect);
    if (factor != sharpFactor_ || sharpTexture_ == nullptr) {
      if (sharpTexture_ != nullptr) SDL_DestroyTexture(sharpTexture_);
      sharpTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                        kBackBufferWidth * factor, kBackBufferHeight * factor);
      if (sharpTexture_ != nullptr) SDL_SetTextureScaleMode(sharpTexture_, SDL_ScaleModeLinear);
      sharpFactor_ = factor;
    }
    if (sharpTexture_ != nullptr && SDL_SetRenderTarget(renderer_, sharpTexture_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = sharpTexture_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{layout.rect.x, layout.rect.y, layout.rect.w, layout.rect.h};
  if (layout.mirrored) {
    SDL_RenderCopyEx(renderer_, source, nullptr, &dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
  } else {
    SDL_RenderCopy(renderer_, source, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

int SdlPlatform::DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                            uint32_t colour, TextFace face) {
  return glyphs_->Draw(target, utf8, left, top, right, bottom, colour, face);
}

int SdlPlatform::TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                             std::vector<GlyphInk>& out) {
  return glyphs_->Trace(target, utf8, left, top, right, bottom, TextFace::kPlay, out);
}
