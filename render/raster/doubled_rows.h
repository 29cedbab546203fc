// Rows of a picture enlarged exactly twice across, written without a column
// map: each source pixel lands on two screen pixels side by side.
#pragma once

#include <cstdint>

// out[k] = source[(first + k) / 2] & 0xFFFFFF for k in [0, count): the row's
// pixels from the picture's column (first / 2) on, colour bits only.
void WriteDoubledRow(uint32_t* out, const uint32_t* source, int first, int count);

// out[k] = (out[k] & m) ^ v for k in [0, count), where m and v are mask[i]
// and picture[i] with i = (first + k) / 2, colour bits only: a masked span
// of the picture enlarged twice, laid straight over the screen's row.
void MaskDoubledRow(uint32_t* out, const uint32_t* mask, const uint32_t* picture, int first, int count);

// The same for two screen rows showing one picture row (enlarged twice down
// as well): each of out0 and out1 gets what the one-row call gives it, the
// picture's pixels read and paired once for both.
void WriteDoubledRowPair(uint32_t* out0, uint32_t* out1, const uint32_t* source, int first, int count);
void MaskDoubledRowPair(uint32_t* out0, uint32_t* out1, const uint32_t* mask, const uint32_t* picture, int first,
                        int count);
