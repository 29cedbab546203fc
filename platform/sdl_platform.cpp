// The windowed platform over SDL2.
#include "platform/sdl_platform.h"

#include <SDL.h>

#include "platform/host_paths.h"
#include "platform/sdl_music_device.h"
#include "platform/sdl_sound_kit.h"
#include "platform/sdl_key_map.h"

namespace {

SDL_Scancode ScancodeForVirtualKey(int16_t key) {
  if (key >= vk::kA && key <= vk::kA + 25) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - vk::kA));
  if (key >= vk::k0 + 1 && key <= vk::k0 + 9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - vk::k0 - 1));
  switch (key) {
    case vk::k0: return SDL_SCANCODE_0;
    case vk::kLeft: return SDL_SCANCODE_LEFT;
    case vk::kRight: return SDL_SCANCODE_RIGHT;
    case vk::kUp: return SDL_SCANCODE_UP;
    case vk::kDown: return SDL_SCANCODE_DOWN;
    case vk::kSpace: return SDL_SCANCODE_SPACE;
    case vk::kReturn: return SDL_SCANCODE_RETURN;
    case vk::kEscape: return SDL_SCANCODE_ESCAPE;
    case vk::kTab: return SDL_SCANCODE_TAB;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

SdlPlatform::SdlPlatform() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return;
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBackBufferWidth,
                             kBackBufferHeight, SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) return;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kBackBufferWidth,
                                 kBackBufferHeight);
  }
  glyphs_ = std::make_unique<GlyphCache>();
  settingsPath_ = DefaultSettingsPath();
  sound_ = std::make_unique<SdlSoundKit>();
  music_ = std::make_unique<SdlMusicDevice>();
}

SdlPlatform::~SdlPlatform() {
  music_.reset();
  sound_.reset();
  glyphs_.reset();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

int32_t SdlPlatform::TimeMs() { return static_cast<int32_t>(SDL_GetTicks()); }

void SdlPlatform::Sleep(int32_t ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void SdlPlatform::DispatchEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        if (Handlers().close) Handlers().close();
        break;
      case SDL_KEYDOWN: {
        const int16_t key = VirtualKeyFromSdl(event.key.keysym.sym);
        if (key <= 0) break;
        latch_[static_cast<size_t>(key) & 0xFF] = true;
        if (Handlers().keyDown) Handlers().keyDown(key, ModifierMaskFromSdl(event.key.keysym.mod));
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        const int16_t button = event.button.button == SDL_BUTTON_LEFT ? 1 : event.button.button == SDL_BUTTON_RIGHT ? 2 : 4;
        if (button <= 2) latch_[static_cast<size_t>(button)] = true;
        if (Handlers().mouseDown) {
          Handlers().mouseDown(button, ModifierMaskFromSdl(SDL_GetModState()), event.button.x * 15.0f,
                               event.button.y * 15.0f);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          if (Handlers().resize) Handlers().resize();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          PresentLast();
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          if (Handlers().close) Handlers().close();
        }
        break;
      default:
        break;
    }
  }
}

bool SdlPlatform::GetAsyncKey(int16_t virtualKey) {
  const size_t index = static_cast<size_t>(virtualKey) & 0xFF;
  bool down = false;
  if (virtualKey == vk::kLButton || virtualKey == vk::kRButton) {
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    down = (buttons & SDL_BUTTON(virtualKey == vk::kLButton ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT)) != 0;
  } else {
    const SDL_Scancode code = ScancodeForVirtualKey(virtualKey);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    down = code != SDL_SCANCODE_UNKNOWN && code < count && state[code] != 0;
  }
  const bool pressed = latch_[index];
  latch_[index] = false;
  return down || pressed;
}

void SdlPlatform::SetCaption(const std::string& utf8) {
  caption_ = utf8;
  if (window_ != nullptr) SDL_SetWindowTitle(window_, utf8.c_str());
}

void SdlPlatform::ShowWindow() {
  if (window_ != nullptr) SDL_ShowWindow(window_);
}

double SdlPlatform::WindowWidthUnits() const {
  int w = kBackBufferWidth, h = kBackBufferHeight;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return w * 15.0;
}

double SdlPlatform::WindowHeightUnits() const {
  int w = kBackBufferWidth, h = kBackBufferHeight;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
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
  if (window_ == nullptr) return;
  SDL_Rect desktop{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) != 0) return;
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
  if (window_ == nullptr) return;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, kBackBufferWidth, kBackBufferHeight);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  WaitForWindowSize(window_, kBackBufferWidth, kBackBufferHeight);
  maximized_ = false;
}

void SdlPlatform::ResetWindowSize() {
  if (window_ != nullptr) SDL_SetWindowSize(window_, kBackBufferWidth, kBackBufferHeight);
}

void SdlPlatform::Present(const Surface& back, const ZoomCopy& zoom) {
  lastBack_ = &back;
  lastZoom_ = zoom;
  ++framesPresented_;
  PresentLast();
}

void SdlPlatform::PresentLast() {
  if (renderer_ == nullptr || texture_ == nullptr || lastBack_ == nullptr) return;
  const Surface& back = *lastBack_;
  if (back.width != kBackBufferWidth || back.height != kBackBufferHeight) return;
  SDL_UpdateTexture(texture_, nullptr, back.pixels.data(), back.width * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (lastZoom_.visible) {
    const double w = lastZoom_.width / 15.0;
    SDL_Rect dst{static_cast<int>(lastZoom_.left / 15.0), 0, static_cast<int>(w < 0 ? -w : w),
                 static_cast<int>(lastZoom_.height / 15.0)};
    if (w < 0) dst.x -= dst.w;
    SDL_RenderCopyEx(renderer_, texture_, nullptr, &dst, 0.0, nullptr, w < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  } else {
    SDL_Rect dst{0, 0, kBackBufferWidth, kBackBufferHeight};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

void SdlPlatform::DrawGlyphs(Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                             uint32_t colour) {
  glyphs_->Draw(target, utf8, left, top, right, bottom, colour);
}

void SdlPlatform::TraceGlyphs(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                              std::vector<GlyphInk>& out) {
  glyphs_->Trace(target, utf8, left, top, right, bottom, out);
}

std::string SdlPlatform::TempFolder() const { return TempFolderFromEnvironment(); }
