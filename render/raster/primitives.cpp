// Drawing primitives: nearest-neighbour scaled sprites with their own
// transparency, raster copies through masks, outlined text, boxes and lines.
#include "render/raster/primitives.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/background_task.h"
#include "platform/platform.h"
#include "render/raster/cleared_copy.h"
#include "render/raster/cover.h"
#include "render/raster/doubled_rows.h"
#include "render/raster/fill_run.h"
#include "render/raster/kept_darkening.h"
#include "render/raster/scaled_over_clear.h"
#include "render/raster/text_compose.h"
#include "render/raster/thick_lines.h"
#include "render/raster/thin_line.h"

namespace {

int ToPx(double units) { return RoundHalfEven(units / kUnitsPerPixel); }

// Thick lines kept under a cover before they are all dropped.
constexpr size_t kMaxCoveredLines = 8192;

// A sprite drawn into the pixel columns [x0, x1) and rows [y0, y1): its size
// and the part of it inside the buffer, [cx0, cx1) x [cy0, cy1).
struct SpriteClip {
  int x0, y0, w, h, cx0, cx1, cy0, cy1;
};

// False when nothing of the sprite shows.
bool ClipSprite(const Surface& dst, const RgbaImage& img, int x0, int y0, int x1, int y1, SpriteClip& c) {
  c = {x0, y0, x1 - x0, y1 - y0, std::max(x0, 0), std::min(x1, dst.width), std::max(y0, 0), std::min(y1, dst.height)};
  return c.w > 0 && c.h > 0 && img.width > 0 && img.height > 0 && c.cx0 < c.cx1 && c.cy0 < c.cy1;
}

// Notes that the pixels [x0, x1] x [y0, y1] of the back buffer were drawn
// on, for the next backdrop to paint again.
void MarkDrawn(Screen& screen, int x0, int y0, int x1, int y1, bool leavesCover = false) {
  UndarkenTiles(screen, x0, y0, x1, y1);
  MarkCoverDrawn(screen, x0, y0, x1, y1, leavesCover);
  Screen::BackdropMemo& memo = screen.backdrop;
  if (memo.kept) memo.drawn.Mark(x0, y0, x1, y1, memo.backWidth, memo.backHeight);
}

// Ends the steps of the backdrop being drawn, keeping its picture when they
// all came as last time; a laid-back picture is first brought to what the
// steps drawn so far leave, when they were not all drawn.
void EndChain(Screen& screen);
void UndoLaidBack(Screen& screen);

// The next backdrop is painted whole.
void ForgetBackdrop(Screen& screen) {
  UndoLaidBack(screen);
  SettleDarkTiles(screen);
  DropDarkTiles(screen);
  screen.backdrop.chain = Screen::BackdropMemo::Chain::kClosed;
  screen.backdrop.known = screen.backdrop.kept = false;
  screen.spareBackdrop.known = screen.spareBackdrop.kept = false;
}

// Draws img scaled into the clip's box of the back buffer, mirrored when
// asked; only opaque pixels are copied.
void StretchSpriteDirect(Surface& dst, const RgbaImage& img, const SpriteClip& c, bool mirror) {
  const auto [x0, y0, w, h, cx0, cx1, cy0, cy1] = c;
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

// Sprites larger than this, or beyond this many, are not kept scaled.
constexpr int kMaxScaledSide = 4096;
constexpr size_t kMaxScaledSpritePixels = 1u << 18;
constexpr size_t kMaxSprites = 512;
constexpr size_t kMaxSpritePixels = 1u << 22;

// The picture scaled to w x h pixels in a facing, from the cache or scaled now.
const ScaledSprite& ScaledSpriteOf(Screen& screen, const RgbaImage& img, int w, int h, bool mirror) {
  const ScaledSprite::Key key{img.pixels.data(), img.width, img.height, w, h, mirror};
  const size_t sourceSize = img.pixels.size();
  ++screen.spriteUses;
  auto it = screen.sprites.find(key);
  if (it != screen.sprites.end()) {
    ScaledSprite& s = it->second;
    if (s.sourcePixels.size() == sourceSize &&
        std::equal(s.sourcePixels.begin(), s.sourcePixels.end(), img.pixels.begin())) {
      s.lastUse = screen.spriteUses;
      return s;
    }
    screen.spritePixels -= s.sourcePixels.size() + s.colours.size();
    screen.sprites.erase(it);
  }
  // Room for one more: the least recently drawn go first.
  while (!screen.sprites.empty() && (screen.sprites.size() >= kMaxSprites || screen.spritePixels > kMaxSpritePixels)) {
    auto oldest = screen.sprites.begin();
    for (auto e = screen.sprites.begin(); e != screen.sprites.end(); ++e) {
      if (e->second.lastUse < oldest->second.lastUse) oldest = e;
    }
    screen.spritePixels -= oldest->second.sourcePixels.size() + oldest->second.colours.size();
    screen.sprites.erase(oldest);
  }
  ScaledSprite& s = screen.sprites[key];
  s.lastUse = screen.spriteUses;
  s.sourcePixels = img.pixels;
  s.rowStart.assign(1, 0);
  std::vector<int> columns(static_cast<size_t>(w));
  for (int c = 0; c < w; ++c) {
    const int sx = static_cast<int>((static_cast<int64_t>(c) * img.width) / w);
    columns[static_cast<size_t>(c)] = mirror ? img.width - 1 - sx : sx;
  }
  for (int r = 0; r < h; ++r) {
    const int sy = static_cast<int>((static_cast<int64_t>(r) * img.height) / h);
    const uint32_t* srcRow = &img.pixels[static_cast<size_t>(sy) * img.width];
    for (int c = 0; c < w;) {
      if (srcRow[columns[static_cast<size_t>(c)]] < 0x80000000u) {
        ++c;
        continue;
      }
      const int begin = c;
      const uint32_t at = static_cast<uint32_t>(s.colours.size());
      for (; c < w; ++c) {
        const uint32_t p = srcRow[columns[static_cast<size_t>(c)]];
        if (p < 0x80000000u) break;
        s.colours.push_back(p & 0xFFFFFFu);
      }
      s.runs.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(c), at});
    }
    s.rowStart.push_back(static_cast<uint32_t>(s.runs.size()));
  }
  screen.spritePixels += s.sourcePixels.size() + s.colours.size();
  return s;
}

// Copies n > 0 pixels between buffers that do not overlap: the short runs
// of sprites in a few block moves, the last one overlapping, rather than a
// call.
inline void CopyRun(uint32_t* dst, const uint32_t* src, int n) {
  if (n > 32) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
  } else if (n >= 8) {
    std::memcpy(dst, src, 32);
    if (n > 16) {
      std::memcpy(dst + 8, src + 8, 32);
      if (n > 24) std::memcpy(dst + 16, src + 16, 32);
    }
    std::memcpy(dst + n - 8, src + n - 8, 32);
  } else if (n >= 4) {
    std::memcpy(dst, src, 16);
    std::memcpy(dst + n - 4, src + n - 4, 16);
  } else if (n >= 2) {
    std::memcpy(dst, src, 8);
    std::memcpy(dst + n - 2, src + n - 2, 8);
  } else {
    *dst = *src;
  }
}

