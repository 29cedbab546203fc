// The painting kit of the large screen pictures.
#include "tools/picgen/screen_paint.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace screen_paint {

// Both arrays share one row-by-row index, and a new canvas is black and uncovered. Plot and Erase
// change the two together, so an uncovered pixel holds colour 0.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      colours_(static_cast<size_t>(width) * height, 0),
      covered_(static_cast<size_t>(width) * height, 0) {}

// Clips silently, so shapes may run over the border; Get has no such check.
void Canvas::Plot(int x, int y, Colour c) {
  if (!Inside(x, y)) return;
  colours_[Index(x, y)] = c & 0xFFFFFFu;
  covered_[Index(x, y)] = 1;
}

void Canvas::Erase(int x, int y) {
  if (!Inside(x, y)) return;
  colours_[Index(x, y)] = 0;
  covered_[Index(x, y)] = 0;
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, const Paint& paint) {
  for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) Plot(x, y, paint(x, y));
}

// Tests pixel centres: with cx = 5 and rx = 2 the middle row covers x = 3..6, as 3.5 and 6.5 lie
// within 2 of the centre but 2.5 and 7.5 do not.
void Canvas::FillEllipse(double cx, double cy, double rx, double ry, const Paint& paint) {
  const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      // Plot would clip too, but asking Inside first keeps `paint` from being called with a
      // position off the canvas.
      if (dx * dx + dy * dy <= 1.0 && Inside(x, y)) Plot(x, y, paint(x, y));
    }
}

void Canvas::FillPolygon(const std::vector<double>& xy, const Paint& paint) {
  const size_t n = xy.size() / 2;
  // Fewer than three corners enclose nothing; an odd number at the end of the list is ignored.
  if (n < 3) return;
  for (int y = 0; y < height_; ++y) {
    const double sy = y + 0.5;
    std::vector<double> cuts;
    for (size_t i = 0; i < n; ++i) {
      const double ax = xy[2 * i], ay = xy[2 * i + 1];
      const double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // Each edge owns its upper end but not its lower one, so a corner exactly on the scan row is
      // not counted twice where the outline passes through. Level edges never match, which also
      // keeps the division away from zero.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) cuts.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
      // Rounds to the first pixel whose centre is at or right of the cut. Cuts at 2.5 and 5.5 fill
      // x = 2, 3 and 4, so polygons sharing an edge neither overlap nor leave a gap.
      const int xa = static_cast<int>(std::ceil(cuts[i] - 0.5));
      const int xb = static_cast<int>(std::ceil(cuts[i + 1] - 0.5));
      for (int x = std::max(0, xa); x < std::min(width_, xb); ++x) Plot(x, y, paint(x, y));
    }
  }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    // Both tests must use the error from before the step, so that x and y can advance together.
    // From (0, 0) to (2, 1) the pixels are (0, 0), (1, 1) and (2, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Canvas::Stroke(double x0, double y0, double x1, double y1, double radius, const Paint& paint) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  // Discs sit about half a pixel apart; at least one step avoids dividing by zero when both ends
  // coincide. Pixels are painted repeatedly, so `paint` should depend on position alone.
  const int steps = std::max(1, static_cast<int>(length * 2));
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    FillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, radius, paint);
  }
}

// Uncovered layer pixels leave this canvas as it was. A shape can thus be outlined on its own
// layer first, without the outline reacting to what is already drawn here.
void Canvas::Stamp(const Canvas& layer, int dx, int dy) {
  for (int y = 0; y < layer.height_; ++y)
    for (int x = 0; x < layer.width_; ++x)
      if (layer.Covered(x, y)) Plot(x + dx, y + dy, layer.Get(x, y));
}

void Canvas::OutlineOutside(Colour c) {
  // The ring is collected before plotting: a pixel plotted during the scan would count as covered
  // and make the outline spread.
  std::vector<std::pair<int, int>> ring;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (!Covered(x, y) && (Covered(x - 1, y) || Covered(x + 1, y) || Covered(x, y - 1) || Covered(x, y + 1)))
        ring.emplace_back(x, y);
  for (const auto& [x, y] : ring) Plot(x, y, c);
}

