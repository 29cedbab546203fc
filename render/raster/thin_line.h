// The pixels a line of pen width 1 visits, shared by the line itself and by
// what notes its pixels beforehand.
#pragma once

#include <cstdlib>

// Calls plot(x, y) for each pixel of the line from (ax, ay) to (bx, by), in
// order, on or off the buffer; a long line far off screen is cut short
// rather than walked pixel by pixel.
template <typename Plot>
void WalkThinLine(int ax, int ay, int bx, int by, Plot&& plot) {
  const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  const int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  int err = dx + dy;
  for (int guard = 0; guard < 20000; ++guard) {
    plot(ax, ay);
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
