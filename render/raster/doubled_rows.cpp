// Exact-2x rows: pairs of equal pixels, in a form the compiler vectorises.
#include "render/raster/doubled_rows.h"

void WriteDoubledRow(uint32_t* out, const uint32_t* source, int first, int count) {
  if (count <= 0) return;
  const uint32_t* s = source + first / 2;
  int k = 0;
  if (first % 2 != 0) {  // starts on the second of a pair
    out[k++] = *s++ & 0xFFFFFFu;
  }
  const int pairs = (count - k) / 2;
  uint32_t* __restrict o = out + k;
  const uint32_t* __restrict src = s;
  for (int i = 0; i < pairs; ++i) {
    const uint32_t v = src[i] & 0xFFFFFFu;
    o[2 * i] = v;
    o[2 * i + 1] = v;
  }
  k += 2 * pairs;
  if (k < count) out[k] = src[pairs] & 0xFFFFFFu;
}