// Covered is false beyond the border, so a shape touching the canvas edge gets its line there too.
void Canvas::OutlineInside(Colour c) {
  std::vector<std::pair<int, int>> ring;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (Covered(x, y) && (!Covered(x - 1, y) || !Covered(x + 1, y) || !Covered(x, y - 1) || !Covered(x, y + 1)))
        ring.emplace_back(x, y);
  for (const auto& [x, y] : ring) Plot(x, y, c);
}

// Works in place, row by row: a `paint` that reads this same canvas sees new colours above and to
// the left. Coverage does not change.
void Canvas::Repaint(const std::function<Colour(int, int, Colour)>& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (Covered(x, y)) colours_[Index(x, y)] = paint(x, y, Get(x, y)) & 0xFFFFFFu;
}

RgbaImage Canvas::Image() const {
  RgbaImage image{width_, height_, std::vector<uint32_t>(colours_.size())};
  for (size_t i = 0; i < colours_.size(); ++i) image.pixels[i] = 0xFF000000u | (covered_[i] ? colours_[i] : 0u);
  return image;
}

RgbaImage Canvas::Mask() const {
  RgbaImage mask{width_, height_, std::vector<uint32_t>(colours_.size())};
  for (size_t i = 0; i < colours_.size(); ++i) mask.pixels[i] = covered_[i] ? 0xFF000000u : 0xFFFFFFFFu;
  return mask;
}

double BayerThreshold(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The half step keeps thresholds between 1/32 and 31/32, so a fraction of 0 never takes the
  // upper stop and a fraction of 1 always does.
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

// Needs at least one stop. With three stops, t = 0.6 scales to 1.2: the fraction 0.2 beats three
// of the sixteen thresholds, so 3 pixels in 16 get the last stop and the others the middle one.
Colour DitherRamp(const std::vector<Colour>& stops, double t, int x, int y) {
  if (stops.size() == 1) return stops[0];
  t = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  // The cap keeps i + 1 in range at t = 1, where the fraction becomes 1 and the last stop is
  // taken.
  const size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
  return (t - static_cast<double>(i)) > BayerThreshold(x, y) ? stops[i + 1] : stops[i];
}

Colour MixColour(Colour a, Colour b, double t) {
  auto channel = [&](int shift) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<Colour>(std::lround(ca + (cb - ca) * std::clamp(t, 0.0, 1.0))) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

Paint Flat(Colour c) {
  return [c](int, int) { return c; };
}

Paint VerticalRamp(int y0, int y1, std::vector<Colour> stops) {
  // The stops are captured by value, so the returned Paint may outlive the caller's list. Rows
  // outside y0..y1 take the end colours through the clamp in DitherRamp.
  return [=](int x, int y) {
    const double t = y1 == y0 ? 0.0 : static_cast<double>(y - y0) / (y1 - y0);
    return DitherRamp(stops, t, x, y);
  };
}

double HashUnit(int n, int seed) {
  // Unsigned arithmetic wraps on overflow by definition, so equal inputs give equal results. Only
  // 24 bits are kept, and the result stays below 1.
  uint32_t h = static_cast<uint32_t>(n) * 374761393u + static_cast<uint32_t>(seed) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFFu) / static_cast<double>(0x1000000);
}

double Noise1(double x, int seed) {
  const double f = std::floor(x);
  const double t = x - f;
  // This curve is level at both ends, so neighbouring stretches join without a kink at whole
  // numbers.
  const double s = t * t * (3 - 2 * t);
  const int i = static_cast<int>(f);
  return HashUnit(i, seed) * (1 - s) + HashUnit(i + 1, seed) * s;
}

double Fractal1(double x, int seed, int octaves) {
  double sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise1(x, seed + 17 * o) * weight;
    total += weight;
    x *= 2.03;
    weight *= 0.5;
  }
  return sum / total;
}