// Draws img scaled into the pixel columns [x0, x1) and rows [y0, y1) of the
// back buffer, mirrored when asked; only opaque pixels are copied, from the
// picture kept scaled at that size and facing.
void StretchSprite(Screen& screen, const RgbaImage& img, int x0, int y0, int x1, int y1, bool mirror) {
  Surface& dst = screen.back;
  SpriteClip clip;
  if (!ClipSprite(dst, img, x0, y0, x1, y1, clip)) return;
  const auto [cx, cy, w, h, cx0, cx1, cy0, cy1] = clip;
  const bool direct = w > kMaxScaledSide || h > kMaxScaledSide || static_cast<size_t>(w) * h > kMaxScaledSpritePixels ||
                      dst.width > 1024;
  const Cover* const cover = ActiveCover(screen);
  MarkDrawn(screen, cx0, cy0, cx1 - 1, cy1 - 1, !direct);
  if (direct) {
    StretchSpriteDirect(dst, img, clip, mirror);
    return;
  }
  const ScaledSprite& s = ScaledSpriteOf(screen, img, w, h, mirror);
  // Visible columns of the scaled picture: [c0, c1).
  const int c0 = cx0 - x0, c1 = cx1 - x0;
  if (cover == nullptr && c0 == 0 && c1 == w) {
    // Whole across: every run is copied as it is.
    const uint32_t* const colours = s.colours.data();
    for (int y = cy0; y < cy1; ++y) {
      uint32_t* const dstRow = &dst.pixels[static_cast<size_t>(y) * dst.width + x0];
      const ScaledSprite::Run* run = s.runs.data() + s.rowStart[static_cast<size_t>(y - y0)];
      const ScaledSprite::Run* const end = s.runs.data() + s.rowStart[static_cast<size_t>(y - y0) + 1];
      for (; run != end; ++run) CopyRun(dstRow + run->begin, colours + run->at, run->end - run->begin);
    }
    return;
  }
  for (int y = cy0; y < cy1; ++y) {
    const int r = y - y0;
    uint32_t* const dstRow = &dst.pixels[static_cast<size_t>(y) * dst.width];
    const ScaledSprite::Run* run = s.runs.data() + s.rowStart[static_cast<size_t>(r)];
    const ScaledSprite::Run* const end = s.runs.data() + s.rowStart[static_cast<size_t>(r) + 1];
    for (; run != end; ++run) {
      const int a = std::max<int>(run->begin, c0), b = std::min<int>(run->end, c1);
      if (a >= b) continue;
      const uint32_t* colours = s.colours.data() + run->at + (a - run->begin);
      if (cover == nullptr) {
        CopyRun(dstRow + x0 + a, colours, b - a);
      } else {
        AroundCover(*cover, y, x0 + a, x0 + b, [&](int from, int to) {
          std::copy(colours + (from - x0 - a), colours + (to - x0 - a), dstRow + from);
        });
      }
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
    case DrawMode::Copy:
      return pen;
    case DrawMode::MaskPen:
      return screen & pen;
    case DrawMode::MergeNotPen:
      return (screen | ~pen) & 0xFFFFFFu;
    case DrawMode::MaskPenNot:
      return pen & ~screen & 0xFFFFFFu;
  }
  return pen;
}

// Pixels [x0, x1] of a row in a drawing mode.
void FillSpan(uint32_t* row, int x0, int x1, DrawMode mode, uint32_t colour) {
  if (x1 < x0) return;
  switch (mode) {
    case DrawMode::Copy:
      std::fill(row + x0, row + x1 + 1, colour);
      break;
    case DrawMode::MaskPen:
      for (int x = x0; x <= x1; ++x) row[x] &= colour;
      break;
    case DrawMode::MergeNotPen:
      for (int x = x0; x <= x1; ++x) row[x] = (row[x] | ~colour) & 0xFFFFFFu;
      break;
    case DrawMode::MaskPenNot:
      for (int x = x0; x <= x1; ++x) row[x] = colour & ~row[x] & 0xFFFFFFu;
      break;
  }
}

// Paints the held-back boxes, in order.
void FlushFillsOnRow(Screen& screen, int y, const std::vector<std::pair<int, int>>& covered);

void FlushFills(Screen& screen) {
  EndChain(screen);
  if (screen.pendingFills.empty()) return;
  Surface& s = screen.back;
  for (const Screen::PendingFill& f : screen.pendingFills) MarkDrawn(screen, f.x0, f.y0, f.x1, f.y1, true);
  if (screen.pendingFills.size() > 1) {
    // Boxes over boxes: row by row, each pixel painted once.
    static const std::vector<std::pair<int, int>> kNone;
    int y0 = s.height, y1 = -1;
    for (const Screen::PendingFill& f : screen.pendingFills) y0 = std::min(y0, f.y0), y1 = std::max(y1, f.y1);
    for (int y = y0; y <= y1; ++y) FlushFillsOnRow(screen, y, kNone);
    screen.pendingFills.clear();
    return;
  }
  const Cover* cover = ActiveCover(screen);
  for (const Screen::PendingFill& f : screen.pendingFills) {
    for (int y = f.y0; y <= f.y1; ++y) {
      uint32_t* const row = &s.pixels[static_cast<size_t>(y) * s.width];
      if (cover == nullptr) {
        FillPixels(row + f.x0, f.x1 + 1 - f.x0, f.colour);
      } else {
        AroundCover(*cover, y, f.x0, f.x1 + 1, [&](int a, int b) { FillPixels(row + a, b - a, f.colour); });
      }
    }
  }
  screen.pendingFills.clear();
}

// Paints the held-back boxes on row y, except on the sorted, disjoint screen
// intervals [begin, end) of `covered`. Each pixel is written once, with the
// colour of the last box over it: the row is first cut into pieces of one
// box each, from the last box down, then each piece is painted around the
// covered intervals.
void FlushFillsOnRow(Screen& screen, int y, const std::vector<std::pair<int, int>>& covered) {
  struct Piece {
    int begin, end;  // [begin, end)
    uint32_t colour;
  };
  // The pieces so far, sorted and disjoint; kept between calls.
  static thread_local std::vector<Piece> pieces, merged;
  pieces.clear();
  const auto& fills = screen.pendingFills;
  const int width = screen.back.width;
  for (size_t k = fills.size(); k-- > 0;) {
    const Screen::PendingFill& f = fills[k];
    if (y < f.y0 || y > f.y1) continue;
    // The parts of [f.x0, f.x1] no later box holds, in order among the pieces.
    merged.clear();
    int x = f.x0;
    const int b1 = f.x1 + 1;
    for (const Piece& p : pieces) {
      if (p.begin > x && x < b1) merged.push_back({x, std::min(p.begin, b1), f.colour});
      merged.push_back(p);
      x = std::max(x, p.end);
    }
    if (x < b1) merged.push_back({x, b1, f.colour});
    pieces.swap(merged);
    // A row held whole hides every box under it.
    if (pieces.front().begin <= 0 && pieces.back().end >= width) {
      bool whole = true;
      for (size_t i = 1; i < pieces.size(); ++i) whole = whole && pieces[i].begin == pieces[i - 1].end;
      if (whole) break;
    }
  }
  uint32_t* row = &screen.back.pixels[static_cast<size_t>(y) * width];
  // What the cover holds on this row is left alone too.
  const Cover* cover = ActiveCover(screen);
  auto paint = [&](int a, int b, uint32_t colour) {
    if (cover == nullptr) {
      FillPixels(row + a, b - a, colour);
    } else {
      AroundCover(*cover, y, a, b, [&](int from, int to) { FillPixels(row + from, to - from, colour); });
    }
  };
  auto c = covered.begin();
  for (const Piece& p : pieces) {
    int x = p.begin;
    while (c != covered.end() && c->second <= x) ++c;
    for (auto d = c; x < p.end && d != covered.end() && d->first < p.end; ++d) {
      if (d->first > x) paint(x, d->first, p.colour);
      x = std::max(x, d->second);
    }
    if (x < p.end) paint(x, p.end, p.colour);
  }
}

void PlotPixel(Surface& s, DrawMode mode, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.At(x, y) = ApplyMode(mode, s.At(x, y), colour);
}

// The capsule in floating point, for the lines whose band edge can pass
// exactly through pixel centres: its rounding there decides those pixels.
void PlotCapsuleReal(Surface& s, DrawMode mode, int ax, int ay, int bx, int by, int width, uint32_t colour) {
  CapsuleRealRows(s.width, s.height, ax, ay, bx, by, width, [&](int y, int x0, int x1) {
    FillSpan(&s.pixels[static_cast<size_t>(y) * s.width], x0, x1, mode, colour);
  });
}

void PlotCapsule(Surface& s, DrawMode mode, int ax, int ay, int bx, int by, int width, uint32_t colour) {
  bool exact;
  if (mode == DrawMode::Copy) {
    uint32_t* const pixels = s.pixels.data();
    exact = CapsuleRows(s.width, s.height, ax, ay, bx, by, width, [&](int y, int x0, int x1) {
      FillRun(pixels + y * s.width + x0, static_cast<uint32_t>(x1 - x0 + 1), colour);
    });
  } else {
    exact = CapsuleRows(s.width, s.height, ax, ay, bx, by, width, [&](int y, int x0, int x1) {
      FillSpan(&s.pixels[static_cast<size_t>(y) * s.width], x0, x1, mode, colour);
    });
  }
  if (!exact) PlotCapsuleReal(s, mode, ax, ay, bx, by, width, colour);
}

// Thick segments under a cover, each given as ax, ay, bx, by, width: the
// parts of their rows the cover leaves open are kept, so that lines coming
// back to the same places (a title's rays) are only filled again. Drawn in
// order, each as PlotCapsule would.
void PlotCoveredCapsules(Surface& s, DrawMode mode, Cover& cover, const std::vector<int>& segments, uint32_t colour) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const int v : segments) hash = (hash ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
  auto found = cover.lines.find(hash);
  if (found == cover.lines.end() || found->second.key != segments) {
    if (found == cover.lines.end() && cover.lines.size() >= kMaxCoveredLines) cover.lines.clear();
    Cover::KeptLines& kept = cover.lines[hash];
    kept.key = segments;
    kept.spans.clear();
    kept.segmentEnd.clear();
    kept.real.clear();
    for (size_t i = 0; i + 5 <= segments.size(); i += 5) {
      const bool exact = CapsuleRows(
          s.width, s.height, segments[i], segments[i + 1], segments[i + 2], segments[i + 3], segments[i + 4],
          [&](int y, int x0, int x1) {
            AroundCover(cover, y, x0, x1 + 1, [&](int a, int b) {
              kept.spans.push_back({static_cast<uint16_t>(y), static_cast<uint16_t>(a), static_cast<uint16_t>(b)});
            });
          });
      kept.segmentEnd.push_back(static_cast<uint32_t>(kept.spans.size()));
      kept.real.push_back(!exact);
    }
    found = cover.lines.find(hash);
  }
  const Cover::KeptLines& kept = found->second;
  const Cover::RowSpan* span = kept.spans.data();
  for (size_t k = 0; k < kept.segmentEnd.size(); ++k) {
    if (kept.real[k]) {
      cover.kept = false;  // drawn over the cover too
      const int* g = &segments[5 * k];
      PlotCapsuleReal(s, mode, g[0], g[1], g[2], g[3], g[4], colour);
    }
    const Cover::RowSpan* const end = kept.spans.data() + kept.segmentEnd[k];
    if (mode == DrawMode::Copy) {
      for (; span != end; ++span) {
        if (span->x1 > span->x0)
          FillRun(s.pixels.data() + span->y * s.width + span->x0, static_cast<uint32_t>(span->x1 - span->x0), colour);
      }
    }
    for (; span != end; ++span) {
      FillSpan(&s.pixels[static_cast<size_t>(span->y) * s.width], span->x0, span->x1 - 1, mode, colour);
    }
  }
}

}  // namespace

