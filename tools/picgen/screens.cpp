// Title, card, ending, distant scenery and radar pictures, drawn in code.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/picgen/picgen.h"
#include "tools/picgen/screen_paint.h"

namespace {

using namespace screen_paint;

constexpr Colour kInk = 0x141420;  // the shared sprite outline colour

Colour Rgb(int r, int g, int b) { return static_cast<Colour>((r << 16) | (g << 8) | b); }

// ---------------------------------------------------------------------------
// The card picture doubles as the mask of the closing picture after scene 10,
// laid over the darkened tally screen (every channel ANDed with 0x4F). Its
// channels therefore only take values with the bits 0x4F clear: the AND lets
// nothing of the old screen through and the closing picture shows unspoilt.
constexpr int kCardLevels[] = {0x00, 0x10, 0x20, 0x30, 0x80, 0x90, 0xA0, 0xB0};

Colour SnapCardColour(Colour c) {
  auto snap = [](int v) {
    int best = 0;
    for (int level : kCardLevels)
      if (std::abs(level - v) < std::abs(best - v)) best = level;
    return best;
  };
  return Rgb(snap((c >> 16) & 0xFF), snap((c >> 8) & 0xFF), snap(c & 0xFF));
}

// ---------------------------------------------------------------------------
// Shared building blocks of the scenery.

// Colours of one lighting of the castle landscape (night on the card, dawn on
// the closing picture).
struct Look {
  std::vector<Colour> farHills;   // far range, top to foot
  Colour snow, snowShade;
  std::vector<Colour> mist;       // haze over the foot of the far range
  std::vector<Colour> midHills;   // wooded hills, top to foot
  Colour rim;                     // light catching the top edge of silhouettes
  Colour wallLit, wallShade;      // castle and house plaster
  Colour roof, roofEdge;          // tiles and their lit eave line
  Colour stone, stoneDark;        // castle base
  Colour window;                  // lit windows
  Colour gold;                    // roof ornaments
  Colour lacquer, lacquerDark;    // pagoda and torii red
  std::vector<Colour> pine;       // pine needles, dark to light
  Colour trunk;
  std::vector<Colour> ground;     // foreground, top to bottom
  Colour outline;
};

// Silhouette heights of a hill range: y of the ridge at column x.
double Ridge(int x, double base, double amplitude, double scale, int seed) {
  return base - amplitude * Fractal1(x / scale, seed, 4);
}

// A hill range filled from its ridge down to `bottom`, lit from the upper left:
// slopes facing left take the lighter half of the ramp.
void DrawRange(Canvas& canvas, double base, double amplitude, double scale, int seed, int bottom,
               const std::vector<Colour>& ramp, Colour rim) {
  for (int x = 0; x < canvas.Width(); ++x) {
    const double top = Ridge(x, base, amplitude, scale, seed);
    const double slope = Ridge(x + 2, base, amplitude, scale, seed) - Ridge(x - 2, base, amplitude, scale, seed);
    const int y0 = static_cast<int>(std::lround(top));
    for (int y = y0; y < bottom; ++y) {
      double t = (y - top) / std::max(1.0, bottom - top);
      t = t * 0.8 + (slope > 0 ? 0.0 : 0.15);
      canvas.Plot(x, y, DitherRamp(ramp, t, x, y));
    }
    if (slope > 0.3) canvas.Plot(x, y0, rim);
  }
}

// A sharp peak with a snow cap, drawn over the far range.
void DrawPeak(Canvas& canvas, double cx, double top, double halfWidth, double foot, const Look& look) {
  const double height = foot - top;
  for (int y = static_cast<int>(top); y < static_cast<int>(foot); ++y) {
    const double f = (y - top) / height;
    // Concave sides: the slope flattens toward the foot.
    const double half = halfWidth * std::pow(f, 1.35) + 1.5;
    const double wobble = (Noise1(y * 0.35, 91) - 0.5) * 3.0 * f;
    for (int x = static_cast<int>(cx - half + wobble); x <= static_cast<int>(cx + half + wobble); ++x) {
      const double side = (x - cx) / half;  // -1 left, +1 right
      const double snowLine = 0.28 + 0.08 * std::sin(x * 0.9) + 0.05 * Noise1(x * 0.5, 7);
      Colour c;
      if (f < snowLine) {
        c = side < 0.1 ? look.snow : DitherRamp({look.snow, look.snowShade}, 0.5 + side, x, y);
        if (f > snowLine - 0.06 && BayerThreshold(x, y) > 0.5) c = look.snowShade;
      } else {
        const double t = (f - snowLine) / (1 - snowLine);
        c = DitherRamp(look.farHills, std::clamp(t * 0.7 + (side > 0 ? 0.25 : 0.0), 0.0, 1.0), x, y);
      }
      canvas.Plot(x, y, c);
    }
  }
}

// Horizontal haze: covered pixels in a band are blended toward a mist ramp.
void DrawMist(Canvas& canvas, int y0, int y1, const std::vector<Colour>& ramp) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      const double t = std::sin(3.14159 * (y - y0) / (y1 - y0));
      const double n = Noise2(x / 14.0, y / 3.0, 55);
      if (canvas.Covered(x, y) && t * 0.7 + n * 0.3 > 0.62 + BayerThreshold(x, y) * 0.45)
        canvas.Plot(x, y, DitherRamp(ramp, n * n, x, y));
    }
}

