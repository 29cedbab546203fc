// Drawing primitives: nearest-neighbour scaled sprites with their own
// transparency, raster copies through masks, outlined text, boxes and lines.
#include "render/primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace {

int ToPx(double units) { return RoundHalfEven(units / kUnitsPerPixel); }

// Draws img scaled into the pixel columns [x0, x1) and rows [y0, y1) of the
// back buffer, mirrored when asked; only opaque pixels are copied.
void StretchSprite(Surface& dst, const RgbaImage& img, int x0, int y0, int x1, int y1, bool mirror) {
  const int w = x1 - x0;
  const int h = y1 - y0;
  if (w <= 0 || h <= 0 || img.width <= 0 || img.height <= 0) return;
  const int cx0 = std::max(x0, 0), cx1 = std::min(x1, dst.width);
  const int cy0 = std::max(y0, 0), cy1 = std::min(y1, dst.height);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // Source column of every visible destination column.
  constexpr int kMaxColumns = 1024;
  int columns[kMaxColumns];
  const int visible = std::min(cx1 - cx0, kMaxColumns);
  for (int i = 0; i < visible; ++i) {
    const int sx = static_cast<int>((static_cast<int64_t>(cx0 + i - x0) * img.width) / w);
    columns[i] = mirror ? img.width - 1 - sx : sx;
  }
  for (int y = cy0; y < cy1; ++y) {
    const int sy = static_cast<int>((static_cast<int64_t>(y - y0) * img.height) / h);
    const uint32_t* srcRow = &img.pixels[static_cast<size_t>(sy) * img.width];
    uint32_t* dstRow = &dst.pixels[static_cast<size_t>(y) * dst.width + cx0];
    for (int i = 0; i < visible; ++i) {
      const uint32_t p = srcRow[columns[i]];
      if (p >= 0x80000000u) dstRow[i] = p & 0xFFFFFFu;
    }
  }
}

// Scales an opaque picture into a whole buffer; dest spans pixel columns
// [dx0, dx0 + dw) (mirrored when dw < 0) and likewise rows.
void StretchOpaque(Surface& dst, const RgbaImage& img, int dx0, int dw, int dy0, int dh) {
  const bool mirrorX = dw < 0, mirrorY = dh < 0;
  const int w = std::abs(dw), h = std::abs(dh);
  const int left = mirrorX ? dx0 - w : dx0;
  const int top = mirrorY ? dy0 - h : dy0;
  if (w == 0 || h == 0 || img.width <= 0 || img.height <= 0) return;
  const int x0 = std::max(left, 0), x1 = std::min(left + w, dst.width);
  // Runs of destination columns that show the same source column.
  struct Run {
    int begin, end, column;
  };
  std::vector<Run> runs;
  runs.reserve(static_cast<size_t>(img.width) + 1);
  for (int x = x0; x < x1; ++x) {
    int sx = static_cast<int>((static_cast<int64_t>(x - left) * img.width) / w);
    if (mirrorX) sx = img.width - 1 - sx;
    if (!runs.empty() && runs.back().column == sx) {
      runs.back().end = x + 1;
    } else {
      runs.push_back({x, x + 1, sx});
    }
  }
  int lastSy = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = std::max(top, 0); y < std::min(top + h, dst.height); ++y) {
    int sy = static_cast<int>((static_cast<int64_t>(y - top) * img.height) / h);
    if (mirrorY) sy = img.height - 1 - sy;
    uint32_t* row = &dst.pixels[static_cast<size_t>(y) * dst.width];
    if (sy == lastSy) {
      // An enlarged picture repeats its rows: copy the row just made.
      std::copy(lastRow + x0, lastRow + x1, row + x0);
      continue;
    }
    const uint32_t* src = &img.pixels[static_cast<size_t>(sy) * img.width];
    for (const Run& run : runs) {
      const uint32_t value = src[run.column] & 0xFFFFFFu;
      for (int x = run.begin; x < run.end; ++x) row[x] = value;
    }
    lastSy = sy;
    lastRow = row;
  }
}

inline uint32_t ApplyMode(DrawMode mode, uint32_t screen, uint32_t pen) {
  switch (mode) {
    case DrawMode::Copy: return pen;
    case DrawMode::MaskPen: return screen & pen;
    case DrawMode::MergeNotPen: return (screen | ~pen) & 0xFFFFFFu;
    case DrawMode::MaskPenNot: return pen & ~screen & 0xFFFFFFu;
  }
  return pen;
}

