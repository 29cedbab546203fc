// Title, card, ending, distant scenery and radar pictures, drawn in code.
#include <algorithm>
#include <cmath>
#include <functional>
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
  std::vector<Colour> farHills;  // far range, top to foot
  Colour snow, snowShade;
  std::vector<Colour> mist;      // haze over the foot of the far range
  std::vector<Colour> midHills;  // wooded hills, top to foot
  Colour rim;                    // light catching the top edge of silhouettes
  Colour wallLit, wallShade;     // castle and house plaster
  Colour plasterDark;            // plaster in shadow (the town's house fronts)
  Colour ridge;                  // moonlit or sunlit ridge tiles: the top edge of every terrace
  std::vector<Colour> blossom;   // cherry trees in the town's gardens, dark to light
  Colour roof, roofEdge;         // tiles and their lit eave line
  Colour stone, stoneDark;       // castle base
  Colour window;                 // lit windows
  Colour gold;                   // roof ornaments
  Colour lacquer, lacquerDark;   // pagoda and torii red
  std::vector<Colour> pine;      // pine needles, dark to light
  Colour trunk;
  std::vector<Colour> ground;  // foreground, top to bottom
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
        c = DitherRamp(look.farHills, std::clamp(t * 0.7 + 0.3 * std::clamp(side + 0.3, 0.0, 1.0), 0.0, 1.0), x, y);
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
      c.Plot(x, y,
             joint ? look.stoneDark : (lit < 0.2 ? look.stone : DitherRamp({look.stone, look.stoneDark}, lit, x, y)));
    }
  }
  struct Tier {
    double half, wallH, roofW, roofH;
  };
  const Tier tiers[] = {
      {18 * s, 9 * s, 25 * s, 6 * s}, {13 * s, 8 * s, 19 * s, 6 * s}, {8.5 * s, 7 * s, 13 * s, 6 * s}};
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
  const double topX = x + lean * height;
  const double trunkR = std::max(1.0, height / 22);
  for (int k = 0; k <= 20; ++k) {
    const double t = k / 20.0;
    const double bend = std::sin(t * 3.14159) * height * 0.12 * (HashUnit(seed, 4) - 0.5);
    c.FillEllipse(x + (topX - x) * t + bend, baseY - height * t, trunkR * (1.2 - 0.6 * t), trunkR, Flat(look.trunk));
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
    // Dark house fronts under the eaves, a paper window glowing in some.
    c.FillRect(static_cast<int>(x - w / 2), static_cast<int>(by - wallH), static_cast<int>(x + w / 2),
               static_cast<int>(by + 8 * s), [&](int xx, int yy) {
                 return DitherRamp({look.roof, look.outline}, (yy - (by - wallH)) / (wallH + 8 * s), xx, yy);
               });
    c.FillRect(static_cast<int>(x - w / 2), static_cast<int>(by - wallH + 1), static_cast<int>(x - w / 2) + 1,
               static_cast<int>(by + 8 * s), Flat(look.roofEdge));
    if (HashUnit(i, seed + 3) > 0.35) {
      const int wx = static_cast<int>(x - w / 4 + HashUnit(i, seed + 4) * w / 3);
      c.FillRect(wx, static_cast<int>(by - wallH * 0.5), wx + std::max(2, static_cast<int>(2 * s)),
                 static_cast<int>(by - wallH * 0.5 + 2 * s), Flat(look.window));
    }
    DrawRoof(c, x, by - wallH, w * 0.72, 4.5 * s, look.roof, look.roofEdge, look.outline);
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
// The castle town shared by the scene card (night) and the closing picture
// (dawn), and stretched over layout 3's floors as the early bonus stage.
//
// Above kCardHorizon lie the far range, the castle, the pagoda and the hills.
// On the card they are black silhouettes, solid or dithered against the
// card's fading sky: the card is also the mask of the closing picture laid
// over the tally, whose lines stand in rows 51..111, and only black there
// keeps every trace of the texts out of the closing picture.
//
// Below it the town climbs the hill in six terraces. The bonus stage
// stretches the card from 240 to 560 rows over layout 3's floors, so each
// terrace's lit top edge lies on the card row of one floor: floor i's
// surface, picture row 512 - 48 i, falls in card row (512 - 48 i) * 3 / 7.
constexpr int kCardTextTop = 48;  // first row the tally's texts reach, with a margin
constexpr int kCardHorizon = 116;
constexpr int CardRowOfFloor(int i) { return (512 - 48 * i) * 3 / 7; }
static_assert(CardRowOfFloor(5) == kCardHorizon);

// The skyline: far range and peak, the castle on the right, the pagoda on the
// left, wooded hills in front. Each layer is handed to `place` with the
// density its silhouette takes on the card (far layers thinner).
void DrawCastleSkyline(int w, int h, const Look& look, const std::function<void(const Canvas&, double)>& place) {
  Canvas far(w, h);
  DrawRange(far, 102, 14, 40, 11, kCardHorizon, look.farHills, look.rim);
  DrawPeak(far, 118, 66, 64, 110, look);
  DrawMist(far, 98, 112, look.mist);
  place(far, 0.4);
  Canvas hills(w, h);
  DrawRange(hills, 110, 8, 30, 23, kCardHorizon, look.midHills, look.rim);
  for (int i = 0; i < 14; ++i) {
    const int px = static_cast<int>(HashUnit(i, 61) * w);
    const double top = Ridge(px, 110, 8, 30, 23);
    DrawPine(hills, px, top + 4, 7 + 4 * HashUnit(i, 62), 0.05, 100 + i, look, false);
  }
  place(hills, 0.7);
  Canvas keep(w, h);
  DrawCastle(keep, 198, kCardHorizon, 1.3, look);
  DrawPagoda(keep, 48, kCardHorizon - 2, 1.0, look);
  place(keep, 1.0);
}

// A continuous roof along the whole width: its lit ridge is the terrace's
// top edge on `edge`, tile ribs below, a lit eave on row `eave`.
void DrawTerraceRoof(Canvas& canvas, int edge, int eave, const Look& look, int seed) {
  canvas.FillRect(0, edge, canvas.Width(), eave + 1, [&](int x, int y) {
    if (y == edge) return look.ridge;
    if (y == edge + 1) return look.roofEdge;
    if (y == eave) return (x + seed) % 3 == 1 ? look.wallLit : look.roofEdge;  // round tile ends
    const int rib = (x + seed + (y - edge) / 2) % 3;
    return rib == 0 ? look.outline : (rib == 1 ? look.roof : DitherRamp({look.roof, look.roofEdge}, 0.3, x, y));
  });
  // Gables break the run of tiles here and there, always below the edge.
  for (int k = 0; k < 5; ++k) {
    const int cx = 20 + static_cast<int>(HashUnit(k, seed) * 216);
    const int half = 4 + static_cast<int>(HashUnit(k, seed + 1) * 3);
    for (int d = 0; d <= half && edge + 2 + d <= eave; ++d)
      for (int x = cx - d; x <= cx + d; ++x)
        canvas.Plot(x, edge + 2 + d, std::abs(x - cx) == d ? look.roofEdge : look.wallShade);
  }
}

// House fronts between an eave and the next terrace's shadow: plaster or
// dark boards between posts, lattice windows, some of them lit.
void DrawHouseFronts(Canvas& canvas, int top, int bottom, const Look& look, int seed) {
  int x = -static_cast<int>(HashUnit(0, seed) * 10);
  for (int i = 0; x < canvas.Width(); ++i) {
    const int width = 14 + static_cast<int>(HashUnit(i, seed + 1) * 14);
    const bool plaster = HashUnit(i, seed + 2) > 0.45;
    const bool lit = HashUnit(i, seed + 3) > 0.35;
    canvas.FillRect(x, top, x + width, bottom + 1, [&](int xx, int yy) {
      const int u = xx - x;
      if (u == 0) return look.outline;
      if (u == 1) return look.trunk;
      if (yy == top) return look.outline;  // shadow under the eave
      if (plaster) return yy == top + 1 ? look.wallLit : (yy >= bottom - 1 ? look.plasterDark : look.wallShade);
      return (u % 3 == 0) ? look.outline : look.roof;
    });
    // One window per front: a lattice, glowing when someone is home.
    const int wx = x + 4 + static_cast<int>(HashUnit(i, seed + 4) * (width - 12));
    const int wy = top + 2 + (bottom - top - 6) / 2;
    if (lit && plaster)  // lamplight spilling on the plaster round the window
      for (int yy = wy - 1; yy <= wy + 4; ++yy)
        for (int xx = wx - 2; xx <= wx + 7; ++xx)
          if (BayerThreshold(xx, yy) < 0.35) canvas.Plot(xx, yy, MixColour(look.wallShade, look.window, 0.6));
    canvas.FillRect(wx, wy, wx + 6, wy + 4, [&](int xx, int yy) {
      if ((xx - wx) % 2 == 0 || yy == wy + 2) return look.outline;
      return lit ? look.window : look.roof;
    });
    x += width;
  }
}

// A battered wall of fitted stones.
void DrawStoneFace(Canvas& canvas, int top, int bottom, const Look& look, int seed) {
  canvas.FillRect(0, top, canvas.Width(), bottom + 1, [&](int x, int y) {
    const int course = (y - top) / 4;
    const int shift = static_cast<int>(HashUnit(course, seed) * 9);
    const int u = (x + shift) % 9;
    if ((y - top) % 4 == 3 || u == 0) return look.stoneDark;
    if ((y - top) % 4 == 0) return look.plasterDark;  // lit top of each course
    return HashUnit((x + shift) / 9 + course * 40, seed + 1) > 0.5 ? look.stone : look.stoneDark;
  });
}

// Dark foliage along the front of a terrace, lit on top, with round bushes
// and small pines rising to `highest` here and there.
void DrawHedge(Canvas& canvas, int top, int bottom, int highest, const Look& look, int seed) {
  for (int x = 0; x < canvas.Width(); ++x) {
    const int crown = top + static_cast<int>(Noise1(x / 5.0, seed) * (bottom - top) * 0.7);
    for (int y = crown; y <= bottom; ++y)
      canvas.Plot(
          x, y,
          DitherRamp(look.pine, std::clamp(0.75 - 0.25 * (y - crown) - 0.2 * Noise2(x / 3.0, y / 2.0, seed), 0.0, 1.0),
                     x, y));
  }
  for (int k = 0; k < 6; ++k) {
    const double cx = 10 + HashUnit(k, seed + 5) * 236;
    if (std::abs(cx - 128) < 18) continue;  // the stairway stays clear
    const double ry = 2 + HashUnit(k, seed + 6) * (bottom - highest) * 0.4;
    const double rx = ry * 1.8 + 2;
    const double cy = bottom - ry;
    const bool cherry = HashUnit(k, seed + 7) > 0.6;
    canvas.FillEllipse(cx, cy, rx, ry, [&](int x, int y) {
      const double t = 0.85 - 0.6 * (y - (cy - ry)) / (2 * ry) - 0.15 * (x - cx) / rx +
                       0.25 * (Noise2(x / 2.0, y / 2.0, seed) - 0.5);
      return DitherRamp(cherry ? look.blossom : look.pine, std::clamp(t, 0.0, 1.0), x, y);
    });
  }
}

// The stone stairway up the middle of the town, between posts, from one
// terrace's eave down to the next terrace's edge.
constexpr int kStairLeft = 118, kStairRight = 138;
void DrawStairs(Canvas& canvas, int top, int bottom, const Look& look) {
  canvas.FillRect(kStairLeft, top, kStairRight + 1, bottom + 1, [&](int x, int y) {
    if (x == kStairLeft || x == kStairRight) return look.outline;
    if (x == kStairLeft + 1 || x == kStairRight - 1) return look.stoneDark;
    const int v = (bottom - y) % 3;
    if (v == 0) return look.stoneDark;                               // riser in shadow
    if (v == 2) return x < 128 ? look.wallShade : look.plasterDark;  // lit step nose
    return look.stone;
  });
}

void DrawTerraces(Canvas& canvas, const Look& look) {
  const int w = canvas.Width();
  const int e[6] = {CardRowOfFloor(0), CardRowOfFloor(1), CardRowOfFloor(2),
                    CardRowOfFloor(3), CardRowOfFloor(4), CardRowOfFloor(5)};
  // Floor 5: the castle's outer wall, a tiled cap over white plaster with
  // loopholes, on a stone face.
  canvas.FillRect(0, e[5], w, e[5] + 3, [&](int x, int y) {
    if (y == e[5]) return look.ridge;
    if (y == e[5] + 2) return x % 3 == 1 ? look.wallLit : look.roof;
    return look.roof;
  });
  canvas.FillRect(0, e[5] + 3, w, e[5] + 10, [&](int x, int y) {
    const int u = x % 16;
    if (y >= e[5] + 5 && y <= e[5] + 7 && (u == 6 || u == 7)) return look.outline;  // loopholes
    if (y >= e[5] + 5 && y <= e[5] + 6 && u == 12) return look.outline;
    return y == e[5] + 3 ? look.plasterDark : (y == e[5] + 9 ? look.plasterDark : look.wallShade);
  });
  DrawStoneFace(canvas, e[5] + 10, e[4] - 1, look, 3);
  DrawStairs(canvas, e[5] + 10, e[4] - 1, look);
  // Floors 4 to 2: rows of town houses under long roofs, hedges between.
  for (int k = 4; k >= 2; --k) {
    const int eave = e[k] + 5;
    DrawHouseFronts(canvas, eave + 1, e[k - 1] - 4, look, 10 * k);
    DrawHedge(canvas, e[k - 1] - 4, e[k - 1] - 1, eave + 4, look, 7 * k);
    DrawStairs(canvas, eave + 1, e[k - 1] - 1, look);
    DrawTerraceRoof(canvas, e[k], eave, look, k);
  }
  // Floor 1: the garden wall, a tiled coping over plaster between posts.
  canvas.FillRect(0, e[1], w, e[1] + 3, [&](int x, int y) {
    if (y == e[1]) return look.ridge;
    return x % 4 == 0 ? look.outline : look.roof;
  });
  canvas.FillRect(0, e[1] + 3, w, e[0], [&](int x, int y) {
    if ((x + 2) % 32 < 3) return x % 32 == 30 ? look.trunk : look.outline;
    const int v = y - e[1] - 3;
    return v == 0 ? look.outline : (v == 1 ? look.wallLit : (y >= e[0] - 3 ? look.plasterDark : look.wallShade));
  });
  // The town gate in the garden wall: dark doors with studs, open stairs behind.
  canvas.FillRect(kStairLeft - 2, e[1] + 3, kStairRight + 3, e[0], [&](int x, int y) {
    if (x < kStairLeft || x > kStairRight) return look.trunk;
    if (x == 128) return look.outline;
    return ((x + y) % 4 == 0 && (y - e[1]) % 4 == 1) ? look.gold : look.roof;
  });
  // Floor 0: the lane along the foot of the wall, and the bank below.
  canvas.FillRect(0, e[0], w, canvas.Height(), [&](int x, int y) {
    if (y == e[0]) return look.ridge;
    if (y == e[0] + 1) return look.roofEdge;
    return DitherRamp(look.ground, (y - e[0] - 2) / 16.0 + 0.2 * Noise2(x / 6.0, y / 2.0, 71), x, y);
  });
  // Stone lanterns along the lane, standing below its edge.
  for (int x = 24; x < w; x += 52) {
    canvas.FillRect(x - 2, e[0] + 2, x + 3, e[0] + 3, Flat(look.wallShade));
    canvas.FillRect(x - 1, e[0] + 3, x + 2, e[0] + 6, Flat(look.window));
    canvas.FillRect(x - 1, e[0] + 6, x + 2, e[0] + 10, Flat(look.stoneDark));
  }
}

void DrawCastleLandscape(Canvas& canvas, const Look& look, bool silhouettes) {
  const int w = canvas.Width(), h = canvas.Height();
  DrawCastleSkyline(w, h, look, [&](const Canvas& layer, double density) {
    if (!silhouettes) {
      canvas.Stamp(layer);
      return;
    }
    // Solid shapes keep their lit windows and eave lines as openings, where
    // the card's sky shows through: the tiers and storeys still read.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!layer.Covered(x, y)) continue;
        const Colour c = layer.Get(x, y);
        if (density >= 1.0 && (c == look.window || c == look.roofEdge))
          canvas.Erase(x, y);
        else if (BayerThreshold(x, y) < density)
          canvas.Plot(x, y, 0x000000);
      }
  });
  DrawTerraces(canvas, look);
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
  look.plasterDark = Rgb(0x30, 0x30, 0x80);
  look.ridge = Rgb(0xA0, 0xA0, 0xB0);
  look.blossom = {Rgb(0x30, 0x10, 0x30), Rgb(0x80, 0x30, 0x80), Rgb(0xB0, 0x80, 0xA0), Rgb(0xB0, 0xA0, 0xB0)};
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
  look.plasterDark = 0x8A7090;
  look.ridge = 0xFFD8B0;
  look.blossom = {0x803058, 0xD06090, 0xF8A0C0, 0xFFD8E8};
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
// fade, the rising moon and the "SCENE" title; the skyline stands black
// against it, and a few stars sit above the tally's rows.
void DrawSceneCard(PictureBook& book) {
  Canvas canvas(256, 240);
  const Look look = NightLook();
  DrawCastleLandscape(canvas, look, true);
  // Stars only above the rows the tally's texts reach.
  DrawStars(canvas, 0, 0, 256, kCardTextTop - 2, 40, 77, Rgb(0xB0, 0xB0, 0xB0), Rgb(0x80, 0x80, 0xB0));
  // Whatever a shape left in the tally's rows turns black.
  canvas.Repaint([](int, int y, Colour c) { return y >= kCardTextTop && y < kCardHorizon ? 0 : SnapCardColour(c); });
  book.Put(Img::img_subtitle, 0, canvas.Image());
  book.Put(Img::img_subtitle, 1, canvas.Mask());
}

// img_ed: the same place at daybreak, with a scroll across the middle for the
// "DREAM IS MORE CONTINUED..." line (black text at pixel 40, 150).
void DrawClosingPicture(PictureBook& book) {
  Canvas canvas(256, 240);
  const Look look = DawnLook();
  canvas.FillRect(
      0, 0, 256, 240,
      VerticalRamp(0, 132, {0x182050, 0x383878, 0x704890, 0xC05890, 0xF07878, 0xF8A860, 0xFFD890, 0xFFF0C0}));
  // The rising sun behind the far range, with a soft dithered halo.
  for (int y = 40; y < 150; ++y)
    for (int x = 100; x < 230; ++x) {
      const double d = std::hypot(x - 160.0, (y - 86.0) * 1.05);
      if (d < 20)
        canvas.Plot(x, y, d < 18 ? (x + y < 232 ? 0xFFFFFF : 0xFFF8D0) : 0xF8D840);
      else if (d < 40 && (40 - d) / 20 * 0.5 > BayerThreshold(x, y))
        canvas.Plot(x, y, MixColour(canvas.Get(x, y), 0xFFF0A0, 0.5));
    }
  // Thin cloud streaks across the sun.
  for (int i = 0; i < 7; ++i) {
    const int cy = 60 + i * 9;
    const int cx = static_cast<int>(HashUnit(i, 5) * 200);
    const int len = 30 + static_cast<int>(HashUnit(i, 6) * 60);
    canvas.FillEllipse(cx + len / 2.0, cy, len / 2.0, 1.6, Flat(MixColour(0xF8C0A0, 0x805080, i / 10.0)));
    canvas.FillRect(cx + 4, cy + 1, cx + len - 4, cy + 2, Flat(MixColour(0xA05888, 0x583870, i / 10.0)));
  }
  DrawCastleLandscape(canvas, look, false);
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

// ---------------------------------------------------------------------------
// img_title. Laid over either title background (turning red and white rays,
// or the sunset with the mirrored card picture) and under the game's texts:
// the score lines on top, the moon and ray centre at the upper right (pixels
// 168..230 x 13..76), "VS" at (60, 117), the version at (170, 130), the
// controls line at (30, 142) and the menu panel (53..197 x 157..207), which is
// drawn first and so must stay uncovered.

// A word of the logo: gradient letters, a solid extrusion down to the right,
// a light top edge and an ink outline round the whole.
void DrawLogoWord(Canvas& canvas, const std::string& text, int x, int y, int cellW, int cellH, double slant,
                  const std::vector<Colour>& upper, const std::vector<Colour>& lower, Colour extrusion,
                  Colour extrusionDark, int depth) {
  const int height = 7 * cellH;
  const int horizon = y + height / 2;
  Canvas letters(canvas.Width(), canvas.Height());
  // A chrome face: a light ramp above the horizon line, a dark-to-light one below it.
  DrawBlockText(letters, text, x, y, cellW, cellH, 2, slant, [&](int px, int py) {
    if (py < horizon) return DitherRamp(upper, static_cast<double>(py - y) / (horizon - y), px, py);
    return DitherRamp(lower, static_cast<double>(py - horizon) / (y + height - horizon), px, py);
  });
  // Light from the upper left: the top edge of every stroke catches it.
  Canvas lit = letters;
  lit.Repaint([&](int px, int py, Colour c) { return letters.Covered(px, py - 1) ? c : upper.front(); });
  Canvas word(canvas.Width(), canvas.Height());
  for (int d = depth; d >= 1; --d)
    for (int py = 0; py < canvas.Height(); ++py)
      for (int px = 0; px < canvas.Width(); ++px)
        if (letters.Covered(px, py)) word.Plot(px + d, py + d, d == depth ? extrusionDark : extrusion);
  word.Stamp(lit);
  word.OutlineOutside(kInk);
  canvas.Stamp(word);
}

// The hero, large: a blue-and-white ninja on the roof ridge facing right, a
// kunai forward and his sword raised behind. (fx, fy) is between his feet.
void DrawTitleHero(Canvas& canvas, double fx, double fy) {
  constexpr Colour blue = 0x2050C8, light = 0x70B0F8, navy = 0x183060, white = 0xF8F8F8, skin = 0xF8C8A0,
                   skinShade = 0xC08050, steel = 0xBCBCC8, steelDark = 0x7C7C8C, red = 0xD02818;
  Canvas c(canvas.Width(), canvas.Height());
  // Headband tails streaming behind.
  c.FillPolygon({fx - 4, fy - 42, fx - 13, fy - 47, fx - 20, fy - 45, fx - 12, fy - 42.5, fx - 4, fy - 40}, Flat(red));
  c.FillPolygon({fx - 4, fy - 41, fx - 12, fy - 40, fx - 18, fy - 36, fx - 11, fy - 38.5, fx - 4, fy - 39.5},
                Flat(red));
  // Back arm and the sword it raises.
  c.Stroke(fx - 12, fy - 35, fx - 23, fy - 58, 1.0, Flat(steel));
  c.Stroke(fx - 11.5, fy - 35, fx - 22, fy - 57, 0.5, Flat(white));
  c.FillRect(static_cast<int>(fx - 13), static_cast<int>(fy - 36), static_cast<int>(fx - 9), static_cast<int>(fy - 34),
             Flat(0xF8D840));
  c.Stroke(fx - 11, fy - 34, fx - 9, fy - 30, 1.2, Flat(navy));
  c.Stroke(fx - 5, fy - 30, fx - 10, fy - 33, 2.2, Flat(navy));
  // Legs in a wide stance, the front one bent.
  c.Stroke(fx - 3, fy - 17, fx - 9, fy - 9, 2.8, Flat(navy));
  c.Stroke(fx - 9, fy - 9, fx - 11, fy - 2, 2.5, Flat(navy));
  c.Stroke(fx + 3, fy - 17, fx + 9, fy - 10, 2.8, Flat(blue));
  c.Stroke(fx + 9, fy - 10, fx + 9, fy - 2, 2.5, Flat(blue));
  for (double footX : {fx - 12, fx + 9})
    c.FillRect(static_cast<int>(footX - 2), static_cast<int>(fy - 2), static_cast<int>(footX + 4), static_cast<int>(fy),
               Flat(navy));
  // Body, lit on the left.
  c.FillPolygon({fx - 7, fy - 33, fx + 7, fy - 33, fx + 6, fy - 16, fx - 6, fy - 16},
                [&](int x, int) { return x < fx - 3 ? light : (x < fx + 4 ? blue : navy); });
  c.FillPolygon({fx - 1, fy - 33, fx + 3, fy - 33, fx + 1, fy - 25}, Flat(white));
  c.FillRect(static_cast<int>(fx - 6), static_cast<int>(fy - 21), static_cast<int>(fx + 7), static_cast<int>(fy - 18),
             Flat(white));
  // Head: hood, headband and the face opening looking right.
  c.FillEllipse(fx + 1, fy - 39, 6.8, 6.5, [&](int x, int y) { return (x < fx - 1 && y < fy - 41) ? light : blue; });
  c.FillRect(static_cast<int>(fx - 5), static_cast<int>(fy - 43), static_cast<int>(fx + 8), static_cast<int>(fy - 40),
             Flat(white));
  c.FillRect(static_cast<int>(fx + 2), static_cast<int>(fy - 40), static_cast<int>(fx + 8), static_cast<int>(fy - 36),
             [&](int x, int) { return x < fx + 3 ? skinShade : skin; });
  c.Plot(static_cast<int>(fx + 5), static_cast<int>(fy - 39), kInk);
  c.Plot(static_cast<int>(fx + 5), static_cast<int>(fy - 38), kInk);
  c.FillRect(static_cast<int>(fx + 1), static_cast<int>(fy - 36), static_cast<int>(fx + 8), static_cast<int>(fy - 34),
             Flat(navy));
  // Front arm thrusting a kunai.
  c.Stroke(fx + 5, fy - 30, fx + 13, fy - 26, 2.0, Flat(blue));
  c.FillEllipse(fx + 14.5, fy - 26, 2, 2, Flat(skin));
  c.Stroke(fx + 16, fy - 27, fx + 23, fy - 30, 0.8, Flat(steel));
  c.Plot(static_cast<int>(fx + 24), static_cast<int>(fy - 31), steelDark);
  c.OutlineOutside(kInk);
  canvas.Stamp(c);
}

// A stone lantern standing on the ridge; (cx, baseY) is its foot.
void DrawLantern(Canvas& canvas, double cx, double baseY) {
  constexpr Colour lit = 0xBCBCC8, mid = 0x7C7C8C, dark = 0x3C3C4C;
  auto stone = [&](double left, double right) {
    return [=](int x, int y) {
      const double t = (x - left) / std::max(1.0, right - left);
      return DitherRamp({lit, mid, dark}, t * 1.1 + (Noise2(x / 2.0, y / 2.0, 4) - 0.5) * 0.3, x, y);
    };
  };
  Canvas c(canvas.Width(), canvas.Height());
  c.FillRect(static_cast<int>(cx - 10), static_cast<int>(baseY - 5), static_cast<int>(cx + 11), static_cast<int>(baseY),
             stone(cx - 10, cx + 11));
  c.FillRect(static_cast<int>(cx - 4), static_cast<int>(baseY - 22), static_cast<int>(cx + 5),
             static_cast<int>(baseY - 5), stone(cx - 4, cx + 5));
  c.FillRect(static_cast<int>(cx - 8), static_cast<int>(baseY - 26), static_cast<int>(cx + 9),
             static_cast<int>(baseY - 22), stone(cx - 8, cx + 9));
  // The fire box with its glowing window.
  c.FillRect(static_cast<int>(cx - 7), static_cast<int>(baseY - 38), static_cast<int>(cx + 8),
             static_cast<int>(baseY - 26), stone(cx - 7, cx + 8));
  c.FillRect(static_cast<int>(cx - 4), static_cast<int>(baseY - 36), static_cast<int>(cx + 5),
             static_cast<int>(baseY - 28), [](int x, int y) {
               return DitherRamp({0xFFF4A0, 0xF8D840, 0xF09030}, (y % 8) / 8.0 + (x % 2) * 0.1, x, y);
             });
  c.FillPolygon({cx - 15, baseY - 38, cx + 16, baseY - 38, cx + 13, baseY - 41, cx + 4, baseY - 46, cx - 3, baseY - 46,
                 cx - 12, baseY - 41},
                stone(cx - 15, cx + 16));
  c.FillEllipse(cx + 0.5, baseY - 48, 3, 2.5, stone(cx - 3, cx + 4));
  c.FillRect(static_cast<int>(cx), static_cast<int>(baseY - 53), static_cast<int>(cx + 2), static_cast<int>(baseY - 50),
             Flat(mid));
  c.OutlineOutside(kInk);
  canvas.Stamp(c);
}

// A tiled roof ridge along the bottom of the title, under the menu panel.
void DrawTitleRoof(Canvas& canvas) {
  constexpr Colour tileLit = 0x5A6488, tile = 0x3C3C5C, tileDark = 0x20202E, cap = 0x7C7C8C;
  Canvas c(canvas.Width(), canvas.Height());
  for (int x = 0; x < 256; ++x) {
    const double top = 208 + std::pow(std::abs(x - 128) / 128.0, 2.0) * 6;
    for (int y = static_cast<int>(top); y < 240; ++y) {
      Colour col;
      if (y < top + 3)
        col = (x % 6 == 0) ? tile : cap;  // ridge cap tiles
      else
        col = ((x + (y / 4) * 3) % 6 < 2) ? tileDark : (((y / 4) % 2) ? tile : tileLit);  // rounded tile rows
      c.Plot(x, y, col);
    }
  }
  c.OutlineOutside(kInk);
  canvas.Stamp(c);
}

// A four-pointed throwing star, turned a little, with a bright edge on the
// side facing the light.
void DrawShuriken(Canvas& canvas, double cx, double cy, double r) {
  Canvas c(canvas.Width(), canvas.Height());
  const double turn = 0.35;
  for (int k = 0; k < 4; ++k) {
    const double a = turn + k * 3.14159 / 2;
    const double tipX = cx + std::cos(a) * r, tipY = cy + std::sin(a) * r;
    const double baseL = a - 0.9, baseR = a + 0.55;
    c.FillPolygon({cx + std::cos(baseL) * r * 0.34, cy + std::sin(baseL) * r * 0.34, tipX, tipY,
                   cx + std::cos(baseR) * r * 0.34, cy + std::sin(baseR) * r * 0.34},
                  [&](int x, int y) { return (x - cx) + (y - cy) < -2 ? Colour{0xF8F8F8} : Colour{0xBCBCC8}; });
  }
  c.FillEllipse(cx, cy, r * 0.38, r * 0.38, Flat(0x7C7C8C));
  c.FillEllipse(cx, cy, 1.6, 1.6, Flat(kInk));
  c.OutlineOutside(kInk);
  canvas.Stamp(c);
  // Motion streaks trailing to the lower left.
  for (int k = 0; k < 3; ++k)
    canvas.Line(static_cast<int>(cx - r - 3 - 3 * k), static_cast<int>(cy + 4 + 3 * k),
                static_cast<int>(cx - r - 12 - 4 * k), static_cast<int>(cy + 9 + 3 * k), 0xF8F8F8);
}

void DrawTitle(PictureBook& book) {
  Canvas canvas(256, 240);
  DrawTitleRoof(canvas);
  // Dark sash behind the version and controls lines, trimmed in gold.
  Canvas sash(256, 240);
  sash.FillRect(0, 129, 256, 157, [](int x, int y) {
    if (y == 129 || y == 156) return Colour{0xF8D840};
    if (y == 130 || y == 155) return Colour{0x70401C};
    return DitherRamp({0x183060, 0x141428}, (y - 131) / 24.0, x, y);
  });
  canvas.Stamp(sash);
  // Header tab behind the score lines, which are red and yellow text; it
  // stops short of the moon at the upper right.
  Canvas header(256, 240);
  header.FillPolygon({0, 0, 168, 0, 156, 24, 0, 24}, [](int x, int y) {
    if (y >= 22) return Colour{0xF8D840};
    return DitherRamp({0x141428, 0x183060}, y / 22.0, x, y);
  });
  header.OutlineOutside(kInk);
  canvas.Stamp(header);
  DrawShuriken(canvas, 34, 97, 11);
  DrawLogoWord(canvas, "ZENKUBO", 6, 28, 4, 6, 0.14, {0xFFFFFF, 0xD8ECFF, 0x98C8F8}, {0x183060, 0x2050C8, 0x70B0F8},
               0x0C1830, 0x080C18, 5);
  DrawLogoWord(canvas, "TARUPON", 92, 94, 4, 4, 0.14, {0xFFFFF0, 0xFFF4A0, 0xF8D840}, {0xB02010, 0xF06828, 0xF8B040},
               0x581008, 0x300804, 4);
  // Medallion behind the game's "VS".
  Canvas medal(256, 240);
  medal.FillEllipse(71, 124, 14, 13, Flat(0xF8D840));
  medal.FillEllipse(71, 124, 12, 11, [](int x, int y) {
    return DitherRamp({0xD02818, 0x902018}, (x + y - 180) / 30.0, x, y);
  });
  medal.OutlineOutside(kInk);
  canvas.Stamp(medal);
  DrawTitleHero(canvas, 26, 208);
  DrawLantern(canvas, 226, 208);
  book.Put(Img::img_title, 0, canvas.Mask());
  book.Put(Img::img_title, 1, canvas.Image());
}

// ---------------------------------------------------------------------------
// img_exbg: far scenery of layouts 1..3, seen over the bright lower sky when
// the camera climbs above the stage. Its top is open sky; the picture must
// be covered down to its bottom row, since only sky lies below it.

// Far layers fade toward the pale sky (aerial perspective), near ones darken.
Look DistantLook(Colour far, Colour mid, Colour nearCol, Colour accent) {
  Look look = DawnLook();
  look.farHills = {MixColour(far, 0xFFFFFF, 0.15), far, MixColour(far, mid, 0.5)};
  look.snow = 0xF8F8FF;
  look.snowShade = MixColour(far, 0xFFFFFF, 0.55);
  look.midHills = {MixColour(mid, far, 0.3), mid, MixColour(mid, nearCol, 0.5)};
  look.rim = MixColour(far, 0xFFFFFF, 0.6);
  look.ground = {nearCol, MixColour(nearCol, 0x000000, 0.35)};
  look.pine = {MixColour(nearCol, 0x000000, 0.3), nearCol, MixColour(nearCol, accent, 0.35)};
  look.trunk = MixColour(nearCol, 0x000000, 0.4);
  look.outline = MixColour(nearCol, 0x000000, 0.55);
  return look;
}

// Layout 1: snowy peaks, a hill castle over a town, pines in front.
Canvas DrawMountainCastleScenery() {
  Canvas canvas(256, 107);
  Look look = DistantLook(0xA8A4CC, 0x68688E, 0x2C3448, 0x58903C);
  DrawRange(canvas, 58, 26, 34, 41, 107, look.farHills, look.rim);
  DrawPeak(canvas, 62, 10, 48, 60, look);
  DrawPeak(canvas, 196, 22, 40, 64, look);
  DrawRange(canvas, 76, 20, 26, 42, 107, look.midHills, look.rim);
  Look castle = look;
  castle.wallLit = 0xE8E4F0;
  castle.wallShade = 0xA8A4C0;
  castle.roof = 0x383C58;
  castle.roofEdge = 0x7878A0;
  castle.stone = 0x68688E;
  castle.stoneDark = 0x505070;
  castle.window = 0xF8D840;
  castle.outline = 0x28283C;
  DrawCastle(canvas, 150, 80, 0.75, castle);
  DrawTown(canvas, 96, 210, 92, 0.7, 12, castle);
  DrawRange(canvas, 100, 10, 22, 43, 107, look.ground, look.rim);
  for (int i = 0; i < 12; ++i) {
    const int x = 6 + i * 22 + static_cast<int>(HashUnit(i, 44) * 10);
    DrawPine(canvas, x, Ridge(x, 100, 10, 22, 43) + 4, 10 + 9 * HashUnit(i, 45), 0.1, 200 + i, look, false);
  }
  return canvas;
}

// Layout 2: warm temple hills with a pagoda, a torii and autumn maples.
Canvas DrawTempleHillScenery() {
  Canvas canvas(256, 107);
  Look look = DistantLook(0xD0B4B0, 0x9C7478, 0x4C3034, 0xF09030);
  look.snow = 0xFFF0E8;
  DrawRange(canvas, 62, 22, 44, 51, 107, look.farHills, look.rim);
  DrawPeak(canvas, 150, 24, 56, 66, look);
  DrawRange(canvas, 80, 16, 30, 52, 107, look.midHills, look.rim);
  Look temple = look;
  temple.lacquer = 0xD03828;
  temple.lacquerDark = 0x8C2418;
  temple.roof = 0x3C2C34;
  temple.roofEdge = 0x8C6C70;
  temple.gold = 0xF8D840;
  temple.stoneDark = 0x6C5458;
  temple.outline = 0x281418;
  DrawPagoda(canvas, 70, Ridge(70, 80, 16, 30, 52) + 6, 0.95, temple);
  DrawRange(canvas, 98, 9, 24, 53, 107, look.ground, look.rim);
  // Maples: round crowns in autumn reds along the near hill.
  for (int i = 0; i < 34; ++i) {
    const int x = i * 8 + static_cast<int>(HashUnit(i, 71) * 6);
    const double top = Ridge(x, 98, 9, 24, 53) + 8 * HashUnit(i, 73);
    const double r = 3 + 5 * HashUnit(i, 72);
    Canvas crown(256, 107);
    crown.FillRect(x, static_cast<int>(top - r), x + 1, static_cast<int>(top + 3), Flat(0x402820));
    crown.FillEllipse(x + 0.5, top - r, r * 1.2, r, [&](int px, int py) {
      const double t = std::clamp(0.5 + (py - (top - r)) / (2 * r) + (px - x) / (4 * r), 0.0, 1.0);
      return DitherRamp({0xF8B040, 0xF07030, 0xD03828, 0x8C2418}, t, px, py);
    });
    crown.OutlineOutside(0x281418);
    canvas.Stamp(crown);
  }
  DrawTorii(canvas, 196, Ridge(196, 98, 9, 24, 53) + 3, 0.8, temple);
  return canvas;
}

// Layout 3: a volcano across the sea, islets with pines, a torii in the water
// and a sail on the horizon.
Canvas DrawSeaScenery() {
  Canvas canvas(256, 107);
  Look look = DistantLook(0xA0A8D8, 0x6070A8, 0x283450, 0x58903C);
  DrawRange(canvas, 70, 8, 30, 61, 80, look.farHills, look.rim);
  DrawPeak(canvas, 150, 14, 70, 72, look);
  // The sea: darker toward the viewer, with broken lines of reflected light.
  canvas.FillRect(0, 72, 256, 107, [](int x, int y) {
    const Colour base = DitherRamp({0x7890D8, 0x4868C0, 0x2848A0, 0x183078}, (y - 72) / 34.0, x, y);
    const double glint = Noise2(x / 7.0, y * 0.9, 66);
    return glint > 0.78 ? Colour{0xC8D8F8} : base;
  });
  canvas.FillRect(0, 72, 256, 73, Flat(0xE0E8F8));
  Look islet = look;
  islet.ground = {0x3C3C4C, 0x28283C};
  for (int k = 0; k < 2; ++k) {
    const double cx = k == 0 ? 34 : 226, w = k == 0 ? 30 : 22, top = k == 0 ? 80 : 86;
    Canvas rock(256, 107);
    rock.FillPolygon(
        {cx - w, 100, cx - w * 0.6, top + 4, cx - w * 0.2, top, cx + w * 0.5, top + 2, cx + w, 100}, [&](int x, int y) {
          return DitherRamp({0x6C6C80, 0x3C3C4C, 0x28283C}, (x - (cx - w)) / (2 * w) + (y - top) / 40.0, x, y);
        });
    rock.OutlineOutside(0x141420);
    canvas.Stamp(rock);
    DrawPine(canvas, cx - w * 0.2, top + 2, k == 0 ? 24 : 16, 0.18, 300 + k, look);
    canvas.FillRect(static_cast<int>(cx - w - 2), 100, static_cast<int>(cx + w + 2), 102, Flat(0xC8D8F8));
  }
  Look gate = look;
  gate.lacquer = 0xE03828;
  gate.lacquerDark = 0x902018;
  gate.roof = 0x241C28;
  gate.outline = 0x141420;
  DrawTorii(canvas, 132, 100, 0.85, gate);
  canvas.FillRect(116, 100, 150, 101, Flat(0xC8D8F8));
  // A sail far out on the water.
  canvas.FillPolygon({88, 62, 88, 72, 80, 72}, Flat(0xF8F8F8));
  canvas.FillRect(78, 72, 94, 74, Flat(0x404058));
  return canvas;
}

void DrawDistantScenery(PictureBook& book) {
  const Canvas sceneries[] = {DrawMountainCastleScenery(), DrawTempleHillScenery(), DrawSeaScenery()};
  for (int k = 0; k < 3; ++k) {
    book.Put(Img::img_exbg, 2 * k, sceneries[k].Image());
    book.Put(Img::img_exbg, 2 * k + 1, sceneries[k].Mask());
  }
}

// ---------------------------------------------------------------------------
// img_misi: the ending's castle ship sailing left across the screen. The game
// lays its own pieces over it: a flag on the bow pole (28..44 x 32..48), a
// turning piece on the tower top (178..210 x 2..34), the screw at the stern
// (224..256 x 87..119) and bow water (23..87 x 104..136). Two figures walk
// between x 52 and 215 with their feet at y 46, 62, 77 or 93, so the main
// deck and the three tier roofs are walkways at exactly those heights.
void DrawShip(PictureBook& book) {
  constexpr Colour wood = 0x70401C, woodLit = 0xA86A34, woodDark = 0x3A2010, lacquer = 0xD02818, lacquerDark = 0x801810,
                   gold = 0xF8D840, goldDark = 0xC08020, plaster = 0xF0E8D8, plasterShade = 0xC0B4A8, tile = 0x303850,
                   tileLit = 0x687098, sea = 0x000063;
  Canvas canvas(256, 128);
  // Water round the hull's foot, the same blue as the sea band behind the ship.
  canvas.FillRect(0, 114, 256, 128, [](int x, int y) {
    const double n = Noise2(x / 6.0, y / 1.5, 19);
    return n > 0.74 ? Colour{0x3050B0} : (n > 0.64 && BayerThreshold(x, y) > 0.5 ? Colour{0x001890} : sea);
  });
  Canvas hull(256, 128);
  // Hull: a raised prow on the left, a square stern on the right.
  std::vector<double> shape = {4, 72, 10, 76, 20, 90, 236, 90, 246, 84, 248, 104, 240, 112};
  for (int i = 0; i <= 16; ++i) {
    const double t = i / 16.0;
    shape.push_back(240 - t * 208);
    shape.push_back(112 + 8 * std::sin(t * 3.14159) * 0.8);
  }
  shape.insert(shape.end(), {26, 112, 12, 96});
  hull.FillPolygon(shape, [&](int x, int y) {
    if (y < 95) return y < 93 ? lacquer : gold;            // red gunwale and its gold band
    if (y == 100 || y == 101) return goldDark;             // second band
    const double plank = ((y - 96) % 4 == 0) ? 0.9 : 0.2;  // plank seams
    return DitherRamp({woodLit, wood, woodDark}, plank * 0.6 + (y - 96) / 30.0 + (x > 200 ? 0.2 : 0.0), x, y);
  });
  // Shields along the gunwale, each with a gold crest.
  for (int x = 28; x < 232; x += 12) {
    hull.FillRect(x, 86, x + 10, 93, [&](int px, int) { return px < x + 2 ? woodLit : wood; });
    hull.Plot(x + 5, 89, gold);
  }
  hull.FillRect(20, 92, 240, 93, Flat(woodDark));
  hull.OutlineOutside(kInk);
  canvas.Stamp(hull);
  // Bow pole for the flag and a gold ornament on the prow.
  canvas.FillRect(27, 31, 29, 86, [](int x, int) { return x == 27 ? Colour{0xA86A34} : Colour{0x70401C}; });
  canvas.FillEllipse(6, 71, 3, 3, Flat(gold));
  // Three tiers of deck house, each roof a walkway with a railing.
  struct Tier {
    int left, right, roofY, wallTop;
  };
  const Tier tiers[] = {{46, 222, 77, 80}, {58, 214, 62, 65}, {72, 202, 46, 49}};
  constexpr Colour black = 0x282030, blackLit = 0x4C4058;
  int floorY = 93;
  for (size_t k = 0; k < 3; ++k) {
    const Tier& t = tiers[k];
    const bool plastered = k == 2;  // black lacquer below, a white keep storey on top
    Canvas house(256, 128);
    house.FillRect(t.left, t.wallTop, t.right, floorY, [&](int x, int y) {
      const int u = (x - t.left) % 10;
      const bool port = u >= 4 && u < 7 && y > t.wallTop + 4 && y < floorY - 3;
      const bool rim = (u == 3 || u == 7) && y > t.wallTop + 3 && y < floorY - 2;
      if (port) return Colour{kInk};
      if (rim && !plastered) return goldDark;
      if (y == t.wallTop || y == t.wallTop + 1) return plastered ? lacquerDark : goldDark;
      if (plastered)
        return x < t.left + 3 ? plaster
                              : DitherRamp({plaster, plasterShade}, (x - t.left) / double(t.right - t.left), x, y);
      return x < t.left + 3 ? blackLit : DitherRamp({blackLit, black}, (x - t.left) / 40.0, x, y);
    });
    // Walkway roof: dark tiles with a lit lip and eave tips turned up at both ends.
    house.FillRect(t.left - 4, t.roofY, t.right + 4, t.wallTop,
                   [&](int x, int y) { return y == t.roofY ? tileLit : ((x + y) % 3 == 0 ? tileLit : tile); });
    house.FillPolygon({t.left - 4.0, t.roofY + 0.0, t.left - 9.0, t.roofY - 3.0, t.left - 4.0, t.wallTop + 0.0},
                      Flat(tile));
    house.FillPolygon({t.right + 4.0, t.roofY + 0.0, t.right + 9.0, t.roofY - 3.0, t.right + 4.0, t.wallTop + 0.0},
                      Flat(tile));
    for (int x = t.left - 3; x <= t.right + 3; x += 6) house.Plot(x, t.roofY - 1, goldDark);
    house.FillRect(t.left - 4, t.roofY - 2, t.right + 5, t.roofY - 1, Flat(goldDark));
    house.OutlineOutside(kInk);
    canvas.Stamp(house);
    floorY = t.roofY - 2;
  }
  // The tower on the top tier under the turning piece: a gabled roof with gold fish.
  Canvas tower(256, 128);
  tower.FillRect(183, 37, 206, 45, [&](int x, int y) {
    if ((x - 183) % 6 >= 2 && (x - 183) % 6 < 4 && y > 39 && y < 43) return Colour{kInk};
    return x < 187 ? plaster : plasterShade;
  });
  DrawRoof(tower, 194.5, 37, 17, 5, tile, tileLit, kInk);
  tower.Plot(183, 30, gold);
  tower.Plot(206, 30, gold);
  tower.OutlineOutside(kInk);
  canvas.Stamp(tower);
  // Banners on poles at the corners of the first tier.
  for (int x : {40, 226}) {
    canvas.FillRect(x, 56, x + 1, 80, Flat(woodDark));
    canvas.FillRect(x + 1, 57, x + 5, 72, [&](int, int py) { return (py - 57) % 5 == 0 ? gold : lacquer; });
  }
  book.Put(Img::img_misi, 0, canvas.Mask());
  book.Put(Img::img_misi, 1, canvas.Image());
}

// ---------------------------------------------------------------------------
// img_velmor: the radar of the final scene, two halves of one bezel (the
// right half is the second piece drawn mirrored through the same mask). The
// game plots its dots over the middle: from about 12 pixels in from the left
// and 8 down from the top to the bottom row, so the bezel is thin there and
// the screen inside is a dark green on which the red, green and white dots
// stand out.
RgbaImage DrawRadarHalf(bool labelled, RgbaImage* mask) {
  constexpr Colour metalLit = 0xBCBCC8, metal = 0x7C7C8C, metalDark = 0x3C3C4C, screen = 0x0C2818, grid = 0x1C4A2C,
                   gridBright = 0x38A838;
  Canvas c(56, 48);
  const double radius = 7;
  // Bevelled metal: lit outer edge, a dark step down to the screen.
  c.FillRect(0, 0, 56, 48, [&](int x, int y) {
    if (y == 0 || x == 0) return metalLit;
    if (y == 6 || x == 8) return metalDark;
    return (x + y) % 9 == 0 ? metalLit : metal;
  });
  // Round the outer corner.
  for (int y = 0; y < radius; ++y)
    for (int x = 0; x < radius; ++x)
      if (std::hypot(radius - x - 0.5, radius - y - 0.5) > radius) c.Erase(x, y);
  // The screen: grid every eight pixels, darker scan rows, a sweep line.
  c.FillRect(9, 7, 56, 46, [&](int x, int y) {
    if (x == 9 || y == 7) return Colour{kInk};
    if ((x - 10) % 8 == 0 || (y - 8) % 8 == 0) return grid;
    return y % 2 ? screen : Colour{0x102E1C};
  });
  // Range rings round the middle of the bottom edge, where the two halves meet.
  for (int y = 8; y < 46; ++y)
    for (int x = 10; x < 56; ++x) {
      const double d = std::hypot(55.5 - x, 45.5 - y);
      if (std::abs(d - 18) < 0.5 || std::abs(d - 34) < 0.5) c.Plot(x, y, (x + y) % 2 ? gridBright : grid);
    }
  c.FillRect(9, 46, 56, 48, [&](int, int y) { return y == 46 ? metalLit : metalDark; });
  // Rivets down the left side and along the top.
  for (int y = 12; y < 44; y += 8) {
    c.Plot(4, y, metalLit);
    c.Plot(5, y + 1, metalDark);
  }
  for (int x = labelled ? 44 : 16; x < 56; x += 8) {
    c.Plot(x, 3, metalLit);
    c.Plot(x + 1, 4, metalDark);
  }
  // A lamp in the corner: red on one half, green on the other.
  const Colour lamp = labelled ? 0xF87858 : 0xA0E060, lampDark = labelled ? 0xD02818 : 0x38A838;
  c.FillEllipse(6, 6, 2.5, 2.5, [&](int x, int y) { return x + y < 11 ? lamp : lampDark; });
  c.Plot(5, 5, 0xF8F8F8);
  if (labelled) {
    // "RADAR" on a small dark plate, three by five pixel letters.
    static const char* const kLetters[5] = {"##...#..##...#..##.", "#.#.#.#.#.#.#.#.#.#", "##..###.#.#.###.##.",
                                            "#.#.#.#.#.#.#.#.#.#", "#.#.#.#.##..#.#.#.#"};
    c.FillRect(13, 1, 35, 7, Flat(metalDark));
    for (int row = 0; row < 5; ++row)
      for (int col = 0; kLetters[row][col] != 0; ++col)
        if (kLetters[row][col] == '#') c.Plot(15 + col, 1 + row, 0xF8D840);
  }
  if (mask != nullptr) *mask = c.Mask();
  return c.Image();
}

void DrawRadarFrame(PictureBook& book) {
  RgbaImage mask;
  book.Put(Img::img_velmor, 1, DrawRadarHalf(true, &mask));
  book.Put(Img::img_velmor, 2, DrawRadarHalf(false, nullptr));
  book.Put(Img::img_velmor, 0, mask);
}

}  // namespace

void DrawScreenPictures(PictureBook& book) {
  DrawSceneCard(book);
  DrawClosingPicture(book);
  DrawTitle(book);
  DrawDistantScenery(book);
  DrawShip(book);
  DrawRadarFrame(book);
}
