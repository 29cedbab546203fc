// Drawing helpers for the pictures made in code (see paint.h).
#include "tools/picgen/paint.h"

#include <algorithm>
#include <cmath>

// Provides colour blending, repeatable noise, a small random generator, a canvas and brick and
// plank patterns. The canvas keeps a colour and a region number per pixel; its shapes go through
// Paint or SetRegion, which ignore points outside. Region 0 means background: Image gives it the
// default colour and Mask turns it white, so a shape needs a nonzero region to show. The noise
// functions depend on their arguments alone, while Dice changes its state with each draw.
Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
  return Rgb{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// The thresholds repeat every 4 pixels both ways and run from 0.03125 to 0.96875, so a fraction of
// 0 never passes and a fraction of 1 always does.
double BayerThreshold(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

// Dithers between the two nearest colours of a ramp, which must not be empty. With 4 colours and t
// = 0.5, pos is 1.5, so step is 1 and frac 0.5: pixel (0, 0) with threshold 0.03125 takes colour
// 2, pixel (1, 0) with 0.53125 takes colour 1.
Rgb RampPick(const Ramp& ramp, double t, int x, int y) {
  if (ramp.size() == 1) return ramp[0];
  const double pos = std::clamp(t, 0.0, 1.0) * static_cast<double>(ramp.size() - 1);
  // Capped so that step + 1 exists: at t = 1 step is the last but one, and frac = 1 selects the
  // last colour.
  const int step = std::min(static_cast<int>(pos), static_cast<int>(ramp.size()) - 2);
  const double frac = pos - step;
  return frac > BayerThreshold(x, y) ? ramp[step + 1] : ramp[step];
}

// Mixes the inputs with wrapping unsigned arithmetic, so negative coordinates work too. The low 24
// bits divided by 2^24 give a value from 0 up to but not including 1.
double Hash01(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777216.0;
}

double ValueNoise(double x, double y, double cell, uint32_t seed) {
  const double fx = x / cell;
  const double fy = y / cell;
  // floor, unlike a plain cast, keeps the cells even across zero: -0.5 belongs to cell -1.
  const int ix = static_cast<int>(std::floor(fx));
  const int iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix;
  const double ty = fy - iy;
  // Smooths the blend so that it flattens out at the cell borders and the grid shows less: 0.25
  // becomes 0.15625.
  const double sx = tx * tx * (3 - 2 * tx);
  const double sy = ty * ty * (3 - 2 * ty);
  const double a = Hash01(ix, iy, seed);
  const double b = Hash01(ix + 1, iy, seed);
  const double c = Hash01(ix, iy + 1, seed);
  const double d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Each octave halves the cell and the strength and has its own seed. Dividing by the summed
// weights, 1.75 for three octaves, keeps the result in the range of a single one. At least one
// octave is needed, or this divides zero by zero.
double Fbm(double x, double y, double cell, int octaves, uint32_t seed) {
  double sum = 0;
  double weight = 0;
  double amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * ValueNoise(x, y, cell, seed + 101u * o);
    weight += amplitude;
    amplitude *= 0.5;
    cell *= 0.5;
  }
  return sum / weight;
}

// A xorshift step; a state of zero would stay zero, so the generator has to start from another
// value.
uint32_t Dice::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Both ends are included: Range(1, 6) adds 0 to 5 to 1. hi must not be below lo.
int Dice::Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

double Dice::Unit() { return (Next() & 0xFFFFFF) / 16777216.0; }

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      colour_(static_cast<size_t>(width) * height),
      region_(static_cast<size_t>(width) * height, 0) {}

// Changes the colour alone; the pixel keeps its region.
void Canvas::Put(int x, int y, Rgb c) {
  if (Inside(x, y)) colour_[Index(x, y)] = c;
}

void Canvas::SetRegion(int x, int y, int region) {
  if (Inside(x, y)) region_[Index(x, y)] = static_cast<uint8_t>(region);
}

void Canvas::Paint(int x, int y, Rgb c, int region) {
  if (!Inside(x, y)) return;
  colour_[Index(x, y)] = c;
  region_[Index(x, y)] = static_cast<uint8_t>(region);
}

// Both corners are included, so x0 = 2 and x1 = 4 fill three columns. Clipping the loops first
// avoids walking over pixels outside the canvas.
void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgb c, int region) {
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) Paint(x, y, c, region);
}

void Canvas::RegionRect(int x0, int y0, int x1, int y1, int region) {
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) SetRegion(x, y, region);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgb c, int region) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      // Tests the pixel's centre, hence the 0.5. The radii must not be zero.
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Paint(x, y, c, region);
    }
}

void Canvas::RegionEllipse(double cx, double cy, double rx, double ry, int region) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) SetRegion(x, y, region);
    }
}