bool SpriteCulledProc(const World& world, Single x, Single y) {
  return x < -480 || x > world.screenWidth || y < -480 || y > world.screenHeight;
}

void DrawPicProc(World& world, const RgbaImage& img, Single x, Single y, Boolean piclr) {
  if (SpriteCulledProc(world, x, y)) return;
  FlushFills(world.screen);
  const double left = piclr ? x - 225.0 : x - 240.0;
  StretchSprite(world.screen, img, ToPx(left), ToPx(y), ToPx(left + 480.0), ToPx(y + 480.0), !piclr);
}

void DrawPicProc2(World& world, const RgbaImage& img, Single x, Single y, Boolean piclr, Single xsize, Single,
                  Single xsize2, Single ysize2) {
  const Single right = x + xsize2, leftEdge = x - xsize2, bottom = y + ysize2, topEdge = y - ysize2;
  if (right < -480 || leftEdge > world.screenWidth || bottom < -480 || topEdge > world.screenHeight) return;
  FlushFills(world.screen);
  double left = 0;
  if (piclr) {
    left = x - 2.0 * xsize;
  } else {
    const double r = x + (xsize - 1.0) + 2.0 * xsize;
    left = r - xsize2;
  }
  StretchSprite(world.screen, img, ToPx(left), ToPx(y), ToPx(left + xsize2), ToPx(y + ysize2), !piclr);
}

// Pairs of this many pixels or more fill their two buffers on two threads.
constexpr size_t kSideBySidePixels = 1u << 18;

// The largest fill a pair keeps aside: that of a picture of the screen's area.
constexpr size_t kLargestSparePixels = static_cast<size_t>(2 * kBackBufferWidth) * (2 * kBackBufferHeight);

namespace {
void StretchedRuns(PairRuns& runs, const RgbaImage& image, const RgbaImage& mask, const Surface& maskBuffer,
                   const Surface& imageBuffer, int originX, int spanX, int originY, int spanY);
}  // namespace

void BuildMaskPairProc(World& world, Single widthPx, Single heightPx, const RgbaImage& image, const RgbaImage& mask,
                       Boolean flipX, Boolean flipY, Integer pair) {
  BuildMaskPair(world.screen, widthPx, heightPx, image, mask, flipX, flipY, pair);
}

void BuildMaskPair(Screen& screen, Single widthPx, Single heightPx, const RgbaImage& image, const RgbaImage& mask,
                   Boolean flipX, Boolean flipY, Integer pair) {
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
  Surface& maskBuffer = screen.picture1[pair];
  Surface& imageBuffer = screen.picture1[pair + 1];
  // Filling a pair again with the same pictures and geometry gives the same
  // buffers, so that work is skipped.
  const int slot = pair / 2;
  PairSource& last = screen.pairSource[slot];
  const PairSource now{&image, &mask, wPx, hPx, ToPx(ox), ToPx(dw), ToPx(oy), ToPx(dh)};
  if (last == now && maskBuffer.width == wPx && maskBuffer.height == hPx) return;
  // A backdrop copied from the other pair stays as it was; the spare one
  // was noted longer ago than the pairs' fills are told apart.
  if (screen.backdrop.place[6] / 2 == slot) ForgetBackdrop(screen);
  screen.spareBackdrop.known = screen.spareBackdrop.kept = false;
  std::swap(maskBuffer, screen.spareMask[slot]);
  std::swap(imageBuffer, screen.spareImage[slot]);
  std::swap(last, screen.spareSource[slot]);
  std::swap(screen.pairRuns[slot], screen.spareRuns[slot]);
  if (last == now && maskBuffer.width == wPx && maskBuffer.height == hPx) return;
  last = now;
  screen.pairRuns[slot].mask = nullptr;  // read again at the next copy
  // Only small fills are kept to be swapped back (a scene card's title, a
  // boss's frames); a stage picture's is made again when it comes back.
  if (static_cast<size_t>(screen.spareMask[slot].width) * screen.spareMask[slot].height > kLargestSparePixels) {
    screen.spareMask[slot] = Surface{};
    screen.spareImage[slot] = Surface{};
    screen.spareSource[slot] = PairSource{};
    screen.spareRuns[slot] = PairRuns{};
  }
  // A fill that covers the whole buffer needs no clearing first.
  const int left = dw < 0 ? ToPx(ox) - ToPx(-dw) : ToPx(ox), top = dh < 0 ? ToPx(oy) - ToPx(-dh) : ToPx(oy);
  const bool covered = left <= 0 && top <= 0 && left + std::abs(ToPx(dw)) >= wPx && top + std::abs(ToPx(dh)) >= hPx;
  auto prepare = [&](Surface& buffer, uint32_t fill) {
    // A large buffer of an earlier fill is not kept on for a smaller one.
    const size_t needed = static_cast<size_t>(wPx) * hPx;
    if (buffer.pixels.capacity() > std::max(needed, kLargestSparePixels)) buffer = Surface{};
    if (!covered) {
      buffer.Resize(wPx, hPx, fill);
    } else if (buffer.width != wPx || buffer.height != hPx) {
      buffer.width = wPx;
      buffer.height = hPx;
      buffer.pixels.resize(static_cast<size_t>(wPx) * hPx);
    }
  };
  auto fill = [&](Surface& buffer, uint32_t blank, const RgbaImage& picture) {
    prepare(buffer, blank);
    StretchOpaque(buffer, picture, ToPx(ox), ToPx(dw), ToPx(oy), ToPx(dh));
  };
  if (static_cast<size_t>(wPx) * hPx >= kSideBySidePixels) {
    // A stage picture's two buffers are filled side by side.
    BackgroundTask maskFill([&] { fill(maskBuffer, 0xFFFFFFu, mask); });
    fill(imageBuffer, 0, image);
    maskFill.Wait();
  } else {
    fill(maskBuffer, 0xFFFFFFu, mask);
    fill(imageBuffer, 0, image);
  }
  if (image.width == mask.width && image.height == mask.height) {
    // The runs come from the pictures, a quarter the size of a doubled pair.
    StretchedRuns(screen.pairRuns[slot], image, mask, maskBuffer, imageBuffer, ToPx(ox), ToPx(dw), ToPx(oy), ToPx(dh));
  }
}

void LayMaskPair(Screen& screen, Screen& made, Integer pair, const RgbaImage& image, const RgbaImage& mask) {
  if (pair != 0 && pair != 2) return;
  const int slot = pair / 2;
  PairSource now = made.pairSource[slot];
  if (now.image == nullptr) return;  // nothing was filled there
  now.image = &image;
  now.mask = &mask;
  Surface& maskBuffer = screen.picture1[pair];
  Surface& imageBuffer = screen.picture1[pair + 1];
  PairSource& last = screen.pairSource[slot];
  // As BuildMaskPair: the fill held now or the one before it is kept.
  if (last == now && maskBuffer.width == now.width && maskBuffer.height == now.height) return;
  ForgetBackdrop(screen);
  std::swap(maskBuffer, screen.spareMask[slot]);
  std::swap(imageBuffer, screen.spareImage[slot]);
  std::swap(last, screen.spareSource[slot]);
  std::swap(screen.pairRuns[slot], screen.spareRuns[slot]);
  if (last == now && maskBuffer.width == now.width && maskBuffer.height == now.height) return;
  last = now;
  maskBuffer = std::move(made.picture1[pair]);
  imageBuffer = std::move(made.picture1[pair + 1]);
  screen.pairRuns[slot] = std::move(made.pairRuns[slot]);
  made.pairSource[slot] = PairSource{};
  if (static_cast<size_t>(screen.spareMask[slot].width) * screen.spareMask[slot].height > kLargestSparePixels) {
    screen.spareMask[slot] = Surface{};
    screen.spareImage[slot] = Surface{};
    screen.spareSource[slot] = PairSource{};
    screen.spareRuns[slot] = PairRuns{};
  }
}

void ReleaseSparePairs(Screen& screen) {
  ForgetBackdrop(screen);
  screen.picture1[2] = Surface{};
  screen.picture1[3] = Surface{};
  screen.pairSource[1] = PairSource{};
  screen.pairRuns[1] = PairRuns{};
  for (int slot = 0; slot < 2; ++slot) {
    screen.spareMask[slot] = Surface{};
    screen.spareImage[slot] = Surface{};
    screen.spareSource[slot] = PairSource{};
    screen.spareRuns[slot] = PairRuns{};
  }
}

