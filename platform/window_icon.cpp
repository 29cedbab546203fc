// The window's icon: the 64-pixel desktop icon embedded in the executable.
#include "platform/window_icon.h"

#include <SDL.h>

#include "assets/embedded.h"
#include "base/png_codec.h"

// Decodes the embedded PNG and hands it to SDL as the window's icon; when any step fails, the icon
// stays as it was.
void ApplyWindowIcon(SDL_Window* window) {
  if (window == nullptr) return;
  const auto bytes = FindEmbeddedAsset("icons/zenkubo-vs-tarupon-64.png");
  if (bytes.empty()) return;
  auto image = DecodePng(bytes.data(), bytes.size());
  if (!image) return;
  // The surface borrows the decoded pixels, so image must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->pixels.data(), image->width, image->height, 32,
                                                            image->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}
