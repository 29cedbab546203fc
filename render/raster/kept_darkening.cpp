// The darkening box kept over a kept backdrop, tile by tile.
#include "render/raster/kept_darkening.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "render/raster/dark_box.h"
#include "render/raster/fill_run.h"
#include "render/raster/thin_line.h"

void DarkenRows(Surface& surface, int x0, int y0, int x1, int y1, uint32_t pen) {
  ForEachBoxRun(surface, x0, y0, x1, y1, [pen](uint32_t* p, size_t n) { DarkenRun(p, n, pen); });
}

void DarkenCopy(const uint32_t* from, uint32_t* to, int n, uint32_t pen) {
  for (int i = 0; i < n; ++i) to[i] = from[i] & pen;
}

namespace {

using Memo = Screen::BackdropMemo;

// The bits of a band's word for the tiles of columns [x0, x1].
uint64_t TileBits(int x0, int x1) {
  const int t0 = x0 / DrawnTiles::kTileWidth, t1 = x1 / DrawnTiles::kTileWidth;
  return (t1 >= 63 ? ~0ull : (2ull << t1) - 1) & ~((1ull << t0) - 1);
}

// Calls f(x0, x1) for each run of set bits, as the pixel columns [x0, x1).
template <typename F>
void ForRuns(uint64_t bits, int width, F&& f) {
  while (bits != 0) {
    const int t = std::countr_zero(bits);
    const uint64_t rest = ~(bits >> t);
    const int n = rest == 0 ? 64 - t : std::countr_zero(rest);
    bits = t + n >= 64 ? 0 : bits & ~(((1ull << n) - 1) << t);
    f(t * DrawnTiles::kTileWidth, std::min((t + n) * DrawnTiles::kTileWidth, width));
  }
}

// Copies the kept picture's pixels [x0, x1) x [y0, y1) into the back buffer.
void LayPicture(Screen& screen, int x0, int x1, int y0, int y1) {
  const Memo& memo = screen.backdrop;
  Surface& back = screen.back;
  for (int y = y0; y < y1; ++y) {
    const size_t at = static_cast<size_t>(y) * back.width;
    std::copy(memo.picture.pixels.data() + at + x0, memo.picture.pixels.data() + at + x1, back.pixels.data() + at + x0);
  }
}

// The waiting tiles of bands [b0, b1] among `columns`: laid back and no
// longer dark.
void UndarkenBands(Screen& screen, int b0, int b1, uint64_t columns) {
  Memo& memo = screen.backdrop;
  const Surface& back = screen.back;
  for (int band = b0; band <= b1; ++band) {
    uint64_t& dark = memo.dark.bands[static_cast<size_t>(band)];
    const uint64_t bits = dark & columns;
    if (bits == 0) continue;
    dark &= ~bits;
    const int y0 = band * DrawnTiles::kTileHeight, y1 = std::min(y0 + DrawnTiles::kTileHeight, back.height);
    ForRuns(bits, back.width, [&](int x0, int x1) { LayPicture(screen, x0, x1, y0, y1); });
  }
}

// True when the tile of pixel (x, y) holds the backdrop darkened.
bool Dark(const Memo& memo, int x, int y) {
  return (memo.dark.bands[static_cast<size_t>(y / DrawnTiles::kTileHeight)] >> (x / DrawnTiles::kTileWidth) & 1) != 0;
}

int LastBand(const Screen& screen) { return static_cast<int>(screen.backdrop.dark.bands.size()) - 1; }

// The kept picture laid on the tiles `bits` of a band as the darkening box
// leaves it: darkened inside the box, as it is beyond its edges.
void LayDarkened(Screen& screen, int band, uint64_t bits) {
  const Memo& memo = screen.backdrop;
  // Plain names, not a structured binding: the lambda below uses them.
  const int x0 = memo.darkBox[0], y0 = memo.darkBox[1], x1 = memo.darkBox[2], y1 = memo.darkBox[3];
  const Surface& picture = memo.picture;
  Surface& back = screen.back;
  const uint32_t pen = memo.darkPen;
  const int ya = band * DrawnTiles::kTileHeight, yb = std::min(ya + DrawnTiles::kTileHeight, back.height);
  ForRuns(bits, back.width, [&](int a, int e) {
    for (int y = ya; y < yb; ++y) {
      const size_t at = static_cast<size_t>(y) * back.width;
      const uint32_t* const from = picture.pixels.data() + at;
      uint32_t* const to = back.pixels.data() + at;
      const bool rowInBox = y >= y0 && y <= y1;
      // Beyond the box's edge a tile holds the picture itself.
      const int d0 = rowInBox ? std::max(a, x0) : e, d1 = rowInBox ? std::min(e, x1 + 1) : e;
      std::copy(from + a, from + d0, to + a);
      DarkenCopy(from + d0, to + d0, d1 - d0, pen);
      if (d1 < e) std::copy(from + std::max(d1, d0), from + e, to + std::max(d1, d0));
    }
  });
}

}  // namespace