void PlotPixel(Surface& s, DrawMode mode, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.At(x, y) = ApplyMode(mode, s.At(x, y), colour);
}

void FillRowSpan(Surface& s, DrawMode mode, int y, double lo, double hi, uint32_t colour) {
  if (y < 0 || y >= s.height || hi < lo) return;
  // Pixel x is covered when its centre x + 0.5 lies inside [lo, hi].
  int x0 = static_cast<int>(std::ceil(lo - 0.5));
  int x1 = static_cast<int>(std::floor(hi - 0.5));
  x0 = std::max(x0, 0);
  x1 = std::min(x1, s.width - 1);
  uint32_t* row = &s.pixels[static_cast<size_t>(y) * s.width];
  for (int x = x0; x <= x1; ++x) row[x] = ApplyMode(mode, row[x], colour);
}

// A thick line as a capsule: every pixel whose centre lies within width / 2
// of the segment. Each pixel is drawn once, row by row.
void PlotCapsule(Surface& s, DrawMode mode, double ax, double ay, double bx, double by, int width, uint32_t colour) {
  const double r = width / 2.0;
  ax += 0.5, ay += 0.5, bx += 0.5, by += 0.5;  // pixel centres
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const int yTop = std::max(static_cast<int>(std::floor(std::min(ay, by) - r)), 0);
  const int yBottom = std::min(static_cast<int>(std::ceil(std::max(ay, by) + r)), s.height - 1);
  for (int y = yTop; y <= yBottom; ++y) {
    const double py = y + 0.5;
    double lo = 1e30, hi = -1e30;
    auto disc = [&](double cx, double cy) {
      const double h = r * r - (py - cy) * (py - cy);
      if (h < 0) return;
      const double w = std::sqrt(h);
      lo = std::min(lo, cx - w);
      hi = std::max(hi, cx + w);
    };
    disc(ax, ay);
    disc(bx, by);
    if (len2 > 0) {
      // The band between the end caps: points whose projection falls on the
      // segment and whose distance to its line is at most r.
      const double len = std::sqrt(len2);
      const double ux = dx / len, uy = dy / len;
      // Constraints on x for this row: 0 <= (p - a).u <= len and |(p - a) x u| <= r.
      double bandLo = -1e30, bandHi = 1e30;
      auto clamp = [&](double coefX, double constant, double minV, double maxV) {
        // minV <= coefX * x + constant <= maxV
        if (std::abs(coefX) < 1e-12) {
          if (constant < minV || constant > maxV) bandHi = -1e30;
          return;
        }
        double a = (minV - constant) / coefX, b = (maxV - constant) / coefX;
        if (a > b) std::swap(a, b);
        bandLo = std::max(bandLo, a);
        bandHi = std::min(bandHi, b);
      };
      clamp(ux, (-ax) * ux + (py - ay) * uy, 0, len);
      clamp(-uy, ax * uy + (py - ay) * ux, -r, r);
      if (bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
      }
    }
    if (lo <= hi) FillRowSpan(s, mode, y, lo, hi, colour);
  }
}

}  // namespace

bool SpriteCulledProc(const World& world, Single x, Single y) {
  return x < -480 || x > world.screenWidth || y < -480 || y > world.screenHeight;
}

void DrawPicProc(World& world, const RgbaImage& img, Single x, Single y, Boolean piclr) {
  if (SpriteCulledProc(world, x, y)) return;
  const double left = piclr ? x - 225.0 : x - 240.0;
  StretchSprite(world.screen.back, img, ToPx(left), ToPx(y), ToPx(left + 480.0), ToPx(y + 480.0), !piclr);
}

void DrawPicProc2(World& world, const RgbaImage& img, Single x, Single y, Boolean piclr, Single xsize, Single,
                  Single xsize2, Single ysize2) {
  const Single right = x + xsize2, leftEdge = x - xsize2, bottom = y + ysize2, topEdge = y - ysize2;
  if (right < -480 || leftEdge > world.screenWidth || bottom < -480 || topEdge > world.screenHeight) return;
  double left = 0;
  if (piclr) {
    left = x - 2.0 * xsize;
  } else {
    const double r = x + (xsize - 1.0) + 2.0 * xsize;
    left = r - xsize2;
  }
  StretchSprite(world.screen.back, img, ToPx(left), ToPx(y), ToPx(left + xsize2), ToPx(y + ysize2), !piclr);
}