// A curved, upswept roof: eave line at y, half width w, height h.
void DrawRoof(Canvas& canvas, double cx, double y, double w, double h, Colour roof, Colour edge, Colour outline) {
  std::vector<double> shape;
  const int n = 10;
  // Lower edge: the eave line, lifting toward both tips.
  for (int i = 0; i <= n; ++i) {
    const double t = -1.0 + 2.0 * i / n;
    shape.push_back(cx + t * w);
    shape.push_back(y + 1.5 - 2.5 * std::pow(std::abs(t), 6));
  }
  // Upper edge: a concave slope up to the ridge.
  for (int i = n; i >= 0; --i) {
    const double t = -1.0 + 2.0 * i / n;
    const double a = std::abs(t);
    shape.push_back(cx + t * (w * 0.35 + w * 0.65 * a));
    shape.push_back(y - h + h * std::pow(a, 2.2) * 0.85 - 1.0 * std::pow(a, 6));
  }
  Canvas layer(canvas.Width(), canvas.Height());
  layer.FillPolygon(shape, [&](int x, int yy) {
    // Tile rows: every third row darker, the eave row lit.
    if (yy >= static_cast<int>(y)) return edge;
    return ((x + yy) % 3 == 0 || yy % 3 == 0) ? roof : MixColour(roof, edge, 0.0);
  });
  layer.OutlineOutside(outline);
  canvas.Stamp(layer);
  // Lit eave line under the tiles.
  for (int x = static_cast<int>(cx - w * 0.9); x <= static_cast<int>(cx + w * 0.9); ++x)
    canvas.Plot(x, static_cast<int>(y), edge);
}