void UndarkenTiles(Screen& screen, int x0, int y0, int x1, int y1) {
  const Memo& memo = screen.backdrop;
  if (!memo.darkWaiting || memo.back != screen.back.pixels.data()) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, screen.back.width - 1);
  y1 = std::min(y1, screen.back.height - 1);
  if (x0 > x1 || y0 > y1) return;
  UndarkenBands(screen, y0 / DrawnTiles::kTileHeight, std::min(y1 / DrawnTiles::kTileHeight, LastBand(screen)),
                TileBits(x0, x1));
}

void DarkTilesLaidBack(Screen& screen) {
  Memo& memo = screen.backdrop;
  memo.darkWaiting = false;
  if (memo.dark.bands.size() != memo.drawn.bands.size()) {
    DropDarkTiles(screen);
    return;
  }
  // A pixel two lines crossed gets what the first found. Stains on tiles
  // drawn on since get the picture back, laid on them after this.
  uint32_t* const back = screen.back.pixels.data();
  for (auto stain = memo.stains.rbegin(); stain != memo.stains.rend(); ++stain) back[stain->at] = stain->was;
  memo.stains.clear();
  // Tiles drawn on since that nothing drew on before the last box (they
  // were drawn on after it) are laid back darkened, to wait for it.
  const bool foreseen = memo.beforeBox.bands.size() == memo.drawn.bands.size();
  const int y0 = memo.darkBox[1], y1 = memo.darkBox[3];
  const uint64_t columns = TileBits(memo.darkBox[0], memo.darkBox[2]);
  for (size_t band = 0; band < memo.dark.bands.size(); ++band) {
    const uint64_t drawn = memo.drawn.bands[band];
    const int b = static_cast<int>(band);
    const bool inBox = b >= y0 / DrawnTiles::kTileHeight && b <= y1 / DrawnTiles::kTileHeight;
    const uint64_t again = foreseen && inBox ? drawn & ~memo.beforeBox.bands[band] & columns : 0;
    memo.dark.bands[band] = (memo.dark.bands[band] & ~drawn) | again;
    memo.drawn.bands[band] = drawn & ~again;
    memo.darkWaiting = memo.darkWaiting || memo.dark.bands[band] != 0;
    if (again != 0) LayDarkened(screen, b, again);
  }
}

void LayBackDarkened(Screen& screen) {
  Memo& memo = screen.backdrop;
  const Surface& back = screen.back;
  memo.stains.clear();
  memo.dark.Reset(back.height);
  const int x0 = memo.darkBox[0], y0 = memo.darkBox[1], x1 = memo.darkBox[2], y1 = memo.darkBox[3];
  const uint64_t columns = TileBits(x0, x1), everyTile = TileBits(0, back.width - 1);
  for (int band = 0; band < static_cast<int>(memo.dark.bands.size()); ++band) {
    const int ya = band * DrawnTiles::kTileHeight, yb = std::min(ya + DrawnTiles::kTileHeight, back.height);
    const uint64_t inBox = band >= y0 / DrawnTiles::kTileHeight && band <= y1 / DrawnTiles::kTileHeight ? columns : 0;
    // Only the tiles the buffer has: a run past its right edge would be empty.
    ForRuns(everyTile & ~inBox, back.width, [&](int a, int e) { LayPicture(screen, a, e, ya, yb); });
    if (inBox != 0) LayDarkened(screen, band, inBox);
    memo.dark.bands[static_cast<size_t>(band)] = inBox;
    memo.darkWaiting = memo.darkWaiting || inBox != 0;
  }
}