void BuildMaskPairProc(World& world, Single widthPx, Single heightPx, const RgbaImage& image,
                       const RgbaImage& mask, Boolean flipX, Boolean flipY, Integer pair) {
  if (pair != 0 && pair != 2) return;
  const double W = widthPx * 30.0, H = heightPx * 30.0;
  const int wPx = ToPx(W), hPx = ToPx(H);
  double ox = 0, oy = 0, dw = W, dh = H;
  if (flipX) {
    ox = W;
    dw = -W - 15.0;
  }
  if (flipY) {
    oy = H;
    dh = -H - 15.0;
  }
  Surface& maskBuffer = world.screen.picture1[pair];
  Surface& imageBuffer = world.screen.picture1[pair + 1];
  // Filling a pair again with the same pictures and geometry gives the same
  // buffers, so that work is skipped.
  const int slot = pair / 2;
  PairSource& last = world.screen.pairSource[slot];
  const PairSource now{&image, &mask, wPx, hPx, ToPx(ox), ToPx(dw), ToPx(oy), ToPx(dh)};
  if (last == now && maskBuffer.width == wPx && maskBuffer.height == hPx) return;
  std::swap(maskBuffer, world.screen.spareMask[slot]);
  std::swap(imageBuffer, world.screen.spareImage[slot]);
  std::swap(last, world.screen.spareSource[slot]);
  if (last == now && maskBuffer.width == wPx && maskBuffer.height == hPx) return;
  last = now;
  // A fill that covers the whole buffer needs no clearing first.
  const int left = dw < 0 ? ToPx(ox) - ToPx(-dw) : ToPx(ox), top = dh < 0 ? ToPx(oy) - ToPx(-dh) : ToPx(oy);
  const bool covered = left <= 0 && top <= 0 && left + std::abs(ToPx(dw)) >= wPx && top + std::abs(ToPx(dh)) >= hPx;
  auto prepare = [&](Surface& buffer, uint32_t fill) {
    if (!covered) {
      buffer.Resize(wPx, hPx, fill);
    } else if (buffer.width != wPx || buffer.height != hPx) {
      buffer.width = wPx;
      buffer.height = hPx;
      buffer.pixels.resize(static_cast<size_t>(wPx) * hPx);
    }
  };
  prepare(maskBuffer, 0xFFFFFFu);
  prepare(imageBuffer, 0);
  StretchOpaque(maskBuffer, mask, ToPx(ox), ToPx(dw), ToPx(oy), ToPx(dh));
  StretchOpaque(imageBuffer, image, ToPx(ox), ToPx(dw), ToPx(oy), ToPx(dh));
}

void MaskBlitProc(World& world, Single x, Single y, Single offsetXPx, Single offsetYPx, Single widthPx,
                  Single heightPx, Single sourceXPx, Single sourceYPx, Integer pair) {
  if (pair != 0 && pair != 2) return;
  const int left = RoundHalfEven(x / 15.0 - offsetXPx);
  const int top = RoundHalfEven(y / 15.0 - offsetYPx);
  const int w = RoundHalfEven(2.0 * widthPx);
  const int h = RoundHalfEven(2.0 * heightPx);
  const int sx0 = RoundHalfEven(sourceXPx), sy0 = RoundHalfEven(sourceYPx);
  const Surface& mask = world.screen.picture1[pair];
  const Surface& image = world.screen.picture1[pair + 1];
  Surface& back = world.screen.back;
  // Outside its buffers a source reads as white mask and black image, which
  // leaves the back buffer as it is; so only the overlap is copied.
  const int srcW = std::min(mask.width, image.width), srcH = std::min(mask.height, image.height);
  const int i0 = std::max({0, -left, -sx0});
  const int i1 = std::min({w, back.width - left, srcW - sx0});
  const int j0 = std::max({0, -top, -sy0});
  const int j1 = std::min({h, back.height - top, srcH - sy0});
  // Rows are indexed from their start: left or sx0 may be negative, i0 clips them.
  for (int j = j0; j < j1; ++j) {
    const uint32_t* __restrict m = &mask.pixels[static_cast<size_t>(sy0 + j) * mask.width];
    const uint32_t* __restrict p = &image.pixels[static_cast<size_t>(sy0 + j) * image.width];
    uint32_t* __restrict d = &back.pixels[static_cast<size_t>(top + j) * back.width];
    for (int i = i0; i < i1; ++i) d[left + i] = (d[left + i] & m[sx0 + i]) ^ p[sx0 + i];
  }
}