// A three-tier castle keep on a stone base; (cx, baseY) is the foot of the wall.
void DrawCastle(Canvas& canvas, double cx, double baseY, double s, const Look& look) {
  Canvas c(canvas.Width(), canvas.Height());
  // Stone base with curved, battered sides.
  const double baseH = 11 * s, baseTop = baseY - baseH;
  for (int y = static_cast<int>(baseTop); y < static_cast<int>(baseY); ++y) {
    const double f = (y - baseTop) / baseH;
    const double half = 19 * s + 5 * s * f * f;
    for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
      const bool joint = (y % 4 == 0) || ((x + (y / 4) * 3) % 7 == 0);
      const double lit = (x - cx) / half;
      c.Plot(x, y, joint ? look.stoneDark : (lit < 0.2 ? look.stone : DitherRamp({look.stone, look.stoneDark}, lit, x, y)));
    }
  }
  struct Tier {
    double half, wallH, roofW, roofH;
  };
  const Tier tiers[] = {{18 * s, 9 * s, 25 * s, 6 * s}, {13 * s, 8 * s, 19 * s, 6 * s}, {8.5 * s, 7 * s, 13 * s, 6 * s}};
  double y = baseTop;
  for (int i = 0; i < 3; ++i) {
    const Tier& t = tiers[i];
    const double top = y - t.wallH;
    c.FillRect(static_cast<int>(cx - t.half), static_cast<int>(top), static_cast<int>(cx + t.half) + 1,
               static_cast<int>(y), [&](int x, int yy) {
                 const double lit = (x - (cx - t.half)) / (2 * t.half);
                 return lit < 0.55 ? look.wallLit : DitherRamp({look.wallLit, look.wallShade}, (lit - 0.55) * 3, x, yy);
               });
    // A row of windows, a few of them lit.
    const int count = static_cast<int>(t.half * 2 / (4 * s));
    for (int k = 0; k < count; ++k) {
      const int wx = static_cast<int>(cx - t.half + 2 * s + k * 4 * s);
      const int wy = static_cast<int>(top + t.wallH * 0.45);
      const Colour lamp = HashUnit(k * 13 + i, 3) > 0.45 ? look.window : look.roof;
      c.FillRect(wx, wy, wx + std::max(1, static_cast<int>(2 * s)), wy + std::max(2, static_cast<int>(2.5 * s)),
                 Flat(lamp));
    }
    DrawRoof(c, cx, top, t.roofW, t.roofH, look.roof, look.roofEdge, look.outline);
    // Triangular gable on the front of the middle roof.
    if (i == 1) {
      c.FillPolygon({cx - 6 * s, top - 1, cx + 6 * s, top - 1, cx, top - 6 * s}, Flat(look.roof));
      c.FillPolygon({cx - 3.5 * s, top - 1.5, cx + 3.5 * s, top - 1.5, cx, top - 4.5 * s}, Flat(look.wallShade));
    }
    y = top - t.roofH + 2 * s;
  }
  // Golden fish on both ends of the top ridge.
  for (int side : {-1, 1}) {
    const int fx = static_cast<int>(cx + side * 5 * s);
    const int fy = static_cast<int>(y - 1);
    c.FillRect(fx - 1, fy - 2, fx + 1, fy + 1, Flat(look.gold));
    c.Plot(fx + side, fy - 3, look.gold);
  }
  c.OutlineOutside(look.outline);
  canvas.Stamp(c);
}

// A five-storey pagoda; (cx, baseY) is the ground under its middle.
void DrawPagoda(Canvas& canvas, double cx, double baseY, double s, const Look& look) {
  Canvas c(canvas.Width(), canvas.Height());
  double y = baseY;
  c.FillRect(static_cast<int>(cx - 11 * s), static_cast<int>(y - 2 * s), static_cast<int>(cx + 11 * s) + 1,
             static_cast<int>(y), Flat(look.stoneDark));
  y -= 2 * s;
  for (int i = 0; i < 5; ++i) {
    const double half = (8.5 - 1.0 * i) * s;
    const double wallH = (i == 0 ? 7 : 4.5) * s;
    c.FillRect(static_cast<int>(cx - half), static_cast<int>(y - wallH), static_cast<int>(cx + half) + 1,
               static_cast<int>(y), [&](int x, int yy) {
                 if (x == static_cast<int>(cx)) return look.lacquerDark;
                 return x < cx ? look.lacquer : DitherRamp({look.lacquer, look.lacquerDark}, 0.6, x, yy);
               });
    y -= wallH;
    DrawRoof(c, cx, y, (15 - 1.6 * i) * s, 3.5 * s, look.roof, look.roofEdge, look.outline);
    y -= 3 * s;
  }
  // The spire with its rings.
  for (int k = 0; k < static_cast<int>(13 * s); ++k) {
    c.Plot(static_cast<int>(cx), static_cast<int>(y - k), look.gold);
    if (k % 3 == 1 && k < 10 * s) {
      c.Plot(static_cast<int>(cx) - 1, static_cast<int>(y - k), look.gold);
      c.Plot(static_cast<int>(cx) + 1, static_cast<int>(y - k), look.gold);
    }
  }
  c.OutlineOutside(look.outline);
  canvas.Stamp(c);
}

