// Skies kept as the colour runs of their rows: a title's rays that come back
// to the same places are painted with their clear in one pass.
#include "render/raster/kept_sky.h"

#include <algorithm>
#include <cstring>

#include "render/raster/fill_run.h"
#include "render/raster/primitives.h"
#include "render/raster/thick_lines.h"
#include "render/raster/thin_line.h"

namespace {

// Skies kept before the least recently painted goes.
constexpr size_t kMaxSkies = 48;

// The rows of a line of any pen width, as y, x0, x1.
void LineRows(int w, int h, int ax, int ay, int bx, int by, int width, std::vector<int>& rows) {
  if (width > 1) {
    ThickLineRows(w, h, ax, ay, bx, by, width, [&](int y, int x0, int x1) { rows.insert(rows.end(), {y, x0, x1}); });
    return;
  }
  WalkThinLine(ax, ay, bx, by, [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) rows.insert(rows.end(), {y, x, x});
  });
}

// The runs over the clear: every row of every line as it comes, then the
// dot's rows to be painted over them. Lines of one colour leave the same
// pixels painted in any order and over each other, so their rows are not
// joined: making the runs costs less than drawing the lines.
void MakeSky(KeptSky& kept, const SkyDrawing& sky, int w, int h) {
  static thread_local std::vector<int> rows;
  rows.clear();
  kept.runs.clear();
  auto take = [&](uint32_t what) {
    for (size_t k = 0; k < rows.size(); k += 3) {
      kept.runs.insert(kept.runs.end(), {static_cast<uint32_t>(rows[k] * w + rows[k + 1]),
                                         static_cast<uint32_t>(rows[k + 2] - rows[k + 1] + 1) << 1 | what});
    }
    rows.clear();
  };
  for (size_t i = 0; i + 5 <= sky.lines.size(); i += 5) {
    const int* g = &sky.lines[i];
    LineRows(w, h, g[0], g[1], g[2], g[3], std::max(g[4], 1), rows);
  }
  take(0);
  LineRows(w, h, sky.dotX, sky.dotY, sky.dotX, sky.dotY, std::max(sky.dotWidth, 1), rows);
  take(1);
}

}  // namespace

void PaintKeptSkyProc(World& world, const SkyDrawing& sky) {
  Screen& screen = world.screen;
  Surface& back = screen.back;
  const int w = back.width, h = back.height;
  static thread_local std::vector<int> key;
  key.assign({w, h, static_cast<int>(sky.clear), static_cast<int>(sky.lineColour), static_cast<int>(sky.dotColour),
              sky.dotX, sky.dotY, sky.dotWidth});
  key.insert(key.end(), sky.lines.begin(), sky.lines.end());
  ++screen.skyUses;
  auto found = std::find_if(screen.skies.begin(), screen.skies.end(), [&](const KeptSky& s) { return s.key == key; });
  if (found == screen.skies.end()) {
    KeptSky made;
    MakeSky(made, sky, w, h);
    made.key = key;
    if (screen.skies.size() >= kMaxSkies) {
      screen.skies.erase(std::min_element(screen.skies.begin(), screen.skies.end(),
                                          [](const KeptSky& a, const KeptSky& b) { return a.lastUse < b.lastUse; }));
    }
    screen.skies.push_back(std::move(made));
    found = screen.skies.end() - 1;
  }
  found->lastUse = screen.skyUses;
  // As a clear: what was kept of the buffer before is painted over, and the
  // boxes held back are hidden.
  ForgetBackdropProc(world);
  screen.pendingFills.clear();
  std::fill(back.pixels.begin(), back.pixels.end(), sky.clear);
  uint32_t* const pixels = back.pixels.data();
  const uint32_t colours[2] = {sky.lineColour, sky.dotColour};
  const uint32_t* run = found->runs.data();
  for (const uint32_t* const end = run + found->runs.size(); run != end; run += 2) {
    FillRun(pixels + run[0], run[1] >> 1, colours[run[1] & 1u]);
  }
}