namespace {

// Reads a pair's runs again when its buffers are not the ones they were read from.
// Reads the runs of a mask and an image of w x h pixels (only their colour
// bits count: pictures carry an opaque alpha byte).
void ReadRuns(PairRuns& runs, const uint32_t* mask, int maskStride, const uint32_t* image, int imageStride, int w,
              int h) {
  auto kindAt = [](uint32_t m, uint32_t p) {
    m &= 0xFFFFFFu;
    if (m == 0xFFFFFFu && (p & 0xFFFFFFu) == 0) return 2;  // leaves the screen as it is
    return m == 0 ? 0 : 1;
  };
  runs.spans.clear();
  runs.rowStart.assign(1, 0);
  for (int y = 0; y < h; ++y) {
    const uint32_t* m = mask + static_cast<size_t>(y) * maskStride;
    const uint32_t* p = image + static_cast<size_t>(y) * imageStride;
    for (int x = 0; x < w;) {
      const int kind = kindAt(m[x], p[x]);
      int end = x + 1;
      while (end < w && kindAt(m[end], p[end]) == kind) ++end;
      if (kind != 2) {
        runs.spans.push_back(
            {static_cast<uint16_t>(x), static_cast<uint16_t>(end), kind == 0 ? PairRuns::kCopy : PairRuns::kMasked});
      }
      x = end;
    }
    runs.rowStart.push_back(static_cast<uint32_t>(runs.spans.size()));
  }
  runs.mask = mask;
  runs.image = image;
  runs.width = w;
  runs.height = h;
}

// Reads a pair's runs again when its buffers are not the ones they were read from.
const PairRuns& RunsOf(PairRuns& runs, const Surface& mask, const Surface& image) {
  const int w = std::min(mask.width, image.width), h = std::min(mask.height, image.height);
  if (runs.mask != mask.pixels.data() || runs.image != image.pixels.data() || runs.width != w || runs.height != h) {
    ReadRuns(runs, mask.pixels.data(), mask.width, image.pixels.data(), image.width, w, h);
  }
  return runs;
}

// True when the boxes cover every pixel of a buffer of w x h pixels: what a
// masked copy then leaves depends on nothing drawn before it.
bool FillsCoverBuffer(const std::vector<Screen::PendingFill>& fills, int w, int h) {
  std::vector<std::pair<int, int>> spans;  // columns [x0, x1] of the boxes over a row
  for (int y = 0; y < h; ++y) {
    spans.clear();
    for (const Screen::PendingFill& f : fills) {
      if (y >= f.y0 && y <= f.y1) spans.emplace_back(f.x0, f.x1);
    }
    std::sort(spans.begin(), spans.end());
    int reach = 0;  // columns [0, reach) are covered
    for (const auto& [x0, x1] : spans) {
      if (x0 > reach) break;
      reach = std::max(reach, x1 + 1);
    }
    if (reach < w) return false;
  }
  return true;
}

// True when a pair's columns [c0, c1) of rows [r0, r1) are all opaque.
bool PairOpaque(const PairRuns& runs, int c0, int c1, int r0, int r1) {
  for (int r = r0; r < r1; ++r) {
    const PairRuns::Span* span = runs.spans.data() + runs.rowStart[static_cast<size_t>(r)];
    const PairRuns::Span* const end = runs.spans.data() + runs.rowStart[static_cast<size_t>(r) + 1];
    while (span != end && span->end <= c0) ++span;
    if (span == end || span->kind != PairRuns::kCopy || span->begin > c0 || span->end < c1) return false;
  }
  return true;
}

// Lays the remembered backdrop back on the tiles drawn on since it was painted.
void RestoreDrawnTiles(Screen& screen) {
  Screen::BackdropMemo& memo = screen.backdrop;
  Surface& back = screen.back;
  const std::array<int, 4> region = memo.region;  // x0, y0, x1, y1
  memo.drawn.Take(back.width, back.height, [&](int x0, int x1, int y0, int y1) {
    x0 = std::max(x0, region[0]);
    x1 = std::min(x1, region[2]);
    for (int y = std::max(y0, region[1]); x0 < x1 && y < std::min(y1, region[3]); ++y) {
      const size_t at = static_cast<size_t>(y) * back.width;
      std::copy(memo.picture.pixels.data() + at + x0, memo.picture.pixels.data() + at + x1,
                back.pixels.data() + at + x0);
    }
  });
}

// The columns [i0, i1) and rows [j0, j1) of a pair's copy at a place
// (left, top, width, height, source x, source y, pair) that lie both in the
// back buffer and in the pair: outside its buffers a source reads as white
// mask and black image, which leaves the back buffer as it is.
struct CopyClip {
  int i0, i1, j0, j1;
  bool Empty() const { return i0 >= i1 || j0 >= j1; }
};
CopyClip ClipCopy(const Screen& screen, const std::array<int, 7>& place) {
  const auto [left, top, w, h, sx0, sy0, pair] = place;
  const Surface& mask = screen.picture1[pair];
  const Surface& image = screen.picture1[pair + 1];
  const int srcW = std::min(mask.width, image.width), srcH = std::min(mask.height, image.height);
  return {std::max({0, -left, -sx0}), std::min({w, screen.back.width - left, srcW - sx0}), std::max({0, -top, -sy0}),
          std::min({h, screen.back.height - top, srcH - sy0})};
}

// Copies a pair at a place into the back buffer through its mask, painting
// the held-back boxes around its opaque spans.
void PaintCopy(Screen& screen, const std::array<int, 7>& place, const CopyClip& clip) {
  const auto [left, top, w, h, sx0, sy0, pair] = place;
  const auto [i0, i1, j0, j1] = clip;
  const Surface& mask = screen.picture1[pair];
  const Surface& image = screen.picture1[pair + 1];
  Surface& back = screen.back;
  const PairRuns& runs = RunsOf(screen.pairRuns[pair / 2], mask, image);
  const bool backdrop = !screen.pendingFills.empty();
  // A clear alone under the copy: both in one pass.
  const bool clearAlone =
      screen.pendingFills.size() == 1 && screen.pendingFills[0].x0 == 0 && screen.pendingFills[0].x1 == back.width - 1;
  if (clearAlone) {
    MaskedCopyOverClear(back, screen.pendingFills[0], runs, mask, image,
                        {sx0 + i0, sx0 + i1, sy0 + j0, sy0 + j1, left - sx0, top - sy0});
    screen.pendingFills.clear();
    return;
  }
  if (backdrop) {
    // The held-back boxes on the rows this copy leaves alone.
    static const std::vector<std::pair<int, int>> kNone;
    for (int y = 0; y < back.height; ++y) {
      if (y < top + j0 || y >= top + j1) FlushFillsOnRow(screen, y, kNone);
    }
  }
  std::vector<std::pair<int, int>> covered;
  // Source columns [c0, c1) of every row.
  const int c0 = sx0 + i0, c1 = sx0 + i1;
  for (int j = j0; j < j1; ++j) {
    const int sy = sy0 + j;
    if (backdrop) {
      // Under the opaque spans of this row the boxes would be hidden at once.
      covered.clear();
      const PairRuns::Span* span = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy)];
      const PairRuns::Span* const spansEnd = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy) + 1];
      for (; span != spansEnd; ++span) {
        if (span->kind != PairRuns::kCopy || span->end <= c0 || span->begin >= c1) continue;
        covered.emplace_back(std::max<int>(span->begin, c0) + left - sx0, std::min<int>(span->end, c1) + left - sx0);
      }
      FlushFillsOnRow(screen, top + j, covered);
    }
    const uint32_t* __restrict m = &mask.pixels[static_cast<size_t>(sy) * mask.width];
    const uint32_t* __restrict p = &image.pixels[static_cast<size_t>(sy) * image.width];
    // Source column c lands on screen column c + shift.
    uint32_t* __restrict row = &back.pixels[static_cast<size_t>(top + j) * back.width];
    const int shift = left - sx0;
    const PairRuns::Span* span = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy)];
    const PairRuns::Span* const spansEnd = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy) + 1];
    for (; span != spansEnd && span->end <= c0; ++span) {
    }
    for (; span != spansEnd && span->begin < c1; ++span) {
      const int a = std::max<int>(span->begin, c0), b = std::min<int>(span->end, c1);
      if (span->kind == PairRuns::kCopy) {
        CopyPixels(p + a, b - a, row + a + shift);
      } else {
        for (int c = a; c < b; ++c) row[c + shift] = (row[c + shift] & m[c]) ^ p[c];
      }
    }
  }
  screen.pendingFills.clear();
}

void DrawLinePx(Screen& screen, DrawMode mode, int ax, int ay, int bx, int by, int width, uint32_t colour);

using Chain = Screen::BackdropMemo::Chain;

void UndoLaidBack(Screen& screen) {
  Screen::BackdropMemo& memo = screen.backdrop;
  if (memo.chain != Chain::kLaidBack) return;
  memo.chain = Chain::kOpen;
  memo.kept = false;
  if (memo.current.size() == memo.steps.size()) {
    SettleDarkTiles(screen);
    return;  // the picture holds what they all leave
  }
  DropDarkTiles(screen);
  // The backdrop painted whole: its boxes, its copy and the steps so far.
  screen.pendingFills = memo.fills;
  PaintCopy(screen, memo.place, ClipCopy(screen, memo.place));
  for (const Screen::BackdropMemo::Step& step : memo.current) {
    const auto [a, b, c, d, e, f, pair] = step.place;
    if (pair < 0) {
      DrawLinePx(screen, static_cast<DrawMode>(f), a, b, c, d, e, step.colour);
    } else {
      PaintCopy(screen, step.place, ClipCopy(screen, step.place));
    }
  }
}