// Calls fn for the pixels whose centres lie inside the polygon, given as x, y pairs and closed
// automatically. Where the outline overlaps itself, the even-odd rule leaves holes.
template <typename Fn>
void Canvas::ScanPolygon(std::initializer_list<double> xy, Fn&& fn) {
  std::vector<double> p(xy);
  const size_t n = p.size() / 2;
  if (n < 3) return;
  double top = p[1];
  double bottom = p[1];
  for (size_t i = 0; i < n; ++i) {
    top = std::min(top, p[2 * i + 1]);
    bottom = std::max(bottom, p[2 * i + 1]);
  }
  std::vector<double> crossings;
  for (int y = std::max(0, static_cast<int>(std::floor(top))); y <= std::min(height_ - 1, static_cast<int>(bottom));
       ++y) {
    const double sy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const double x0 = p[2 * i];
      const double y0 = p[2 * i + 1];
      const double x1 = p[2 * ((i + 1) % n)];
      const double y1 = p[2 * ((i + 1) % n) + 1];
      // Counting one end of an edge but not the other makes a shared corner count once. Horizontal
      // edges never pass the test, so y1 - y0 is not zero here.
      if ((y0 <= sy) != (y1 <= sy)) crossings.push_back(x0 + (sy - y0) * (x1 - x0) / (y1 - y0));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as entry and exit: 2.2 and 5.7 fill pixels 2 to 5, whose centres
    // run from 2.5 to 5.5.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2)
      for (int x = static_cast<int>(std::ceil(crossings[k] - 0.5)); x + 0.5 <= crossings[k + 1]; ++x) fn(x, y);
  }
}

void Canvas::FillPolygon(std::initializer_list<double> xy, Rgb c, int region) {
  ScanPolygon(xy, [&](int x, int y) { Paint(x, y, c, region); });
}

void Canvas::RegionPolygon(std::initializer_list<double> xy, int region) {
  ScanPolygon(xy, [&](int x, int y) { SetRegion(x, y, region); });
}

// Bresenham's algorithm in integers, both ends included. From (0, 0) to (4, 2) it paints (0, 0),
// (1, 1), (2, 1), (3, 2) and (4, 2).
void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c, int region) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Paint(x0, y0, c, region);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

RgbaImage Canvas::Image() const {
  RgbaImage out{width_, height_, std::vector<uint32_t>(colour_.size())};
  for (size_t i = 0; i < colour_.size(); ++i) {
    const Rgb c = region_[i] == 0 ? Rgb{} : colour_[i];
    out.pixels[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  }
  return out;
}

RgbaImage Canvas::Mask() const {
  RgbaImage out{width_, height_, std::vector<uint32_t>(colour_.size())};
  for (size_t i = 0; i < colour_.size(); ++i) out.pixels[i] = region_[i] == 0 ? 0xFFFFFFFFu : 0xFF000000u;
  return out;
}

// floor keeps the pattern continuous for negative coordinates: with height 8, y = -1 is course -1,
// row 7. Odd courses shift by half a brick, and the last row and column of a cell are mortar.
BrickCell BrickAt(int x, int y, int brickWidth, int brickHeight, int offset) {
  BrickCell cell;
  cell.course = static_cast<int>(std::floor(static_cast<double>(y) / brickHeight));
  cell.v = y - cell.course * brickHeight;
  const int shifted = x + offset + ((cell.course & 1) != 0 ? brickWidth / 2 : 0);
  cell.column = static_cast<int>(std::floor(static_cast<double>(shifted) / brickWidth));
  cell.u = shifted - cell.column * brickWidth;
  cell.mortar = cell.v == brickHeight - 1 || cell.u == brickWidth - 1;
  return cell;
}

PlankCell PlankAt(int x, int y, int plankHeight, int plankLength, uint32_t seed) {
  PlankCell cell;
  cell.plank = static_cast<int>(std::floor(static_cast<double>(y) / plankHeight));
  cell.v = y - cell.plank * plankHeight;
  // Shifts each plank row by its own repeatable amount, so the seams of neighbouring rows seldom
  // line up.
  const int shift = static_cast<int>(Hash01(cell.plank, 7, seed) * plankLength);
  const int along = x + shift;
  const int piece = static_cast<int>(std::floor(static_cast<double>(along) / plankLength));
  cell.seam = cell.v == plankHeight - 1 || along - piece * plankLength == 0;
  // Scaling x down and y up stretches the noise into streaks along the plank; the piece number
  // moves the sample so that the grain changes at a seam.
  const double streak = ValueNoise(x * 0.15, y * 2.0 + piece * 13.0, 1.0, seed + 3u);
  cell.grain = 0.6 * streak + 0.4 * Hash01(piece, cell.plank, seed + 9u);
  return cell;
}
