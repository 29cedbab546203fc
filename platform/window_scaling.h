// Where the 518 x 443 picture goes in a window or on a full screen: the whole
// factor that fits, the centred rectangle, each full-screen style, and the
// way back from a window position to the game's units. Pure arithmetic.
#pragma once

#include "platform/platform.h"

// A rectangle in real (drawable) pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelRect&) const = default;
};

enum class FullscreenStyle { Original, Integer, Aspect };
enum class ScaleFilter { Nearest, Sharp };

// How the picture is laid out on the drawable area.
struct PictureLayout {
  PixelRect rect;
  bool mirrored = false;  // the zoomed copy with a width correction past its width
  bool smooth = false;    // sharp filtering: whole-factor enlargement, then a smooth fit
  bool operator==(const PictureLayout&) const = default;
};

// The largest whole factor (at least 1) at which the picture fits the area.
int WholeFactorThatFits(int width, int height);

// The window's factor at start: SCALE (0 = auto) capped to what fits the
// usable desktop, at least 1.
int StartWindowFactor(int scaleSetting, int usableWidth, int usableHeight);

// A width x height rectangle centred on the area.
PixelRect CentredRect(int areaWidth, int areaHeight, int width, int height);

// The picture at the largest whole factor, centred.
PixelRect WholeFactorRect(int areaWidth, int areaHeight);

// The picture as large as it fits keeping its shape, centred.
PixelRect AspectRect(int areaWidth, int areaHeight);

// The game's zoomed copy, given in units of a window of windowWidth x
// windowHeight points, on a drawable area of drawWidth x drawHeight pixels.
PictureLayout ZoomedLayout(const ZoomCopy& zoom, int windowWidth, int windowHeight, int drawWidth, int drawHeight);

// The layout of a frame: in a window, at the whole factor (or fitted with the
// sharp filter); full screen, as the style says (the original style follows
// the game's zoomed copy).
PictureLayout WindowLayout(int drawWidth, int drawHeight, ScaleFilter filter);
PictureLayout FullscreenLayout(FullscreenStyle style, ScaleFilter filter, const ZoomCopy& zoom, int windowWidth,
                               int windowHeight, int drawWidth, int drawHeight);

// The whole factor of the intermediate picture of the sharp filter: the
// smallest whole enlargement at least as large as the rectangle, at most 8.
int SharpPrescale(const PixelRect& rect);

// A drawable pixel position in the game's units (15 to a picture pixel).
void DrawableToUnits(const PictureLayout& layout, double x, double y, double& xUnits, double& yUnits);