void EndChain(Screen& screen) {
  Screen::BackdropMemo& memo = screen.backdrop;
  if (memo.chain == Chain::kClosed) return;
  if (memo.chain == Chain::kLaidBack && memo.current.size() == memo.steps.size()) {
    memo.chain = Chain::kClosed;  // all came as last time: the picture stays
    return;
  }
  UndoLaidBack(screen);
  memo.chain = Chain::kClosed;
  // Kept when the copy and the steps after it all came as last time. After
  // an opaque copy, steps would draw over pixels it does not decide.
  memo.kept = memo.keepable && memo.current == memo.steps && (memo.whole || memo.current.empty());
  if (memo.kept) {
    const Surface& back = screen.back;
    memo.picture.width = back.width;
    memo.picture.height = back.height;
    memo.picture.pixels.assign(back.pixels.begin(), back.pixels.end());
    memo.drawn.Reset(back.height);
    DropDarkTiles(screen);
  }
  memo.steps.swap(memo.current);
}

// Notes a line or a copy drawn while the steps after a backdrop's copy are
// followed: true when it came as last time over a laid-back picture, which
// holds what it leaves, so that it is not drawn.
bool ChainStep(Screen& screen, const Screen::BackdropMemo::Step& step) {
  Screen::BackdropMemo& memo = screen.backdrop;
  if (memo.chain == Chain::kClosed) return false;
  if (!screen.deferFills) {
    EndChain(screen);
    return false;
  }
  if (memo.chain == Chain::kLaidBack) {
    const size_t n = memo.current.size();
    if (n < memo.steps.size() && memo.steps[n] == step) {
      memo.current.push_back(step);
      return true;
    }
    UndoLaidBack(screen);
  }
  memo.current.push_back(step);
  return false;
}

// A backdrop over boxes that is not the last one: the last one, when kept
// whole, becomes the spare, and the spare when it is this one (`spareSame`)
// is laid back whole in its place. True when it was.
bool SwapBackdrops(Screen& screen, bool spareSame) {
  Screen::BackdropMemo& memo = screen.backdrop;
  Screen::BackdropMemo& spare = screen.spareBackdrop;
  const bool swapIn = spareSame && spare.kept && spare.whole;
  if (!swapIn && !(memo.kept && memo.whole)) return false;
  // The back buffer is painted whole now: no tile of it holds the
  // picture darkened.
  const bool darkened = !memo.dark.bands.empty();
  DropDarkTiles(screen);
  std::swap(memo, spare);
  spare.kept = spare.kept && spare.whole;
  spare.known = spare.kept;
  spare.darkened = darkened;
  if (!swapIn) return false;
  Surface& back = screen.back;
  // Laid darkened for the box that came over it before, to wait for it.
  if (memo.darkened) {
    LayBackDarkened(screen);
  } else {
    std::copy(memo.picture.pixels.begin(), memo.picture.pixels.end(), back.pixels.begin());
    DropDarkTiles(screen);
  }
  memo.drawn.Reset(back.height);
  screen.pendingFills.clear();
  memo.chain = Chain::kLaidBack;
  memo.current.clear();
  return true;
}

}  // namespace

void MaskBlitProc(World& world, Single x, Single y, Single offsetXPx, Single offsetYPx, Single widthPx, Single heightPx,
                  Single sourceXPx, Single sourceYPx, Integer pair) {
  if (pair != 0 && pair != 2) return;
  const int left = RoundHalfEven(x / 15.0 - offsetXPx);
  const int top = RoundHalfEven(y / 15.0 - offsetYPx);
  const int w = RoundHalfEven(2.0 * widthPx);
  const int h = RoundHalfEven(2.0 * heightPx);
  const int sx0 = RoundHalfEven(sourceXPx), sy0 = RoundHalfEven(sourceYPx);
  Screen& screen = world.screen;
  const std::array<int, 7> place{left, top, w, h, sx0, sy0, pair};
  const CopyClip clip = ClipCopy(screen, place);
  if (clip.Empty()) {
    FlushFills(screen);
    return;
  }
  const auto [i0, i1, j0, j1] = clip;
  const Surface& mask = screen.picture1[pair];
  const Surface& image = screen.picture1[pair + 1];
  const Surface& back = screen.back;
  const PairRuns& runs = RunsOf(screen.pairRuns[pair / 2], mask, image);
  const bool backdrop = !screen.pendingFills.empty();
  // A backdrop: the copy over held-back boxes, or an opaque one while the
  // backdrop is held back.
  const bool opaque = screen.deferFills && !backdrop && PairOpaque(runs, sx0 + i0, sx0 + i1, sy0 + j0, sy0 + j1);
  const bool candidate = backdrop || opaque;
  Screen::BackdropMemo& memo = screen.backdrop;
  if (!candidate) {
    if (ChainStep(screen, {place, mask.pixels.data(), image.pixels.data(), 0})) return;
    MarkDrawn(screen, left + i0, top + j0, left + i1 - 1, top + j1 - 1);
    PaintCopy(screen, place, clip);
    return;
  }
  EndChain(screen);
  // A backdrop may paint anywhere.
  MarkCoverDrawn(screen, 0, 0, back.width - 1, back.height - 1, false);
  auto same = [&](const Screen::BackdropMemo& m) {
    return m.known && m.place == place && m.mask == mask.pixels.data() && m.image == image.pixels.data() &&
           m.back == back.pixels.data() && m.backWidth == back.width && m.backHeight == back.height &&
           m.fills == screen.pendingFills;
  };
  const bool again = same(memo);
  if (!again && !opaque && SwapBackdrops(screen, same(screen.spareBackdrop))) return;
  if (again && memo.kept) {
    DarkTilesLaidBack(screen);
    RestoreDrawnTiles(screen);
    screen.pendingFills.clear();
    memo.chain = Chain::kLaidBack;
    memo.current.clear();
    return;
  }
  // A backdrop painted twice running is kept, to be laid back where the
  // frames draw over it, when it leaves the same pixels whatever lay under
  // it: on the whole buffer when its boxes cover it, or on the copy's box
  // when the copy is opaque. The picture is taken when the steps after it
  // end.
  memo.keepable = again && back.width <= DrawnTiles::kMaxWidth &&
                  (opaque || FillsCoverBuffer(screen.pendingFills, back.width, back.height));
  memo.whole = !opaque;
  memo.kept = false;
  memo.region = opaque ? std::array<int, 4>{left + i0, top + j0, left + i1, top + j1}
                       : std::array<int, 4>{0, 0, back.width, back.height};
  memo.known = true;
  memo.place = place;
  memo.fills = screen.pendingFills;
  memo.mask = mask.pixels.data();
  memo.image = image.pixels.data();
  memo.back = back.pixels.data();
  memo.backWidth = back.width;
  memo.backHeight = back.height;
  memo.chain = Chain::kOpen;
  memo.current.clear();
  if (opaque) SettleDarkTiles(screen);  // the copy paints its own box only
  DropDarkTiles(screen);
  PaintCopy(screen, place, clip);
}

namespace {

// The source index of each buffer index [0, size) that a stretch from origin
// over span (negative: mirrored) fills, or -1 where the buffer keeps its
// white mask and black image.
std::vector<int> StretchMap(int size, int origin, int span, int sourceSize) {
  std::vector<int> map(static_cast<size_t>(std::max(size, 0)), -1);
  const bool mirror = span < 0;
  const int n = std::abs(span);
  const int first = mirror ? origin - n : origin;
  if (n == 0 || sourceSize <= 0) return map;
  for (int b = std::max(first, 0); b < std::min(first + n, size); ++b) {
    int src = static_cast<int>((static_cast<int64_t>(b - first) * sourceSize) / n);
    if (mirror) src = sourceSize - 1 - src;
    map[static_cast<size_t>(b)] = src;
  }
  return map;
}

// The runs a pair filled from same-sized pictures holds, from the pictures'
// own runs carried through the stretch: the same kinds at the same places
// as reading the filled buffers.
void StretchedRuns(PairRuns& runs, const RgbaImage& image, const RgbaImage& mask, const Surface& maskBuffer,
                   const Surface& imageBuffer, int originX, int spanX, int originY, int spanY) {
  static thread_local PairRuns source;
  ReadRuns(source, mask.pixels.data(), mask.width, image.pixels.data(), image.width, image.width, image.height);
  source.mask = source.image = nullptr;  // the scratch copy belongs to no picture
  const int w = std::min(maskBuffer.width, imageBuffer.width), h = std::min(maskBuffer.height, imageBuffer.height);
  const std::vector<int> columns = StretchMap(w, originX, spanX, image.width);
  const std::vector<int> rows = StretchMap(h, originY, spanY, image.height);
  const bool mirrored = spanX < 0;
  // The first buffer column whose source column is at or past s (before s
  // when mirrored), among the columns the stretch fills.
  int v0 = 0, v1 = w;
  while (v0 < v1 && columns[static_cast<size_t>(v0)] < 0) ++v0;
  while (v1 > v0 && columns[static_cast<size_t>(v1) - 1] < 0) --v1;
  std::vector<int> firstAt(static_cast<size_t>(image.width) + 1);
  if (mirrored) {
    for (int s = image.width, i = v0; s >= 0; --s) {
      while (i < v1 && columns[static_cast<size_t>(i)] >= s) ++i;
      firstAt[static_cast<size_t>(s)] = i;
    }
  } else {
    for (int s = 0, i = v0; s <= image.width; ++s) {
      while (i < v1 && columns[static_cast<size_t>(i)] < s) ++i;
      firstAt[static_cast<size_t>(s)] = i;
    }
  }
  runs.spans.clear();
  runs.rowStart.assign(1, 0);
  int lastSy = -1;
  uint32_t lastBegin = 0, lastEnd = 0;
  for (int r = 0; r < h; ++r) {
    const int sy = rows[static_cast<size_t>(r)];
    const uint32_t begin = static_cast<uint32_t>(runs.spans.size());
    if (sy >= 0 && sy == lastSy) {
      // An enlarged picture repeats its rows.
      for (uint32_t k = lastBegin; k < lastEnd; ++k) runs.spans.push_back(runs.spans[k]);
    } else if (sy >= 0) {
      const PairRuns::Span* first = source.spans.data() + source.rowStart[static_cast<size_t>(sy)];
      const PairRuns::Span* last = source.spans.data() + source.rowStart[static_cast<size_t>(sy) + 1];
      const ptrdiff_t n = last - first;
      for (ptrdiff_t k = 0; k < n; ++k) {
        const PairRuns::Span& span = mirrored ? first[n - 1 - k] : first[k];
        const int a = firstAt[mirrored ? span.end : span.begin], b = firstAt[mirrored ? span.begin : span.end];
        if (a >= b) continue;
        if (runs.spans.size() > begin && runs.spans.back().end == a && runs.spans.back().kind == span.kind) {
          runs.spans.back().end = static_cast<uint16_t>(b);  // spans squeezed out between two of a kind
        } else {
          runs.spans.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b), span.kind});
        }
      }
    }
    lastSy = sy;
    lastBegin = begin;
    lastEnd = static_cast<uint32_t>(runs.spans.size());
    runs.rowStart.push_back(lastEnd);
  }
  runs.mask = maskBuffer.pixels.data();
  runs.image = imageBuffer.pixels.data();
  runs.width = w;
  runs.height = h;
}

}  // namespace

