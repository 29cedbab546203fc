// Picture placement arithmetic of the window and the full screen.
#include "platform/window_scaling.h"

#include <algorithm>
#include <cmath>

// Fits the picture to an area by whole factors or by its aspect ratio, and maps drawable positions
// back to game units. WindowLayout and FullscreenLayout choose among the rectangle helpers and set
// the smooth flag; DrawableToUnits undoes the layout they return. The whole factor never drops
// below 1, so on an area smaller than the picture the centred rectangle overhangs the edges.
int WholeFactorThatFits(int width, int height) {
  return std::max(1, std::min(width / kBackBufferWidth, height / kBackBufferHeight));
}

int StartWindowFactor(int scaleSetting, int usableWidth, int usableHeight) {
  const int fits = WholeFactorThatFits(usableWidth, usableHeight);
  return scaleSetting <= 0 ? fits : std::min(scaleSetting, fits);
}

PixelRect CentredRect(int areaWidth, int areaHeight, int width, int height) {
  return PixelRect{(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

PixelRect WholeFactorRect(int areaWidth, int areaHeight) {
  const int f = WholeFactorThatFits(areaWidth, areaHeight);
  return CentredRect(areaWidth, areaHeight, f * kBackBufferWidth, f * kBackBufferHeight);
}

PixelRect AspectRect(int areaWidth, int areaHeight) {
  // Compare the two ratios in integers: the tighter side decides.
  const long long widthBound = static_cast<long long>(areaWidth) * kBackBufferHeight;
  const long long heightBound = static_cast<long long>(areaHeight) * kBackBufferWidth;
  int w = areaWidth, h = areaHeight;
  // For 1920 x 1080, 1920 * 443 = 850560 exceeds 1080 * 518 = 559440, so the height decides and w
  // = (559440 + 221) / 443 = 1263. Adding half the divisor rounds to the nearest pixel.
  if (widthBound <= heightBound) {
    h = static_cast<int>((widthBound + kBackBufferWidth / 2) / kBackBufferWidth);
  } else {
    w = static_cast<int>((heightBound + kBackBufferHeight / 2) / kBackBufferHeight);
  }
  return CentredRect(areaWidth, areaHeight, std::max(w, 1), std::max(h, 1));
}

PictureLayout ZoomedLayout(const ZoomCopy& zoom, int windowWidth, int windowHeight, int drawWidth, int drawHeight) {
  // A window without a size yet counts as one drawable pixel to a point, which avoids dividing by
  // zero.
  const double sx = windowWidth > 0 ? static_cast<double>(drawWidth) / windowWidth : 1.0;
  const double sy = windowHeight > 0 ? static_cast<double>(drawHeight) / windowHeight : 1.0;
  // The game places the copy in whole window pixels; the drawable may hold
  // more of them on a high-density display.
  const int left = static_cast<int>(std::trunc(zoom.left / 15.0));
  const int width = static_cast<int>(std::trunc(zoom.width / 15.0));
  const int height = static_cast<int>(std::trunc(zoom.height / 15.0));
  PictureLayout layout;
  layout.mirrored = width < 0;
  // A negative width runs leftwards from left: left 100 and width -40 give x 60, 40 wide.
  const int x = layout.mirrored ? left + width : left;
  layout.rect = PixelRect{static_cast<int>(std::lround(x * sx)), 0, static_cast<int>(std::lround(std::abs(width) * sx)),
                          static_cast<int>(std::lround(height * sy))};
  return layout;
}

PictureLayout WindowLayout(int drawWidth, int drawHeight, ScaleFilter filter) {
  PictureLayout layout;
  if (filter == ScaleFilter::Sharp) {
    layout.rect = AspectRect(drawWidth, drawHeight);
    // An exact multiple in both directions, such as 1036 x 886, needs no smoothing.
    layout.smooth = layout.rect.w % kBackBufferWidth != 0 || layout.rect.h % kBackBufferHeight != 0;
  } else {
    layout.rect = WholeFactorRect(drawWidth, drawHeight);
  }
  return layout;
}

PictureLayout FullscreenLayout(FullscreenStyle style, ScaleFilter filter, const ZoomCopy& zoom, int windowWidth,
                               int windowHeight, int drawWidth, int drawHeight) {
  PictureLayout layout;
  switch (style) {
    case FullscreenStyle::Integer:
      layout.rect = WholeFactorRect(drawWidth, drawHeight);
      // Returns before smooth is set: a whole factor stays unsmoothed even with the sharp filter.
      return layout;
    case FullscreenStyle::Aspect:
      layout.rect = AspectRect(drawWidth, drawHeight);
      break;
    case FullscreenStyle::Original:
      layout = ZoomedLayout(zoom, windowWidth, windowHeight, drawWidth, drawHeight);
      break;
  }
  layout.smooth = filter == ScaleFilter::Sharp;
  return layout;
}

int SharpPrescale(const PixelRect& rect) {
  // Rounds up, so 1263 / 518 gives 3, not 2.
  const int fx = (rect.w + kBackBufferWidth - 1) / kBackBufferWidth;
  const int fy = (rect.h + kBackBufferHeight - 1) / kBackBufferHeight;
  return std::clamp(std::max(fx, fy), 1, 8);
}

void DrawableToUnits(const PictureLayout& layout, double x, double y, double& xUnits, double& yUnits) {
  const PixelRect& r = layout.rect;
  double px = r.w > 0 ? (x - r.x) * kBackBufferWidth / r.w : x;
  const double py = r.h > 0 ? (y - r.y) * kBackBufferHeight / r.h : y;
  // The mirror is undone in picture pixels, before the scaling to units: 100 becomes 418.
  if (layout.mirrored) px = kBackBufferWidth - px;
  xUnits = px * 15.0;
  yUnits = py * 15.0;
}
