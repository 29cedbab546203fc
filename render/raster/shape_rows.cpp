// Shapes over a clear, painted row by row from the runs of colour they leave.
#include "render/raster/shape_rows.h"

#include <algorithm>
#include <array>

#include "render/raster/line_rows.h"
#include "render/raster/primitives.h"

namespace {

int ToPx(double units) { return RoundHalfEven(units / kUnitsPerPixel); }

enum Kind : int { kLine, kBox };

// Shapes kept painted before the least recently painted go.
constexpr size_t kMaxShapeRows = 64;

using Piece = ShapeRows::Piece;

// Paints the columns [a, b) of a row's sorted, disjoint runs in a colour,
// over what they held there.
void Overwrite(std::vector<Piece>& row, int a, int b, uint32_t colour) {
  if (a >= b) return;
  static thread_local std::vector<Piece> out;
  out.clear();
  size_t i = 0;
  const size_t n = row.size();
  while (i < n && row[i].x1 <= a) out.push_back(row[i++]);
  if (i < n && row[i].x0 < a) out.push_back({row[i].x0, static_cast<uint16_t>(a), row[i].colour});
  size_t j = i;
  while (j < n && row[j].x0 < b) ++j;
  auto push = [&](Piece p) {
    if (!out.empty() && out.back().x1 == p.x0 && out.back().colour == p.colour) {
      out.back().x1 = p.x1;  // one run of one colour
    } else {
      out.push_back(p);
    }
  };
  push({static_cast<uint16_t>(a), static_cast<uint16_t>(b), colour});
  if (j > i && row[j - 1].x1 > b) push({static_cast<uint16_t>(b), row[j - 1].x1, row[j - 1].colour});
  for (; j < n; ++j) push(row[j]);
  row.swap(out);
}

// The runs the shapes of `key` (after the buffer's size) leave.
void MakeRows(ShapeRows& made, int width, int height) {
  std::vector<std::vector<Piece>> rows(static_cast<size_t>(height));
  for (size_t k = 2; k + ShapeList::kFields <= made.key.size(); k += ShapeList::kFields) {
    const int* f = &made.key[k];
    const uint32_t colour = static_cast<uint32_t>(f[6]);
    if (f[0] == kBox) {
      const int x0 = std::max(f[1], 0), x1 = std::min(f[3], width - 1);
      for (int y = std::max(f[2], 0); y <= std::min(f[4], height - 1); ++y) {
        Overwrite(rows[static_cast<size_t>(y)], x0, x1 + 1, colour);
      }
    } else {
      LineRowSpans(width, height, f[1], f[2], f[3], f[4], f[5],
                   [&](int y, int x0, int x1) { Overwrite(rows[static_cast<size_t>(y)], x0, x1 + 1, colour); });
    }
  }
  made.pieces.clear();
  made.rowStart.assign(1, 0);
  for (const std::vector<Piece>& row : rows) {
    made.pieces.insert(made.pieces.end(), row.begin(), row.end());
    made.rowStart.push_back(static_cast<uint32_t>(made.pieces.size()));
  }
}

}  // namespace

void ShapeList::Line(Single x1, Single y1, Single x2, Single y2, int widthPx, uint32_t colour) {
  fields_.insert(fields_.end(),
                 {kLine, ToPx(x1), ToPx(y1), ToPx(x2), ToPx(y2), std::max(widthPx, 1), static_cast<int>(colour)});
}

void ShapeList::Box(Single x1, Single y1, Single x2, Single y2, uint32_t colour) {
  int ax = ToPx(x1), bx = ToPx(x2), ay = ToPx(y1), by = ToPx(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  fields_.insert(fields_.end(), {kBox, ax, ay, bx, by, 0, static_cast<int>(colour)});
}

void ClearAndPaintShapesProc(World& world, const ShapeList& shapes) {
  Screen& screen = world.screen;
  Surface& back = screen.back;
  const std::vector<int>& fields = shapes.Fields();
  if (screen.deferFills || back.width <= 0 || back.height <= 0) {
    // Boxes are being held back: drawn one after the other.
    const int pen = screen.penWidth;
    const DrawMode mode = screen.drawMode;
    ClearBackBufferProc(world);
    SetDrawModeProc(world, DrawMode::Copy);
    for (size_t k = 0; k + ShapeList::kFields <= fields.size(); k += ShapeList::kFields) {
      const int* f = &fields[k];
      const Single x1 = f[1] * 15.0f, y1 = f[2] * 15.0f, x2 = f[3] * 15.0f, y2 = f[4] * 15.0f;
      if (f[0] == kBox) {
        FillBoxProc(world, x1, y1, x2, y2, static_cast<uint32_t>(f[6]));
      } else {
        SetPenWidthProc(world, f[5]);
        LineProc(world, x1, y1, x2, y2, static_cast<uint32_t>(f[6]));
      }
    }
    SetDrawModeProc(world, mode);
    SetPenWidthProc(world, pen);
    return;
  }
  // Everything is painted over: nothing kept of the last frame stays.
  ForgetBackdropProc(world);
  // The key: the buffer's size, then the shapes with each run of one colour
  // sorted, as their order among themselves leaves the same pixels.
  using Shape = std::array<int, ShapeList::kFields>;
  static thread_local std::vector<int> key;
  static thread_local std::vector<Shape> group;
  key.assign({back.width, back.height});
  for (size_t k = 0; k + ShapeList::kFields <= fields.size();) {
    group.clear();
    const int colour = fields[k + 6];
    for (; k + ShapeList::kFields <= fields.size() && fields[k + 6] == colour; k += ShapeList::kFields) {
      Shape shape;
      std::copy_n(fields.begin() + static_cast<std::ptrdiff_t>(k), ShapeList::kFields, shape.begin());
      group.push_back(shape);
    }
    std::sort(group.begin(), group.end());
    for (const Shape& shape : group) key.insert(key.end(), shape.begin(), shape.end());
  }
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const int v : key) hash = (hash ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
  ++screen.shapeRowsUses;
  auto found = screen.shapeRows.find(hash);
  if (found == screen.shapeRows.end() || found->second.key != key) {
    if (found == screen.shapeRows.end() && screen.shapeRows.size() >= kMaxShapeRows) {
      auto oldest = std::min_element(screen.shapeRows.begin(), screen.shapeRows.end(),
                                     [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
      screen.shapeRows.erase(oldest);
    }
    ShapeRows& made = screen.shapeRows[hash];
    made.key = key;
    MakeRows(made, back.width, back.height);
    found = screen.shapeRows.find(hash);
  }
  ShapeRows& rows = found->second;
  rows.lastUse = screen.shapeRowsUses;
  const uint32_t clear = screen.backColour;
  // The clear in one go, then the runs over it: they are many and short,
  // painted as plain loops.
  std::fill(back.pixels.begin(), back.pixels.end(), clear);
  for (int y = 0; y < back.height; ++y) {
    uint32_t* const row = &back.pixels[static_cast<size_t>(y) * back.width];
    for (uint32_t i = rows.rowStart[static_cast<size_t>(y)]; i < rows.rowStart[static_cast<size_t>(y) + 1]; ++i) {
      const Piece& p = rows.pieces[i];
      if (p.x1 - p.x0 > 16) {
        std::fill(row + p.x0, row + p.x1, p.colour);
      } else {
        for (int x = p.x0; x < p.x1; ++x) row[x] = p.colour;
      }
    }
  }
}