// A Japanese black pine: a leaning trunk with flat cloud-like pads of needles.
void DrawPine(Canvas& canvas, double x, double baseY, double height, double lean, int seed, const Look& look,
              bool outline = true) {
  Canvas c(canvas.Width(), canvas.Height());
  const double topX = x + lean * height, topY = baseY - height;
  const double trunkR = std::max(1.0, height / 22);
  for (int k = 0; k <= 20; ++k) {
    const double t = k / 20.0;
    const double bend = std::sin(t * 3.14159) * height * 0.12 * (HashUnit(seed, 4) - 0.5);
    c.FillEllipse(x + (topX - x) * t + bend, baseY - height * t, trunkR * (1.2 - 0.6 * t), trunkR,
                  Flat(look.trunk));
  }
  const int pads = 4 + static_cast<int>(height / 16);
  for (int i = 0; i < pads; ++i) {
    const double t = 0.35 + 0.65 * i / (pads - 1);
    const double side = (i % 2 == 0 ? -1 : 1) * (0.25 + 0.35 * HashUnit(i, seed)) * (1.1 - t) * height * 0.9;
    const double px = x + (topX - x) * t + side;
    const double py = baseY - height * t;
    const double rx = height * (0.26 - 0.12 * t) + 2, ry = rx * 0.38 + 1;
    // Branch from the trunk to the pad.
    c.Stroke(x + (topX - x) * t, py + ry * 0.5, px, py + ry * 0.3, std::max(0.6, trunkR * 0.5), Flat(look.trunk));
    for (int yy = static_cast<int>(py - ry - 2); yy <= static_cast<int>(py + ry + 2); ++yy)
      for (int xx = static_cast<int>(px - rx - 2); xx <= static_cast<int>(px + rx + 2); ++xx) {
        const double dx = (xx - px) / rx, dy = (yy - py) / ry;
        const double edge = 1.0 + (Noise2(xx * 0.45, yy * 0.6, seed + i) - 0.5) * 0.55;
        if (dx * dx + dy * dy > edge) continue;
        // Light from the upper left: the top of each pad is bright, its belly dark.
        const double lightT = std::clamp(0.5 - dy * 0.55 - dx * 0.15, 0.0, 1.0);
        c.Plot(xx, yy, DitherRamp(look.pine, lightT, xx, yy));
      }
  }
  if (outline) c.OutlineOutside(look.outline);
  canvas.Stamp(c);
}

// A red torii gate: (cx, baseY) is the ground between its posts.
void DrawTorii(Canvas& canvas, double cx, double baseY, double s, const Look& look) {
  Canvas c(canvas.Width(), canvas.Height());
  const double h = 22 * s;
  for (int side : {-1, 1}) {
    const double px = cx + side * 8 * s;
    c.FillPolygon({px - 1.4 * s, baseY, px + 1.4 * s, baseY, px + 1.0 * s, baseY - h, px - 1.0 * s, baseY - h},
                  [&](int x, int) { return x < px ? look.lacquer : look.lacquerDark; });
  }
  // Lower tie beam and the curved top lintel with its black cap.
  c.FillRect(static_cast<int>(cx - 11 * s), static_cast<int>(baseY - h * 0.72), static_cast<int>(cx + 11 * s),
             static_cast<int>(baseY - h * 0.72 + 1.6 * s), Flat(look.lacquer));
  std::vector<double> top;
  for (int i = 0; i <= 12; ++i) {
    const double t = -1 + i / 6.0;
    top.push_back(cx + t * 15 * s);
    top.push_back(baseY - h - 1.6 * s * t * t);
  }
  for (int i = 12; i >= 0; --i) {
    const double t = -1 + i / 6.0;
    top.push_back(cx + t * 14 * s);
    top.push_back(baseY - h + 2.6 * s - 1.6 * s * t * t);
  }
  c.FillPolygon(top, [&](int, int y) { return y < baseY - h + 0.8 * s ? look.roof : look.lacquer; });
  c.OutlineOutside(look.outline);
  canvas.Stamp(c);
}

