// Writing a frame, with the overlay shown over it, into a platform's own
// rows of pixels: all of them, or only the rows that do not hold it yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/screen.h"

// Rows [top, bottom).
struct RowBand {
  int top = 0;
  int bottom = 0;
  bool operator==(const RowBand&) const = default;
};

// Writes the frame's rows with the overlay (if any) over them into rows of
// 32-bit pixels at dst, pitch bytes apart.
void WriteFrameRows(const Surface& frame, const Overlay* overlay, uint8_t* dst, int pitch);

// As WriteFrameRows, but a row that already holds its pixels is left as it
// is. The rows written are given as bands in order; beyond maxBands (at
// least one) the last band grows over the rows between.
void WriteChangedRows(const Surface& frame, const Overlay* overlay, uint8_t* dst, int pitch, size_t maxBands,
                      std::vector<RowBand>& bands);
