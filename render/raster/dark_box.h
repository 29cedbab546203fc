// A darkening pass (screen AND colour) over one run of pixels, at a speed
// that does not hang on where the run starts.
#pragma once

#include <cstddef>
#include <cstdint>

// p[k] &= colour for k in [0, n), sixteen pixels a step on 16-byte aligned
// addresses, so that its speed does not hang on where the rows start.
void DarkenRun(uint32_t* p, size_t n, uint32_t colour);
