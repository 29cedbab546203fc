// Rows of a picture enlarged exactly twice across, written without a column
// map: each source pixel lands on two screen pixels side by side.
#pragma once

#include <cstdint>

// out[k] = source[(first + k) / 2] & 0xFFFFFF for k in [0, count): the row's
// pixels from the picture's column (first / 2) on, colour bits only.
void WriteDoubledRow(uint32_t* out, const uint32_t* source, int first, int count);