PairRuns ReadPictureRuns(const RgbaImage& image, const RgbaImage& mask) {
  PairRuns runs;
  if (image.width == mask.width && image.height == mask.height) {
    ReadRuns(runs, mask.pixels.data(), mask.width, image.pixels.data(), image.width, image.width, image.height);
  }
  return runs;
}

void LayPictureRuns(Screen& screen, PairRuns&& runs, const RgbaImage& image, const RgbaImage& mask) {
  if (runs.width != image.width || runs.height != image.height || mask.width != image.width ||
      mask.height != image.height || runs.rowStart.size() != static_cast<size_t>(image.height) + 1) {
    return;
  }
  runs.mask = mask.pixels.data();
  runs.image = image.pixels.data();
  screen.pictureRuns = std::move(runs);
}

void MaskBlitScaledProc(World& world, Single widthPx, Single heightPx, const RgbaImage& image, const RgbaImage& mask,
                        Boolean flipX, Boolean flipY, Single x, Single y) {
  // The pair's geometry, as BuildMaskPairProc makes it.
  const double W = widthPx * 30.0, H = heightPx * 30.0;
  const int wPx = ToPx(W), hPx = ToPx(H);
  const int originX = flipX ? ToPx(W) : 0, spanX = flipX ? ToPx(-W - 15.0) : ToPx(W);
  const int originY = flipY ? ToPx(H) : 0, spanY = flipY ? ToPx(-H - 15.0) : ToPx(H);
  // The copy's geometry, as MaskBlitProc takes it.
  const int left = RoundHalfEven(x / 15.0), top = RoundHalfEven(y / 15.0);
  const int w = std::min(RoundHalfEven(2.0 * widthPx), wPx), h = std::min(RoundHalfEven(2.0 * heightPx), hPx);
  Screen& screen = world.screen;
  Surface& back = screen.back;
  EndChain(screen);
  if (image.width != mask.width || image.height != mask.height) {
    // Pictures of two sizes scale apart: go through the pair.
    FlushFills(screen);
    BuildMaskPairProc(world, widthPx, heightPx, image, mask, flipX, flipY, 0);
    MaskBlitProc(world, x, y, 0, 0, widthPx, heightPx, 0, 0, 0);
    return;
  }
  const int i0 = std::max(0, -left), i1 = std::min(w, back.width - left);
  const int j0 = std::max(0, -top), j1 = std::min(h, back.height - top);
  if (i0 >= i1 || j0 >= j1) {
    FlushFills(screen);
    return;
  }
  const std::vector<int> columns = StretchMap(i1, originX, spanX, image.width);
  const std::vector<int> rows = StretchMap(j1, originY, spanY, image.height);
  // The visible columns that show the picture, [v0, v1): the map runs one
  // way across them, so each source span shows on one range of them.
  int v0 = i0, v1 = i1;
  while (v0 < v1 && columns[static_cast<size_t>(v0)] < 0) ++v0;
  while (v1 > v0 && columns[static_cast<size_t>(v1) - 1] < 0) --v1;
  if (v0 >= v1) return;
  const bool mirrored = spanX < 0;
  const int* const col = columns.data();
  // Enlarged exactly twice across: column i shows source column i / 2.
  const bool doubled = originX == 0 && spanX == 2 * image.width;
  // The first visible column in [v0, v1) whose source column is at or past s
  // (before s when mirrored), for every source column s and the end.
  std::vector<int> firstAtColumn(static_cast<size_t>(image.width) + 1);
  if (mirrored) {
    for (int s = image.width, i = v0; s >= 0; --s) {
      while (i < v1 && col[i] >= s) ++i;
      firstAtColumn[static_cast<size_t>(s)] = i;
    }
  } else {
    for (int s = 0, i = v0; s <= image.width; ++s) {
      while (i < v1 && col[i] < s) ++i;
      firstAtColumn[static_cast<size_t>(s)] = i;
    }
  }
  auto firstAt = [&](int s) { return firstAtColumn[static_cast<size_t>(s)]; };
  PairRuns& runs = screen.pictureRuns;
  if (runs.mask != mask.pixels.data() || runs.image != image.pixels.data() || runs.width != image.width ||
      runs.height != image.height) {
    ReadRuns(runs, mask.pixels.data(), mask.width, image.pixels.data(), image.width, image.width, image.height);
  }
  // Under a cover only the masked spans paint what it holds (looked for
  // only while it is kept).
  const bool leavesCover =
      !screen.cover.kept || std::none_of(runs.spans.begin(), runs.spans.end(),
                                         [](const PairRuns::Span& span) { return span.kind != PairRuns::kCopy; });
  if (!screen.pendingFills.empty()) {
    ForgetBackdrop(screen);  // the boxes are painted on every row
    MarkCoverDrawn(screen, 0, 0, back.width - 1, back.height - 1, leavesCover);
  } else {
    MarkDrawn(screen, left + v0, top + j0, left + v1 - 1, top + j1 - 1, leavesCover);
  }
  // Held-back boxes: painted around the picture's opaque spans, row by row.
  const bool backdrop = !screen.pendingFills.empty();
  static const std::vector<std::pair<int, int>> kNone;
  std::vector<std::pair<int, int>> covered;
  const Cover* const cover = ActiveCover(screen);
  auto screenSpan = [&](const PairRuns::Span& span) {
    return mirrored ? std::pair<int, int>{firstAt(span.end), firstAt(span.begin)}
                    : std::pair<int, int>{firstAt(span.begin), firstAt(span.end)};
  };
  // The screen row last drawn and its picture row: an enlarged picture
  // repeats rows, whose opaque spans are then copied from the row above.
  int lastSy = -1;
  const uint32_t* lastRow = nullptr;
  int lastY = -1;
  static thread_local std::vector<uint32_t> sourceRow, maskedAnd, maskedXor;
  maskedAnd.resize(static_cast<size_t>(i1));
  maskedXor.resize(static_cast<size_t>(i1));
  // Rows a box across the screen paints over next are left alone.
  const int rowsEnd = cover != nullptr ? std::min(back.height, cover->rowsFrom) : back.height;
  if (cover != nullptr) screen.cover.rowsFrom = INT32_MAX;
  const auto& fills = screen.pendingFills;
  if (fills.size() == 1 && fills[0].x0 == 0 && fills[0].y0 == 0 && fills[0].x1 == back.width - 1 &&
      fills[0].y1 == back.height - 1) {
    // Over one clear of the whole buffer each picture row is built once.
    PaintScaledOverClear(back, cover, rowsEnd, fills[0].colour, image, mask, runs,
                         {left, top, j0, j1, rows.data(), col, firstAtColumn.data(), mirrored});
    screen.pendingFills.clear();
    return;
  }
  for (int y = 0; y < rowsEnd; ++y) {
    const int j = y - top;
    const int sy = j >= j0 && j < j1 ? rows[static_cast<size_t>(j)] : -1;
    if (sy < 0) {
      if (backdrop) FlushFillsOnRow(screen, y, kNone);
      continue;
    }
    const uint32_t* m = &mask.pixels[static_cast<size_t>(sy) * mask.width];
    const uint32_t* p = &image.pixels[static_cast<size_t>(sy) * image.width];
    if (sy != lastSy && !doubled) {
      // The picture's row is read once in order, then picked from column by column.
      sourceRow.assign(p, p + image.width);
      p = sourceRow.data();
    }
    uint32_t* const row = &back.pixels[static_cast<size_t>(y) * back.width];
    const PairRuns::Span* const spansBegin = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy)];
    const PairRuns::Span* const spansEnd = runs.spans.data() + runs.rowStart[static_cast<size_t>(sy) + 1];
    if (backdrop && cover != nullptr) {
      // Under a cover the boxes are painted around it alone, and the picture
      // over them: its spans are many and small to paint between.
      FlushFillsOnRow(screen, y, kNone);
    } else if (backdrop) {
      covered.clear();
      for (const PairRuns::Span* span = spansBegin; span != spansEnd; ++span) {
        if (span->kind != PairRuns::kCopy) continue;
        const auto [a, b] = screenSpan(*span);
        if (a < b) covered.emplace_back(left + a, left + b);
      }
      if (mirrored) std::reverse(covered.begin(), covered.end());
      FlushFillsOnRow(screen, y, covered);
    }
    // Two rows showing one picture row are laid together, each pixel once.
    uint32_t* const below = row + back.width;
    if (doubled && cover == nullptr && !backdrop && j + 1 < j1 && rows[static_cast<size_t>(j) + 1] == sy) {
      for (const PairRuns::Span* span = spansBegin; span != spansEnd; ++span) {
        const auto [a, b] = screenSpan(*span);
        if (a >= b) continue;
        if (span->kind != PairRuns::kCopy) {
          MaskDoubledRowPair(row + left + a, below + left + a, m, p, a, b - a);
        } else {
          WriteDoubledRowPair(row + left + a, below + left + a, p, a, b - a);
        }
      }
      lastSy = sy;
      lastRow = below;
      lastY = ++y;
      continue;
    }
    const bool repeat = sy == lastSy;
    for (const PairRuns::Span* span = spansBegin; span != spansEnd; ++span) {
      const auto [a, b] = screenSpan(*span);
      if (a >= b) continue;
      auto scale = [&](int from, int to) {
        if (doubled) return WriteDoubledRow(row + from, p, from - left, to - from);
        for (int i = from - left; i < to - left; ++i) row[left + i] = p[col[i]] & 0xFFFFFFu;
      };
      auto copyAbove = [&](int from, int to) { std::copy(lastRow + from, lastRow + to, row + from); };
      if (span->kind != PairRuns::kCopy && doubled) {
        MaskDoubledRow(row + left + a, m, p, a, b - a);
      } else if (span->kind != PairRuns::kCopy) {
        // The span's mask and picture pixels are picked once for the rows
        // that repeat its picture row, then taken over them side by side.
        if (!repeat) {
          for (int i = a; i < b; ++i) {
            maskedAnd[static_cast<size_t>(i)] = m[col[i]] & 0xFFFFFFu;
            maskedXor[static_cast<size_t>(i)] = p[col[i]] & 0xFFFFFFu;
          }
        }
        uint32_t* const to = row + left;
        const uint32_t* const andWith = maskedAnd.data();
        const uint32_t* const xorWith = maskedXor.data();
        for (int i = a; i < b; ++i) to[i] = (to[i] & andWith[i]) ^ xorWith[i];
      } else if (cover == nullptr) {
        repeat ? copyAbove(left + a, left + b) : scale(left + a, left + b);
      } else if (!repeat) {
        AroundCover(*cover, y, left + a, left + b, scale);
      } else {
        // Under a cover the row above holds the picture only where it was open.
        AroundCover(*cover, y, left + a, left + b,
                    [&](int from, int to) { SplitByCover(*cover, lastY, from, to, copyAbove, scale); });
      }
    }
    lastSy = sy;
    lastRow = row;
    lastY = y;
  }
  screen.pendingFills.clear();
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
    for (size_t k = 1; k < len && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    // ASCII and half-width katakana are single bytes in the code page.
    n += (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
  }
  return n;
}