int AnsiLength(std::string_view utf8) {
  int n = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      len = 2;
      cp = c & 0x1F;
    }
    for (size_t k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    // ASCII and half-width katakana are single bytes in the code page.
    n += (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
  }
  return n;
}

void DrawTextProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                  Single topPx) {
  const int n = AnsiLength(text);
  const double f = 18.0;
  struct Pass {
    uint32_t colour;
    double dx;
  };
  const Pass passes[3] = {{shadowColour, 2.0}, {Rgb(0, 255, 255), -1.0}, {colour, 0.0}};
  for (const Pass& pass : passes) {
    const int l = RoundHalfEven(leftPx + pass.dx);
    const int t = RoundHalfEven(topPx + pass.dx);
    const int r = RoundHalfEven(l + n * 25.0 * f / 32.0);
    const int b = RoundHalfEven(t + f / 32.0 * 50.0);
    world.textRect[0] = l;
    world.textRect[1] = t;
    world.textRect[2] = r;
    world.textRect[3] = b;
    world.screen.textColour = pass.colour;
    if (world.platform != nullptr) world.platform->DrawGlyphs(world.screen.back, text, l, t, r, b, pass.colour);
  }
}

namespace {

template <DrawMode kMode>
void FillRows(Surface& s, int ax, int ay, int bx, int by, uint32_t colour) {
  for (int y = ay; y <= by; ++y) {
    uint32_t* __restrict row = &s.pixels[static_cast<size_t>(y) * s.width];
    for (int x = ax; x <= bx; ++x) row[x] = ApplyMode(kMode, row[x], colour);
  }
}

}  // namespace

void FillBoxProc(World& world, Single x1, Single y1, Single x2, Single y2, uint32_t colour) {
  Surface& s = world.screen.back;
  int ax = ToPx(x1), bx = ToPx(x2), ay = ToPx(y1), by = ToPx(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  ax = std::max(ax, 0);
  ay = std::max(ay, 0);
  bx = std::min(bx, s.width - 1);
  by = std::min(by, s.height - 1);
  switch (world.screen.drawMode) {
    case DrawMode::Copy: FillRows<DrawMode::Copy>(s, ax, ay, bx, by, colour); break;
    case DrawMode::MaskPen: FillRows<DrawMode::MaskPen>(s, ax, ay, bx, by, colour); break;
    case DrawMode::MergeNotPen: FillRows<DrawMode::MergeNotPen>(s, ax, ay, bx, by, colour); break;
    case DrawMode::MaskPenNot: FillRows<DrawMode::MaskPenNot>(s, ax, ay, bx, by, colour); break;
  }
}

void LineProc(World& world, Single x1, Single y1, Single x2, Single y2, uint32_t colour) {
  Surface& s = world.screen.back;
  int ax = ToPx(x1), ay = ToPx(y1);
  const int bx = ToPx(x2), by = ToPx(y2);
  const int width = world.screen.penWidth;
  const DrawMode mode = world.screen.drawMode;
  if (width > 1) {
    PlotCapsule(s, mode, ax, ay, bx, by, width, colour);
    return;
  }
  const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  const int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  int err = dx + dy;
  // A long line far off screen is cut short rather than walked pixel by pixel.
  for (int guard = 0; guard < 20000; ++guard) {
    PlotPixel(s, mode, ax, ay, colour);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      ay += stepY;
    }
  }
}

void SetDrawModeProc(World& world, DrawMode mode) { world.screen.drawMode = mode; }
void SetPenWidthProc(World& world, int widthPx) { world.screen.penWidth = std::max(widthPx, 1); }
void ResetPenProc(World& world) {
  world.screen.penWidth = 1;
  world.screen.drawMode = DrawMode::Copy;
}

void SetBackColourProc(World& world, uint32_t colour) {
  world.screen.backColour = colour;
  ClearBackBufferProc(world);
}

void ClearBackBufferProc(World& world) {
  Surface& s = world.screen.back;
  std::fill(s.pixels.begin(), s.pixels.end(), world.screen.backColour);
}
