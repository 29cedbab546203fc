// Exact-2x rows: pairs of equal pixels, copied or laid through a mask.
#include "render/raster/doubled_rows.h"

#include <emmintrin.h>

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

void MaskDoubledRow(uint32_t* out, const uint32_t* mask, const uint32_t* picture, int first, int count) {
  if (count <= 0) return;
  const uint32_t* m = mask + first / 2;
  const uint32_t* p = picture + first / 2;
  int k = 0;
  if (first % 2 != 0) {  // starts on the second of a pair
    out[0] = (out[0] & (*m++ & 0xFFFFFFu)) ^ (*p++ & 0xFFFFFFu);
    k = 1;
  }
  // Four picture pixels make eight screen pixels: each is paired with itself.
  const __m128i colourBits = _mm_set1_epi32(0xFFFFFF);
  for (; count - k >= 8; k += 8, m += 4, p += 4) {
    const __m128i mv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)), colourBits);
    const __m128i pv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), colourBits);
    __m128i* const o = reinterpret_cast<__m128i*>(out + k);
    const __m128i lo = _mm_loadu_si128(o), hi = _mm_loadu_si128(o + 1);
    _mm_storeu_si128(o, _mm_xor_si128(_mm_and_si128(lo, _mm_unpacklo_epi32(mv, mv)), _mm_unpacklo_epi32(pv, pv)));
    _mm_storeu_si128(o + 1, _mm_xor_si128(_mm_and_si128(hi, _mm_unpackhi_epi32(mv, mv)), _mm_unpackhi_epi32(pv, pv)));
  }
  for (int j = 0; k < count; ++k, ++j) out[k] = (out[k] & (m[j / 2] & 0xFFFFFFu)) ^ (p[j / 2] & 0xFFFFFFu);
}
