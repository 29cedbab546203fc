// The pixel fills and copies under the cleared copy: exactly the pixels
// asked for, on either side of the length where they leave plain loops.
#include "render/raster/cleared_copy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ClearedCopy, FillsAndCopiesTouchExactlyTheirPixels) {
  constexpr uint32_t kAround = 0x00ABCDEFu, kColour = 0x00123456u;
  for (const int n : {0, 1, 7, 8, 9, 16, 33, 518}) {
    for (const int at : {0, 1, 3}) {
      std::vector<uint32_t> filled(static_cast<size_t>(n + 8), kAround), copied = filled;
      std::vector<uint32_t> from(static_cast<size_t>(n + 8));
      for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint32_t>(i * 0x010203u);
      FillPixels(filled.data() + at, n, kColour);
      CopyPixels(from.data() + 2, n, copied.data() + at);
      for (int i = 0; i < n + 8; ++i) {
        const bool inside = i >= at && i < at + n;
        const size_t k = static_cast<size_t>(i);
        EXPECT_EQ(filled[k], inside ? kColour : kAround) << "fill of " << n << " at " << at << ", pixel " << i;
        EXPECT_EQ(copied[k], inside ? from[k - static_cast<size_t>(at) + 2] : kAround)
            << "copy of " << n << " at " << at << ", pixel " << i;
      }
    }
  }
}

}  // namespace
