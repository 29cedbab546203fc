// Lines and boxes over a clear of the whole back buffer, painted from the
// runs of colour they leave on each row (the ending's sky: rays, sun and sea).
#pragma once

#include <vector>

#include "base/world.h"

// Shapes in copy mode, in drawing order.
class ShapeList {
 public:
  // As LineProc with a pen of widthPx; a line from a point to itself is a dot.
  void Line(Single x1, Single y1, Single x2, Single y2, int widthPx, uint32_t colour);
  // As FillBoxProc.
  void Box(Single x1, Single y1, Single x2, Single y2, uint32_t colour);
  // Each shape as kind, four pixel coordinates, pen width and colour.
  static constexpr size_t kFields = 7;
  const std::vector<int>& Fields() const { return fields_; }

 private:
  std::vector<int> fields_;
};

// What ClearBackBufferProc and then the shapes drawn in order leave (the
// drawing mode and pen are not used and stay as they are). The runs the
// shapes leave on each row are kept for shapes that come again, in any
// order among neighbours of one colour.
void ClearAndPaintShapesProc(World& world, const ShapeList& shapes);