double Noise2(double x, double y, int seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const double tx = x - fx, ty = y - fy;
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // Folds a lattice corner into one number for HashUnit. Adjoining cells ask for the same numbers
  // along their common side, so no seam shows.
  auto at = [&](int dx, int dy) { return HashUnit((ix + dx) * 7919 + (iy + dy) * 104729, seed); };
  const double top = at(0, 0) * (1 - sx) + at(1, 0) * sx;
  const double bottom = at(0, 1) * (1 - sx) + at(1, 1) * sx;
  return top * (1 - sy) + bottom * sy;
}

namespace {

// The logo alphabet, seven rows of five cells per letter.
const std::map<char, const char*>& Glyphs() {
  // Every string must hold 35 marks, as DrawBlockText reads up to index 34 without checking the
  // length.
  static const std::map<char, const char*> glyphs = {
      {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
      {'E', "######....#....####.#....#....#####"}, {'K', "#...##..#.#.#..##...#.#..#..#.#...#"},
      {'N', "#...###..##.#.##..###...##...##...#"}, {'O', ".###.#...##...##...##...##...#.###."},
      {'P', "####.#...##...#####.#....#....#...."}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
      {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
      {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...#.#.#..#.#...#.."},
      {'Z', "#####....#...#...#...#...#....#####"}, {' ', "..................................."},
  };
  return glyphs;
}

}  // namespace

int BlockTextWidth(const std::string& text, int cellW, int gap) {
  // The last letter has no gap after it: seven letters with cellW 4 and gap 2 give 7 * 22 - 2 =
  // 152. The slant's extra width is not included.
  return static_cast<int>(text.size()) * (5 * cellW + gap) - gap;
}

void DrawBlockText(Canvas& canvas, const std::string& text, int x, int y, int cellW, int cellH, int gap, double slant,
                   const Paint& paint) {
  const int height = 7 * cellH;
  // Cells of 4 x 6 give 2, which takes three pixels off a free corner: those with dx + dy of 0 or
  // 1.
  const int chamfer = std::max(1, std::min(cellW, cellH) / 2);
  for (size_t n = 0; n < text.size(); ++n) {
    const auto it = Glyphs().find(text[n]);
    // A character without a glyph draws nothing but still takes up its place.
    if (it == Glyphs().end()) continue;
    const char* rows = it->second;
    auto filled = [&](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < 5 && cy < 7 && rows[cy * 5 + cx] == '#'; };
    const int left = x + static_cast<int>(n) * (5 * cellW + gap);
    for (int cy = 0; cy < 7; ++cy)
      for (int cx = 0; cx < 5; ++cx) {
        if (!filled(cx, cy)) continue;
        for (int py = 0; py < cellH; ++py)
          for (int px = 0; px < cellW; ++px) {
            // Chamfer the outer corners of the letter so strokes read as bevelled blocks.
            bool cut = false;
            for (int sx : {-1, 1})
              for (int sy : {-1, 1}) {
                // Only outer corners: a corner that joins a diagonal stroke stays whole.
                if (filled(cx + sx, cy) || filled(cx, cy + sy) || filled(cx + sx, cy + sy)) continue;
                const int dx = sx < 0 ? px : cellW - 1 - px;
                const int dy = sy < 0 ? py : cellH - 1 - py;
                if (dx + dy < chamfer) cut = true;
              }
            if (cut) continue;
            const int ly = cy * cellH + py;
            // The bottom row stays put. With cellH 6 and slant 0.14 the top row moves floor(41 *
            // 0.14) = 5 pixels right.
            const int shift = static_cast<int>(std::floor((height - 1 - ly) * slant));
            const int gx = left + cx * cellW + px + shift, gy = y + ly;
            if (canvas.Inside(gx, gy)) canvas.Plot(gx, gy, paint(gx, gy));
          }
      }
  }
}

}  // namespace screen_paint
