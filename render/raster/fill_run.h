// Short runs of one colour filled four pixels a store.
#pragma once

#include <cstdint>
#include <cstring>

// Fills n >= 1 pixels from p with c, four at a time, the last four laid over
// the ones before when n is not a multiple of four.
inline void FillRun(uint32_t* p, uint32_t n, uint32_t c) {
  if (n < 4) {
    p[0] = c;
    if (n > 1) p[1] = c;
    if (n > 2) p[2] = c;
    return;
  }
  const uint32_t four[4] = {c, c, c, c};
  uint32_t* const last = p + n - 4;
  for (; p < last; p += 4) std::memcpy(p, four, sizeof four);
  std::memcpy(last, four, sizeof four);
}
