// Exact-2x rows: pairs of equal pixels, copied or laid through a mask.
#include "render/raster/doubled_rows.h"

#include <emmintrin.h>

namespace {

const __m128i* In(const uint32_t* p) { return reinterpret_cast<const __m128i*>(p); }
__m128i* Out(uint32_t* p) { return reinterpret_cast<__m128i*>(p); }

// Copies of the row's pixels to one or two rows: four picture pixels make
// eight screen pixels a step.
template <int kRows>
void WriteDoubled(uint32_t* const (&out)[kRows], const uint32_t* source, int first, int count) {
  if (count <= 0) return;
  const uint32_t* s = source + first / 2;
  int k = 0;
  if (first % 2 != 0) {  // starts on the second of a pair
    const uint32_t v = *s++ & 0xFFFFFFu;
    for (uint32_t* o : out) o[0] = v;
    k = 1;
  }
  const __m128i colourBits = _mm_set1_epi32(0xFFFFFF);
  for (; count - k >= 8; k += 8, s += 4) {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(In(s)), colourBits);
    const __m128i lo = _mm_unpacklo_epi32(v, v), hi = _mm_unpackhi_epi32(v, v);
    for (uint32_t* o : out) {
      _mm_storeu_si128(Out(o + k), lo);
      _mm_storeu_si128(Out(o + k + 4), hi);
    }
  }
  for (int j = 0; k < count; ++k, ++j) {
    const uint32_t v = s[j / 2] & 0xFFFFFFu;
    for (uint32_t* o : out) o[k] = v;
  }
}

// A masked span laid over one or two rows, the mask and picture pixels
// paired once for all of them.
template <int kRows>
void MaskDoubled(uint32_t* const (&out)[kRows], const uint32_t* mask, const uint32_t* picture, int first, int count) {
  if (count <= 0) return;
  const uint32_t* m = mask + first / 2;
  const uint32_t* p = picture + first / 2;
  int k = 0;
  if (first % 2 != 0) {  // starts on the second of a pair
    const uint32_t a = *m++ & 0xFFFFFFu, v = *p++ & 0xFFFFFFu;
    for (uint32_t* o : out) o[0] = (o[0] & a) ^ v;
    k = 1;
  }
  const __m128i colourBits = _mm_set1_epi32(0xFFFFFF);
  for (; count - k >= 8; k += 8, m += 4, p += 4) {
    const __m128i mv = _mm_and_si128(_mm_loadu_si128(In(m)), colourBits);
    const __m128i pv = _mm_and_si128(_mm_loadu_si128(In(p)), colourBits);
    const __m128i mLo = _mm_unpacklo_epi32(mv, mv), mHi = _mm_unpackhi_epi32(mv, mv);
    const __m128i pLo = _mm_unpacklo_epi32(pv, pv), pHi = _mm_unpackhi_epi32(pv, pv);
    for (uint32_t* o : out) {
      __m128i* const to = Out(o + k);
      const __m128i lo = _mm_loadu_si128(to), hi = _mm_loadu_si128(to + 1);
      _mm_storeu_si128(to, _mm_xor_si128(_mm_and_si128(lo, mLo), pLo));
      _mm_storeu_si128(to + 1, _mm_xor_si128(_mm_and_si128(hi, mHi), pHi));
    }
  }
  for (int j = 0; k < count; ++k, ++j) {
    const uint32_t a = m[j / 2] & 0xFFFFFFu, v = p[j / 2] & 0xFFFFFFu;
    for (uint32_t* o : out) o[k] = (o[k] & a) ^ v;
  }
}

}  // namespace

void WriteDoubledRow(uint32_t* out, const uint32_t* source, int first, int count) {
  uint32_t* const rows[1] = {out};
  WriteDoubled(rows, source, first, count);
}

void MaskDoubledRow(uint32_t* out, const uint32_t* mask, const uint32_t* picture, int first, int count) {
  uint32_t* const rows[1] = {out};
  MaskDoubled(rows, mask, picture, first, count);
}

void WriteDoubledRowPair(uint32_t* out0, uint32_t* out1, const uint32_t* source, int first, int count) {
  uint32_t* const rows[2] = {out0, out1};
  WriteDoubled(rows, source, first, count);
}

void MaskDoubledRowPair(uint32_t* out0, uint32_t* out1, const uint32_t* mask, const uint32_t* picture, int first,
                        int count) {
  uint32_t* const rows[2] = {out0, out1};
  MaskDoubled(rows, mask, picture, first, count);
}