// Rows of town roofs: little houses side by side along a line.
void DrawTown(Canvas& canvas, int x0, int x1, double baseY, double s, int seed, const Look& look) {
  Canvas c(canvas.Width(), canvas.Height());
  double x = x0;
  int i = 0;
  while (x < x1) {
    const double w = (7 + 5 * HashUnit(i, seed)) * s;
    const double wallH = (4 + 3 * HashUnit(i, seed + 1)) * s;
    const double by = baseY + (HashUnit(i, seed + 2) - 0.5) * 3 * s;
    c.FillRect(static_cast<int>(x - w / 2), static_cast<int>(by - wallH), static_cast<int>(x + w / 2),
               static_cast<int>(by + 6 * s), [&](int xx, int yy) {
                 return DitherRamp({look.wallShade, look.roof}, (yy - (by - wallH)) / (wallH + 6 * s) + 0.2, xx, yy);
               });
    if (HashUnit(i, seed + 3) > 0.5)
      c.FillRect(static_cast<int>(x - 1), static_cast<int>(by - wallH * 0.6), static_cast<int>(x + 1),
                 static_cast<int>(by - wallH * 0.6 + 2), Flat(look.window));
    DrawRoof(c, x, by - wallH, w * 0.65, 3.5 * s, look.roof, look.roofEdge, look.outline);
    x += w * 0.85;
    ++i;
  }
  canvas.Stamp(c);
}

// Scatters small stars over the uncovered part of a region.
void DrawStars(Canvas& canvas, int x0, int y0, int x1, int y1, int count, int seed, Colour bright, Colour dim,
               const std::vector<std::pair<int, int>>& keepClear = {}) {
  for (int i = 0; i < count; ++i) {
    const int x = x0 + static_cast<int>(HashUnit(i, seed) * (x1 - x0));
    const int y = y0 + static_cast<int>(HashUnit(i, seed + 1) * (y1 - y0));
    bool clear = true;
    for (size_t k = 0; k + 1 < keepClear.size(); k += 2)
      if (x >= keepClear[k].first && y >= keepClear[k].second && x < keepClear[k + 1].first &&
          y < keepClear[k + 1].second)
        clear = false;
    if (!clear || canvas.Covered(x, y)) continue;
    const bool big = HashUnit(i, seed + 2) > 0.85;
    canvas.Plot(x, y, big ? bright : dim);
    if (big) {
      canvas.Plot(x - 1, y, dim);
      canvas.Plot(x + 1, y, dim);
      canvas.Plot(x, y - 1, dim);
      canvas.Plot(x, y + 1, dim);
    }
  }
}

// ---------------------------------------------------------------------------
// The castle landscape shared by the scene card (night) and the closing
// picture (dawn): far range with a snowy peak, castle on the right hill, a
// pagoda on the left, a town below, pines and a tiled wall in front.
void DrawCastleLandscape(Canvas& canvas, const Look& look) {
  const int w = canvas.Width(), h = canvas.Height();
  DrawRange(canvas, 128, 24, 40, 11, 150, look.farHills, look.rim);
  DrawPeak(canvas, 118, 82, 62, 132, look);
  DrawMist(canvas, 122, 138, look.mist);
  DrawRange(canvas, 150, 18, 30, 23, 200, look.midHills, look.rim);
  // Small pines dotting the mid hills.
  for (int i = 0; i < 18; ++i) {
    const int px = static_cast<int>(HashUnit(i, 61) * w);
    const double top = Ridge(px, 150, 18, 30, 23);
    DrawPine(canvas, px, top + 5, 9 + 5 * HashUnit(i, 62), 0.05, 100 + i, look, false);
  }
  DrawCastle(canvas, 214, 150, 1.35, look);
  DrawPagoda(canvas, 62, 160, 1.3, look);
  DrawTown(canvas, 86, 196, 174, 1.0, 5, look);
  // Foreground: a dark bank with a tiled garden wall across the bottom.
  DrawRange(canvas, 196, 10, 50, 31, h, look.ground, look.rim);
  Canvas wall(w, h);
  wall.FillRect(0, 186, w, 194, [&](int x, int y) { return y == 186 ? look.roofEdge : (x % 4 == 0 ? look.roof : look.wallShade); });
  wall.FillRect(0, 194, w, 206, [&](int x, int y) {
    return y < 196 ? look.roof : DitherRamp({look.wallLit, look.wallShade}, (y - 196) / 10.0 + 0.3, x, y);
  });
  wall.FillRect(0, 206, w, h, VerticalRamp(206, 222, look.ground));
  for (int x = 10; x < w; x += 36) wall.FillRect(x, 196, x + 3, 206, Flat(look.trunk));
  wall.OutlineOutside(look.outline);
  canvas.Stamp(wall);
  DrawPine(canvas, 8, 214, 80, 0.12, 7, look);
  DrawPine(canvas, 246, 216, 52, -0.25, 9, look);
}