void SettleDarkTiles(Screen& screen) {
  Memo& memo = screen.backdrop;
  if (!memo.darkWaiting) return;
  memo.darkWaiting = false;
  if (memo.back == screen.back.pixels.data()) UndarkenBands(screen, 0, LastBand(screen), ~0ull);
  memo.dark.bands.clear();
}

void DropDarkTiles(Screen& screen) {
  screen.backdrop.darkWaiting = false;
  screen.backdrop.dark.bands.clear();
  screen.backdrop.stains.clear();
}

bool StainsThinLines(const Screen& screen) {
  const Memo& memo = screen.backdrop;
  // After the box, and before the next lay-back.
  return !memo.darkWaiting && memo.kept && !memo.dark.bands.empty() && memo.back == screen.back.pixels.data();
}

bool StainThinLine(Screen& screen, int ax, int ay, int bx, int by) {
  Memo& memo = screen.backdrop;
  const Surface& back = screen.back;
  if (!StainsThinLines(screen)) return false;
  // The pixels the line's walk visits, as the line draws them.
  WalkThinLine(ax, ay, bx, by, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= back.width || y >= back.height) return;
    if (Dark(memo, x, y)) {
      const uint32_t at = static_cast<uint32_t>(y) * static_cast<uint32_t>(back.width) + static_cast<uint32_t>(x);
      memo.stains.push_back({at, back.pixels[at]});
    } else {
      memo.drawn.Mark(x, y, x, y, back.width, back.height);
    }
  });
  return true;
}

bool DarkenOverKeptBackdrop(Screen& screen, int x0, int y0, int x1, int y1, uint32_t colour) {
  Memo& memo = screen.backdrop;
  Surface& back = screen.back;
  // Kept on a whole backdrop only: its picture decides every pixel.
  if (!memo.kept || !memo.whole || memo.chain != Memo::Chain::kClosed || memo.back != back.pixels.data() ||
      back.width > DrawnTiles::kMaxWidth) {
    SettleDarkTiles(screen);
    return false;
  }
  const std::array<int, 4> box{x0, y0, x1, y1};
  const uint64_t columns = TileBits(x0, x1);
  const int b0 = y0 / DrawnTiles::kTileHeight, b1 = y1 / DrawnTiles::kTileHeight;
  auto darken = [&](int from, int to, int ya, int yb) { DarkenRows(back, from, ya, to, yb, colour); };
  if (memo.darkWaiting) {
    if (box != memo.darkBox || colour != memo.darkPen) {
      SettleDarkTiles(screen);
      return false;
    }
    // The same box again: the tiles still dark hold what it leaves.
    for (int band = b0; band <= b1; ++band) {
      const uint64_t open = ~memo.dark.bands[static_cast<size_t>(band)] & columns;
      const int ya = std::max(band * DrawnTiles::kTileHeight, y0);
      const int yb = std::min(band * DrawnTiles::kTileHeight + DrawnTiles::kTileHeight - 1, y1);
      ForRuns(open, back.width, [&](int a, int b) { darken(std::max(a, x0), std::min(b - 1, x1), ya, yb); });
    }
    memo.darkWaiting = false;
  } else {
    // A second darkening in one frame is drawn as any box.
    if (std::any_of(memo.dark.bands.begin(), memo.dark.bands.end(), [](uint64_t b) { return b != 0; })) return false;
    darken(x0, x1, y0, y1);
    memo.darkBox = box;
    memo.darkPen = colour;
  }
  // What was drawn before it, for the next lay-back to foresee.
  memo.beforeBox = memo.drawn;
  memo.dark.Reset(back.height);
  memo.dark.Mark(x0, y0, x1, y1, back.width, back.height);
  return true;
}
