// A run of pixels ANDed with one colour, with SSE2 on aligned blocks.
#include "render/raster/dark_box.h"

#include <emmintrin.h>

void DarkenRun(uint32_t* p, size_t n, uint32_t colour) {
  uint32_t* const end = p + n;
  // Single pixels up to the first 16-byte boundary (or the run's end).
  while (p != end && (reinterpret_cast<uintptr_t>(p) & 15u) != 0) *p++ &= colour;
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
  for (; end - p >= 16; p += 16) {
    __m128i* const q = reinterpret_cast<__m128i*>(p);
    const __m128i a = _mm_load_si128(q), b = _mm_load_si128(q + 1);
    const __m128i d = _mm_load_si128(q + 2), e = _mm_load_si128(q + 3);
    _mm_store_si128(q, _mm_and_si128(a, c));
    _mm_store_si128(q + 1, _mm_and_si128(b, c));
    _mm_store_si128(q + 2, _mm_and_si128(d, c));
    _mm_store_si128(q + 3, _mm_and_si128(e, c));
  }
  for (; end - p >= 4; p += 4) {
    __m128i* const q = reinterpret_cast<__m128i*>(p);
    _mm_store_si128(q, _mm_and_si128(_mm_load_si128(q), c));
  }
  while (p != end) *p++ &= colour;
}
