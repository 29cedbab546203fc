// A small painting kit for the large screen pictures: a canvas that records
// which pixels are covered, dithered colour ramps, shapes, noise and outlines.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/png_codec.h"

// Kept in its own namespace: the stage pictures have a painting kit of their own.
namespace screen_paint {

// Colours are 0xRRGGBB.
using Colour = uint32_t;

// Chooses a colour for a pixel; shapes ask it once per covered pixel.
using Paint = std::function<Colour(int x, int y)>;

// A picture under construction: a colour and a covered flag per pixel. Pixels
// never covered end up transparent (black image, white mask).
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool Covered(int x, int y) const { return Inside(x, y) && covered_[Index(x, y)] != 0; }
  Colour Get(int x, int y) const { return colours_[Index(x, y)]; }

  void Plot(int x, int y, Colour c);
  void Erase(int x, int y);
  // Box from (x0, y0) inclusive to (x1, y1) exclusive.
  void FillRect(int x0, int y0, int x1, int y1, const Paint& paint);
  void FillEllipse(double cx, double cy, double rx, double ry, const Paint& paint);
  // Even-odd scanline fill of a closed polygon given as x, y pairs.
  void FillPolygon(const std::vector<double>& xy, const Paint& paint);
  void Line(int x0, int y0, int x1, int y1, Colour c);
  // Thick line: a disc of the given radius moved along the segment.
  void Stroke(double x0, double y0, double x1, double y1, double radius, const Paint& paint);

  // Covered pixels of `layer` are copied over this canvas at an offset.
  void Stamp(const Canvas& layer, int dx = 0, int dy = 0);
  // Every uncovered pixel next to a covered one (four neighbours) gets `c`.
  void OutlineOutside(Colour c);
  // Covered pixels that touch an uncovered pixel (four neighbours) get `c`.
  void OutlineInside(Colour c);
  // Recolours covered pixels: `paint` sees each covered pixel's position.
  void Repaint(const std::function<Colour(int x, int y, Colour old)>& paint);

  // The opaque image (black where uncovered) and its mask (white where uncovered).
  RgbaImage Image() const;
  RgbaImage Mask() const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<Colour> colours_;
  std::vector<uint8_t> covered_;
};

// 4x4 ordered-dither threshold in (0, 1) for a pixel.
double BayerThreshold(int x, int y);

// Picks between neighbouring stops of a ramp with ordered dithering; t in 0..1.
Colour DitherRamp(const std::vector<Colour>& stops, double t, int x, int y);

// Straight mix of two colours, t in 0..1.
Colour MixColour(Colour a, Colour b, double t);

Paint Flat(Colour c);
// Vertical ramp from row y0 (first stop) to row y1 (last stop), dithered.
Paint VerticalRamp(int y0, int y1, std::vector<Colour> stops);

// Deterministic value noise in 0..1 and its fractal sum over a few octaves.
double HashUnit(int n, int seed);
double Noise1(double x, int seed);
double Fractal1(double x, int seed, int octaves);
double Noise2(double x, double y, int seed);

// Raster text in a chunky 5x7 alphabet: each glyph cell becomes a cellW x
// cellH block, outer corners chamfered; `slant` shifts each row right by
// slant pixels per pixel row above the baseline. Covered pixels get `paint`.
void DrawBlockText(Canvas& canvas, const std::string& text, int x, int y, int cellW, int cellH, int gap, double slant,
                   const Paint& paint);
int BlockTextWidth(const std::string& text, int cellW, int gap);

}  // namespace screen_paint
