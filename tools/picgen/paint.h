// Drawing helpers for the pictures made in code: an RGB canvas with a region
// layer, seeded noise, ordered dithering, shapes and material patterns.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "base/png_codec.h"

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

// 0xRRGGBB as a colour.
constexpr Rgb Hex(uint32_t rgb) {
  return Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}

// Straight blend: t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t);

// A ramp of colours from dark to light; picking between steps is dithered so
// that a smooth value becomes a retro pattern instead of a blend.
using Ramp = std::vector<Rgb>;

// Ordered (Bayer 4x4) threshold in [0, 1) for a pixel.
double BayerThreshold(int x, int y);

// The ramp colour for t in [0, 1], dithered between the two nearest steps.
Rgb RampPick(const Ramp& ramp, double t, int x, int y);

// Reproducible noise. Hash01 is white noise; ValueNoise is smooth noise with
// features about `cell` pixels across; Fbm sums a few octaves of it.
double Hash01(int x, int y, uint32_t seed);
double ValueNoise(double x, double y, double cell, uint32_t seed);
double Fbm(double x, double y, double cell, int octaves, uint32_t seed);

// A small seeded generator for placing things (stars, stones, windows).
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next();
  // Uniform whole number in [lo, hi].
  int Range(int lo, int hi);
  double Unit();

 private:
  uint32_t state_;
};

// A picture under construction: colours plus one region number per pixel.
// Region 0 is "see-through" for the mask; shapes set both colour and region.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgb Get(int x, int y) const { return colour_[Index(x, y)]; }
  int Region(int x, int y) const { return Inside(x, y) ? region_[Index(x, y)] : 0; }
  void Put(int x, int y, Rgb c);
  void SetRegion(int x, int y, int region);
  void Paint(int x, int y, Rgb c, int region);

  // Filled shapes; coordinates are pixel positions, both ends included.
  void FillRect(int x0, int y0, int x1, int y1, Rgb c, int region);
  void RegionRect(int x0, int y0, int x1, int y1, int region);
  void FillEllipse(double cx, double cy, double rx, double ry, Rgb c, int region);
  void RegionEllipse(double cx, double cy, double rx, double ry, int region);
  // Convex or concave polygon by even-odd scanlines.
  void FillPolygon(std::initializer_list<double> xy, Rgb c, int region);
  void RegionPolygon(std::initializer_list<double> xy, int region);
  void Line(int x0, int y0, int x1, int y1, Rgb c, int region);

  // The picture with alpha FF, black wherever the region is 0.
  RgbaImage Image() const;
  // White where the region is 0 (the background shows), black elsewhere.
  RgbaImage Mask() const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  template <typename Fn>
  void ScanPolygon(std::initializer_list<double> xy, Fn&& fn);

  int width_;
  int height_;
  std::vector<Rgb> colour_;
  std::vector<uint8_t> region_;
};

// Running-bond brick courses: which brick a pixel belongs to and where in it.
struct BrickCell {
  bool mortar = false;
  int column = 0;  // brick number along the course
  int course = 0;  // course number from the top
  int u = 0;       // position inside the brick from its left
  int v = 0;       // position inside the brick from its top
};
BrickCell BrickAt(int x, int y, int brickWidth, int brickHeight, int offset = 0);

// Horizontal planks with staggered butt joints and a running grain value.
struct PlankCell {
  bool seam = false;   // the dark line between two planks (or a butt joint)
  int plank = 0;       // plank row from the top
  int v = 0;           // position inside the plank from its top
  double grain = 0.0;  // 0..1, streaky along the plank
};
PlankCell PlankAt(int x, int y, int plankHeight, int plankLength, uint32_t seed);
