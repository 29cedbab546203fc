// Writing a frame and its overlay into a platform's rows of pixels.
#include "platform/frame_rows.h"

#include <cstring>

namespace {

// Calls put(x0, x1, source) for the pieces of row y from left to right: the
// overlay's spans on the row and the frame's own pixels between them. span
// walks the overlay's spans, row after row.
template <typename Put>
void EachPiece(const Surface& frame, const Overlay* overlay, size_t& span, int y, Put put) {
  const uint32_t* row = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
  int x = 0;
  if (overlay != nullptr) {
    const std::vector<Overlay::Span>& spans = overlay->spans;
    while (span < spans.size() && spans[span].y < y) ++span;
    for (; span < spans.size() && spans[span].y == y; ++span) {
      const Overlay::Span& s = spans[span];
      if (s.x0 > x) put(x, s.x0, row + x);
      put(s.x0, s.x1, overlay->pixels.data() + s.at);
      x = s.x1;
    }
  }
  if (x < frame.width) put(x, frame.width, row + x);
}

uint32_t* Row(uint8_t* dst, int pitch, int y) {
  return reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * pitch);
}

}  // namespace

void WriteFrameRows(const Surface& frame, const Overlay* overlay, uint8_t* dst, int pitch) {
  size_t span = 0;
  for (int y = 0; y < frame.height; ++y) {
    uint32_t* out = Row(dst, pitch, y);
    EachPiece(frame, overlay, span, y, [out](int x0, int x1, const uint32_t* from) {
      std::memcpy(out + x0, from, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    });
  }
}

void WriteChangedRows(const Surface& frame, const Overlay* overlay, uint8_t* dst, int pitch, size_t maxBands,
                      std::vector<RowBand>& bands) {
  bands.clear();
  size_t span = 0;
  for (int y = 0; y < frame.height; ++y) {
    uint32_t* out = Row(dst, pitch, y);
    bool changed = false;
    EachPiece(frame, overlay, span, y, [out, &changed](int x0, int x1, const uint32_t* from) {
      const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
      if (std::memcmp(out + x0, from, bytes) == 0) return;
      std::memcpy(out + x0, from, bytes);
      changed = true;
    });
    if (!changed) continue;
    if (!bands.empty() && (bands.back().bottom == y || bands.size() >= maxBands)) {
      bands.back().bottom = y + 1;
    } else {
      bands.push_back({y, y + 1});
    }
  }
}
