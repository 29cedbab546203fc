// Darkening boxes (screen AND colour) as wide as the screen: their rows lie
// end to end, so the box is darkened as one run of pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// p[k] &= colour for k in [0, n), sixteen pixels a step on 16-byte aligned
// addresses, so that its speed does not hang on where the rows start.
void DarkenRun(uint32_t* p, size_t n, uint32_t colour);