Look NightLook() {
  Look look;
  look.farHills = {Rgb(0x30, 0x30, 0x80), Rgb(0x30, 0x20, 0x80), Rgb(0x20, 0x10, 0x30), Rgb(0x10, 0x10, 0x30)};
  look.snow = Rgb(0xB0, 0xB0, 0xB0);
  look.snowShade = Rgb(0x80, 0x80, 0xB0);
  look.mist = {Rgb(0x30, 0x30, 0x80), Rgb(0x80, 0x80, 0xB0)};
  look.midHills = {Rgb(0x10, 0x30, 0x30), Rgb(0x10, 0x20, 0x30), Rgb(0x10, 0x10, 0x20), Rgb(0x00, 0x10, 0x10)};
  look.rim = Rgb(0x80, 0x80, 0xB0);
  look.wallLit = Rgb(0xB0, 0xB0, 0xB0);
  look.wallShade = Rgb(0x80, 0x80, 0xA0);
  look.roof = Rgb(0x10, 0x20, 0x30);
  look.roofEdge = Rgb(0x30, 0x30, 0x80);
  look.stone = Rgb(0x30, 0x30, 0x30);
  look.stoneDark = Rgb(0x20, 0x20, 0x30);
  look.window = Rgb(0xB0, 0x90, 0x30);
  look.gold = Rgb(0xB0, 0x90, 0x10);
  look.lacquer = Rgb(0x90, 0x10, 0x10);
  look.lacquerDark = Rgb(0x30, 0x10, 0x10);
  look.pine = {Rgb(0x00, 0x10, 0x10), Rgb(0x00, 0x20, 0x10), Rgb(0x10, 0x30, 0x20), Rgb(0x20, 0x80, 0x30)};
  look.trunk = Rgb(0x20, 0x10, 0x10);
  look.ground = {Rgb(0x10, 0x10, 0x20), Rgb(0x00, 0x00, 0x10)};
  look.outline = Rgb(0x00, 0x00, 0x10);
  return look;
}

Look DawnLook() {
  Look look;
  look.farHills = {0x9C6098, 0x7A4888, 0x583870, 0x3C2858};
  look.snow = 0xFFF0E8;
  look.snowShade = 0xE8A8B8;
  look.mist = {0xE8A0A8, 0xF8D0C0};
  look.midHills = {0x4A5070, 0x384060, 0x283048, 0x1C2238};
  look.rim = 0xFFD0A0;
  look.wallLit = 0xFFF0E0;
  look.wallShade = 0xC8A8B8;
  look.roof = 0x303850;
  look.roofEdge = 0x8890B8;
  look.stone = 0x786878;
  look.stoneDark = 0x504458;
  look.window = 0xFFE080;
  look.gold = 0xF8D040;
  look.lacquer = 0xE03828;
  look.lacquerDark = 0x902018;
  look.pine = {0x102818, 0x1C4028, 0x2C6030, 0x58903C};
  look.trunk = 0x402820;
  look.ground = {0x2A2438, 0x181424};
  look.outline = kInk;
  return look;
}

// ---------------------------------------------------------------------------
// img_subtitle: the scene card. The sky is left open for the card's colour
// fade, the rising moon and the "SCENE" title; only a few stars sit in it.
void DrawSceneCard(PictureBook& book) {
  Canvas canvas(256, 240);
  const Look look = NightLook();
  DrawCastleLandscape(canvas, look);
  // Stars keep away from the title text and the tally texts later laid over this sky.
  DrawStars(canvas, 0, 0, 256, 110, 70, 77, Rgb(0xB0, 0xB0, 0xB0), Rgb(0x80, 0x80, 0xB0), {{50, 40}, {220, 120}});
  canvas.Repaint([](int, int, Colour c) { return SnapCardColour(c); });
  book.Put(Img::img_subtitle, 0, canvas.Image());
  book.Put(Img::img_subtitle, 1, canvas.Mask());
}

