// The pixels a line covers, row by row, for drawing that paints them itself.
#pragma once

#include <functional>

// The pixels of a w x h buffer that a line of pen width `width` between the
// pixels a and b covers, as LineProc draws it: emit(y, x0, x1) for each run
// [x0, x1] of a row, inside the buffer. Defined with the line drawing.
void LineRowSpans(int w, int h, int ax, int ay, int bx, int by, int width,
                  const std::function<void(int y, int x0, int x1)>& emit);