namespace {

constexpr size_t kTextPictures = 48;

// The three passes of an outlined text: shadow, cyan outline, the text.
std::array<TextPass, 3> TextPasses(int ansiLength, uint32_t colour, uint32_t shadowColour, Single leftPx,
                                   Single topPx) {
  const double f = 18.0;
  const std::array<std::pair<uint32_t, double>, 3> passes{
      {{shadowColour, 2.0}, {Rgb(0, 255, 255), -1.0}, {colour, 0.0}}};
  std::array<TextPass, 3> out{};
  for (size_t k = 0; k < passes.size(); ++k) {
    const int l = RoundHalfEven(leftPx + passes[k].second);
    const int t = RoundHalfEven(topPx + passes[k].second);
    out[k] = {passes[k].first, l, t, RoundHalfEven(l + ansiLength * 25.0 * f / 32.0),
              RoundHalfEven(t + f / 32.0 * 50.0)};
  }
  return out;
}

// The composed picture of a text, from the cache or composed now.
// The composed picture of a text from the cache, null when it is not there.
TextPicture* CachedTextPicture(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour,
                               Single leftPx, Single topPx) {
  Screen& screen = world.screen;
  const Surface& back = screen.back;
  for (TextPicture& p : screen.textPictures) {
    if (p.text == text && p.colour == colour && p.shadowColour == shadowColour && p.leftPx == leftPx &&
        p.topPx == topPx && p.face == world.platform && p.width == back.width && p.height == back.height) {
      p.lastUse = ++screen.textUses;
      return &p;
    }
  }
  return nullptr;
}

TextPicture& TextPictureOf(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                           Single topPx, const std::array<TextPass, 3>& passes) {
  if (TextPicture* cached = CachedTextPicture(world, text, colour, shadowColour, leftPx, topPx)) return *cached;
  Screen& screen = world.screen;
  const Surface& back = screen.back;
  ++screen.textUses;
  size_t kept = 0;
  for (const TextPicture& p : screen.textPictures) kept += p.kept;
  // Kept pictures come on top of the cache's room and are never let go.
  if (screen.textPictures.size() < kTextPictures + kept) screen.textPictures.emplace_back();
  TextPicture& p = *std::min_element(
      screen.textPictures.begin(), screen.textPictures.end(),
      [](const TextPicture& a, const TextPicture& b) { return a.kept != b.kept ? b.kept : a.lastUse < b.lastUse; });
  p.text = text;
  p.colour = colour;
  p.shadowColour = shadowColour;
  p.leftPx = leftPx;
  p.topPx = topPx;
  p.face = world.platform;
  p.width = back.width;
  p.height = back.height;
  p.lastUse = screen.textUses;
  ComposeTextPicture(*world.platform, back, text, passes, p);
  return p;
}

// Whether the text was laid from its words lately; the oldest of those
// noted go, a few being enough for the texts that stay from frame to frame.
bool LaidBefore(Screen& screen, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                Single topPx) {
  constexpr size_t kLaidTexts = 16;
  std::vector<Screen::LaidText>& laid = screen.laidTexts;
  if (laid.size() >= kLaidTexts) laid.erase(laid.begin(), laid.begin() + static_cast<std::ptrdiff_t>(kLaidTexts / 2));
  return std::any_of(laid.begin(), laid.end(), [&](const Screen::LaidText& t) {
    return t.text == text && t.colour == colour && t.shadowColour == shadowColour && t.leftPx == leftPx &&
           t.topPx == topPx;
  });
}

}  // namespace

void DrawTextProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                  Single topPx) {
  const std::array<TextPass, 3> passes = TextPasses(AnsiLength(text), colour, shadowColour, leftPx, topPx);
  const TextPass& last = passes.back();
  world.textRect[0] = last.left;
  world.textRect[1] = last.top;
  world.textRect[2] = last.right;
  world.textRect[3] = last.bottom;
  world.screen.textColour = last.colour;
  if (world.platform == nullptr) return;
  FlushFills(world.screen);
  for (size_t k = 0; k < passes.size(); ++k) world.platform->NoteText(text);
  TextPicture* cached = CachedTextPicture(world, text, colour, shadowColour, leftPx, topPx);
  thread_local std::vector<PlacedWord> placed;
  std::array<int, 4> box{};
  if (cached == nullptr && !LaidBefore(world.screen, text, colour, shadowColour, leftPx, topPx) &&
      PlaceTextWords(world.screen, *world.platform, world.screen.back, text, passes, placed, box)) {
    // Its words lie apart: each is laid from its own picture.
    Screen::LaidText& laid = world.screen.laidTexts.emplace_back();
    laid = {std::string(text), colour, shadowColour, leftPx, topPx};
    MarkDrawn(world.screen, box[0], box[1], box[2], box[3]);
    for (const PlacedWord& word : placed)
      LayTextPicture<true>(world.screen.back, world.screen.textPieces[word.piece].picture,
                           static_cast<uint32_t>(word.shift));
    return;
  }
  TextPicture& picture =
      cached != nullptr ? *cached : TextPictureOf(world, text, colour, shadowColour, leftPx, topPx, passes);
  MarkDrawn(world.screen, picture.x0, picture.y0, picture.x1, picture.y1);
  LayTextPicture<false>(world.screen.back, picture, 0);
}

std::array<int, 4> TextInkBoxProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour,
                                  Single leftPx, Single topPx) {
  if (world.platform == nullptr) return {0, 0, -1, -1};
  const std::array<TextPass, 3> passes = TextPasses(AnsiLength(text), colour, shadowColour, leftPx, topPx);
  const TextPicture& p = TextPictureOf(world, text, colour, shadowColour, leftPx, topPx, passes);
  return {p.x0, p.y0, p.x1, p.y1};
}

void KeepTextProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                  Single topPx) {
  if (world.platform == nullptr) return;
  const std::array<TextPass, 3> passes = TextPasses(AnsiLength(text), colour, shadowColour, leftPx, topPx);
  TextPictureOf(world, text, colour, shadowColour, leftPx, topPx, passes).kept = true;
}

void KeepTextWordsProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                       Single topPx) {
  if (world.platform == nullptr) return;
  const std::array<TextPass, 3> passes = TextPasses(AnsiLength(text), colour, shadowColour, leftPx, topPx);
  KeepTextWords(world.screen, *world.platform, world.screen.back, text, passes);
}

void LetGoTextProc(World& world, std::string_view text, uint32_t colour, uint32_t shadowColour, Single leftPx,
                   Single topPx) {
  // Dropped at once: the cache is searched through on every text drawn.
  std::erase_if(world.screen.textPictures, [&](const TextPicture& p) {
    return p.kept && p.text == text && p.colour == colour && p.shadowColour == shadowColour && p.leftPx == leftPx &&
           p.topPx == topPx;
  });
}

void FillBoxProc(World& world, Single x1, Single y1, Single x2, Single y2, uint32_t colour) {
  Surface& s = world.screen.back;
  int ax = ToPx(x1), bx = ToPx(x2), ay = ToPx(y1), by = ToPx(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  ax = std::max(ax, 0);
  ay = std::max(ay, 0);
  bx = std::min(bx, s.width - 1);
  by = std::min(by, s.height - 1);
  if (ax > bx || ay > by) return;
  Screen& screen = world.screen;
  if (screen.deferFills && screen.drawMode == DrawMode::Copy) {
    EndChain(screen);
    screen.pendingFills.push_back({ax, ay, bx, by, colour});
    return;
  }
  FlushFills(screen);
  if (screen.drawMode == DrawMode::MaskPen && DarkenOverKeptBackdrop(screen, ax, ay, bx, by, colour)) return;
  MarkDrawn(screen, ax, ay, bx, by);
  if (screen.drawMode == DrawMode::MaskPen) {
    DarkenRows(s, ax, ay, bx, by, colour);
    return;
  }
  if (screen.drawMode == DrawMode::Copy) {
    FillRows(s, ax, ay, bx, by, colour);
    return;
  }
  for (int y = ay; y <= by; ++y)
    FillSpan(&s.pixels[static_cast<size_t>(y) * s.width], ax, bx, world.screen.drawMode, colour);
}

namespace {

void DrawLinePx(Screen& screen, DrawMode mode, int ax, int ay, int bx, int by, int width, uint32_t colour) {
  Surface& s = screen.back;
  if (width > 1) {
    if (Cover* cover = ActiveCover(screen)) {
      PlotCoveredCapsules(s, mode, *cover, {ax, ay, bx, by, width}, colour);
    } else {
      PlotCapsule(s, mode, ax, ay, bx, by, width, colour);
    }
    return;
  }
  const Cover* const cover = ActiveCover(screen);
  WalkThinLine(ax, ay, bx, by, [&](int x, int y) {
    if (cover != nullptr && x >= 0 && y >= 0 && x < s.width && y < s.height) {
      AroundCover(*cover, y, x, x + 1, [&](int, int) { PlotPixel(s, mode, x, y, colour); });
    } else {
      PlotPixel(s, mode, x, y, colour);
    }
  });
}

}  // namespace

void LineProc(World& world, Single x1, Single y1, Single x2, Single y2, uint32_t colour) {
  Screen& screen = world.screen;
  const int ax = ToPx(x1), ay = ToPx(y1), bx = ToPx(x2), by = ToPx(y2);
  const int width = screen.penWidth;
  const DrawMode mode = screen.drawMode;
  if (ChainStep(screen, {{ax, ay, bx, by, width, static_cast<int>(mode), -1}, nullptr, nullptr, colour})) return;
  // Within the steps of a backdrop nothing is held back.
  if (screen.backdrop.chain == Chain::kClosed) FlushFills(screen);
  const int reach = width / 2 + 1;
  const int left = std::min(ax, bx) - reach, top = std::min(ay, by) - reach;
  const int right = std::max(ax, bx) + reach, bottom = std::max(ay, by) + reach;
  if (width <= 1 && ActiveCover(screen) == nullptr && StainsThinLines(screen)) {
    MarkCoverDrawn(screen, left, top, right, bottom, true);
    DrawStainedThinLine(screen, ax, ay, bx, by, [&](uint32_t& pixel) { pixel = ApplyMode(mode, pixel, colour); });
    return;
  }
  if (width <= 1 && StainThinLine(screen, ax, ay, bx, by)) {
    MarkCoverDrawn(screen, left, top, right, bottom, true);
  } else {
    MarkDrawn(screen, left, top, right, bottom, true);
  }
  DrawLinePx(screen, mode, ax, ay, bx, by, width, colour);
}

void PolylineProc(World& world, const Single* x, const Single* y, const int* widths, int points, uint32_t colour) {
  Cover* cover = ActiveCover(world.screen);
  if (cover == nullptr) {
    for (int i = 0; i + 1 < points; ++i) {
      SetPenWidthProc(world, widths[i]);
      LineProc(world, x[i], y[i], x[i + 1], y[i + 1], colour);
    }
    return;
  }
  FlushFills(world.screen);
  static thread_local std::vector<int> segments;
  segments.clear();
  for (int i = 0; i + 1 < points; ++i) {
    SetPenWidthProc(world, widths[i]);
    const int width = world.screen.penWidth;
    if (width <= 1) {
      // A thin segment is walked pixel by pixel, in its place among the others.
      if (!segments.empty()) PlotCoveredCapsules(world.screen.back, world.screen.drawMode, *cover, segments, colour);
      segments.clear();
      LineProc(world, x[i], y[i], x[i + 1], y[i + 1], colour);
      continue;
    }
    const int ax = ToPx(x[i]), ay = ToPx(y[i]), bx = ToPx(x[i + 1]), by = ToPx(y[i + 1]), reach = width / 2 + 1;
    MarkDrawn(world.screen, std::min(ax, bx) - reach, std::min(ay, by) - reach, std::max(ax, bx) + reach,
              std::max(ay, by) + reach, true);
    segments.insert(segments.end(), {ax, ay, bx, by, width});
  }
  if (!segments.empty()) PlotCoveredCapsules(world.screen.back, world.screen.drawMode, *cover, segments, colour);
}

void ThickLinesProc(World& world, const ThickLine* lines, int count) {
  Screen& screen = world.screen;
  bool together = screen.drawMode == DrawMode::Copy && !screen.deferFills && ActiveCover(screen) == nullptr;
  for (int i = 0; together && i < count; ++i) together = lines[i].width > 1;
  if (!together) {
    for (int i = 0; i < count; ++i) {
      SetPenWidthProc(world, lines[i].width);
      LineProc(world, lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, lines[i].colour);
    }
    return;
  }
  if (count <= 0) return;
  // As the first LineProc: the steps of a backdrop end and held boxes are
  // painted. Every line's tiles are marked before any is painted: a tile a
  // line paints on was marked with that line, so a later mark finds nothing
  // of it to undo.
  FlushFills(screen);
  // The kept backdrop is laid back on the tiles the lines' rows touch, not
  // on their whole boxes.
  Screen::BackdropMemo& memo = screen.backdrop;
  const bool byRows = memo.kept && memo.backWidth == screen.back.width && memo.backHeight == screen.back.height;
  static thread_local std::vector<ThickSegment> segments;
  segments.clear();
  for (int i = 0; i < count; ++i) {
    const ThickLine& l = lines[i];
    const int ax = ToPx(l.x1), ay = ToPx(l.y1), bx = ToPx(l.x2), by = ToPx(l.y2), reach = l.width / 2 + 1;
    const int left = std::min(ax, bx) - reach, top = std::min(ay, by) - reach;
    const int right = std::max(ax, bx) + reach, bottom = std::max(ay, by) + reach;
    if (byRows) {
      UndarkenTiles(screen, left, top, right, bottom);
      MarkCoverDrawn(screen, left, top, right, bottom, true);
    } else {
      MarkDrawn(screen, left, top, right, bottom, true);
    }
    segments.push_back({ax, ay, bx, by, l.width, l.colour});
  }
  PaintThickSegments(screen.back, segments.data(), segments.size(), byRows ? &memo.drawn : nullptr);
  screen.penWidth = lines[count - 1].width;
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
  Screen& screen = world.screen;
  Surface& s = screen.back;
  if (screen.deferFills) {
    // The whole buffer in one colour hides every box held back before it.
    EndChain(screen);
    screen.pendingFills.clear();
    if (s.width > 0 && s.height > 0)
      screen.pendingFills.push_back({0, 0, s.width - 1, s.height - 1, screen.backColour});
    return;
  }
  FlushFills(screen);
  ForgetBackdrop(screen);
  ForgetCover(screen);
  std::fill(s.pixels.begin(), s.pixels.end(), screen.backColour);
}

void BeginBackdropProc(World& world) { world.screen.deferFills = true; }

void SettleBackdropProc(World& world) { SettleDarkTiles(world.screen); }

void ForgetBackdropProc(World& world) {
  ForgetBackdrop(world.screen);
  ForgetCover(world.screen);
}

void EndBackdropProc(World& world) {
  FlushFills(world.screen);
  world.screen.deferFills = false;
}