// img_ed: the same place at daybreak, with a scroll across the middle for the
// "DREAM IS MORE CONTINUED..." line (black text at pixel 40, 150).
void DrawClosingPicture(PictureBook& book) {
  Canvas canvas(256, 240);
  const Look look = DawnLook();
  canvas.FillRect(0, 0, 256, 240, VerticalRamp(0, 132, {0x182050, 0x383878, 0x704890, 0xC05890, 0xF07878, 0xF8A860,
                                                         0xFFD890, 0xFFF0C0}));
  // The rising sun behind the far range, with a soft dithered halo.
  for (int y = 40; y < 140; ++y)
    for (int x = 60; x < 200; ++x) {
      const double d = std::hypot(x - 128.0, (y - 124.0) * 1.1);
      if (d < 22) canvas.Plot(x, y, d < 20 ? (y < 112 ? 0xFFF8E0 : 0xFFE8A0) : 0xFFD070);
      else if (d < 44 && (44 - d) / 22 * 0.6 > BayerThreshold(x, y))
        canvas.Plot(x, y, MixColour(canvas.Get(x, y), 0xFFE8B0, 0.45));
    }
  // Thin cloud streaks across the sun.
  for (int i = 0; i < 7; ++i) {
    const int cy = 60 + i * 9;
    const int cx = static_cast<int>(HashUnit(i, 5) * 200);
    const int len = 30 + static_cast<int>(HashUnit(i, 6) * 60);
    canvas.FillEllipse(cx + len / 2.0, cy, len / 2.0, 1.6, Flat(MixColour(0xF8C0A0, 0x805080, i / 10.0)));
    canvas.FillRect(cx + 4, cy + 1, cx + len - 4, cy + 2, Flat(MixColour(0xA05888, 0x583870, i / 10.0)));
  }
  DrawCastleLandscape(canvas, look);
  // Petals drifting across the scene.
  for (int i = 0; i < 40; ++i) {
    const int x = static_cast<int>(HashUnit(i, 31) * 256);
    const int y = static_cast<int>(HashUnit(i, 32) * 220);
    if (y > 140 && y < 176) continue;
    canvas.Plot(x, y, 0xFFB0D8);
    canvas.Plot(x + 1, y, 0xF060A8);
    if (HashUnit(i, 33) > 0.5) canvas.Plot(x, y + 1, 0xF060A8);
  }
  // The scroll: parchment between two wooden rollers.
  Canvas scroll(256, 240);
  scroll.FillRect(26, 145, 232, 171, [](int x, int y) {
    const double grain = Noise2(x / 9.0, y / 2.0, 8);
    return DitherRamp({0xFFF4D8, 0xF4E2B8, 0xE0C890}, grain * 0.8 + (y > 167 ? 0.5 : 0.0), x, y);
  });
  scroll.FillRect(26, 145, 232, 147, Flat(0xC8A868));
  scroll.FillRect(26, 169, 232, 171, Flat(0xC8A868));
  for (int side : {0, 1}) {
    const int rx = side == 0 ? 19 : 232;
    scroll.FillRect(rx, 141, rx + 7, 175, [](int x, int) { return (x % 7) < 3 ? 0xA86A34 : 0x70401C; });
    scroll.FillRect(rx + 1, 139, rx + 6, 141, Flat(0xF8D840));
    scroll.FillRect(rx + 1, 175, rx + 6, 177, Flat(0xF8D840));
  }
  scroll.OutlineOutside(kInk);
  canvas.Stamp(scroll);
  canvas.Repaint([](int, int, Colour c) { return c; });
  // Every pixel is covered: the card picture serves as this picture's mask.
  book.Put(Img::img_ed, 0, canvas.Image());
}

}  // namespace

void DrawScreenPictures(PictureBook& book) {
  DrawSceneCard(book);
  DrawClosingPicture(book);
}
