// Rows of a picture enlarged twice, copied or laid through the mask over one
// or two rows: what taking each screen pixel's picture pixel at (first + k) / 2
// leaves.
#include "render/raster/doubled_rows.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

uint32_t Mix(uint32_t i, uint32_t salt) { return (i + salt) * 0x9E3779B1u; }  // alpha bits set as often as not

TEST(MaskDoubledRow, MatchesPixelByPixelAtEveryStartAndLength) {
  uint32_t mask[64], picture[64];
  for (uint32_t i = 0; i < 64; ++i) {
    mask[i] = Mix(i, 1);
    picture[i] = Mix(i, 2);
  }
  // Odd and even first columns, lengths short of a step and around the
  // eight-pixel step, rows starting on any pixel of a 16-byte block.
  for (const int first : {0, 1, 2, 3, 6, 7}) {
    for (const int count : {0, 1, 2, 3, 7, 8, 9, 10, 15, 16, 17, 31, 33, 64}) {
      for (int shift = 0; shift < 4; ++shift) {
        alignas(16) uint32_t row[80];
        for (uint32_t i = 0; i < std::size(row); ++i) row[i] = Mix(i, 3);
        MaskDoubledRow(row + shift, mask, picture, first, count);
        for (int i = 0; i < static_cast<int>(std::size(row)); ++i) {
          const int k = i - shift;
          uint32_t want = Mix(static_cast<uint32_t>(i), 3);
          if (k >= 0 && k < count) {
            const int s = (first + k) / 2;
            want = (want & (mask[s] & 0xFFFFFFu)) ^ (picture[s] & 0xFFFFFFu);
          }
          ASSERT_EQ(row[i], want) << "first " << first << " count " << count << " shift " << shift << " at " << i;
        }
      }
    }
  }
}

// Two rows laid at once get what laying each alone gives it: both the
// opaque copy and the masked span, at every start, length and alignment.
TEST(DoubledRowPair, EachRowAsTheOneRowCallLeavesIt) {
  uint32_t mask[64], picture[64];
  for (uint32_t i = 0; i < 64; ++i) {
    mask[i] = Mix(i, 1);
    picture[i] = Mix(i, 2);
  }
  for (const bool masked : {false, true}) {
    for (const int first : {0, 1, 2, 3, 6, 7}) {
      for (const int count : {0, 1, 2, 3, 7, 8, 9, 10, 15, 16, 17, 31, 33, 64}) {
        for (int shift = 0; shift < 4; ++shift) {
          // Two rows of different content, and the one-row results beside them.
          alignas(16) uint32_t rows[2][80], want[2][80];
          for (int r = 0; r < 2; ++r) {
            for (uint32_t i = 0; i < std::size(rows[r]); ++i) rows[r][i] = want[r][i] = Mix(i, 3 + r);
            if (masked) {
              MaskDoubledRow(want[r] + shift, mask, picture, first, count);
            } else {
              WriteDoubledRow(want[r] + shift, picture, first, count);
            }
          }
          if (masked) {
            MaskDoubledRowPair(rows[0] + shift, rows[1] + shift, mask, picture, first, count);
          } else {
            WriteDoubledRowPair(rows[0] + shift, rows[1] + shift, picture, first, count);
          }
          for (int r = 0; r < 2; ++r) {
            for (size_t i = 0; i < std::size(rows[r]); ++i) {
              ASSERT_EQ(rows[r][i], want[r][i]) << (masked ? "masked" : "copy") << " first " << first << " count "
                                                << count << " shift " << shift << " row " << r << " at " << i;
            }
          }
        }
      }
    }
  }
}

// The opaque copy itself, against the picture pixel each screen pixel shows.
TEST(WriteDoubledRow, MatchesPixelByPixelAtEveryStartAndLength) {
  uint32_t picture[64];
  for (uint32_t i = 0; i < 64; ++i) picture[i] = Mix(i, 2);
  for (const int first : {0, 1, 2, 3, 6, 7}) {
    for (const int count : {0, 1, 2, 3, 7, 8, 9, 10, 15, 16, 17, 31, 33, 64}) {
      for (int shift = 0; shift < 4; ++shift) {
        alignas(16) uint32_t row[80];
        for (uint32_t i = 0; i < std::size(row); ++i) row[i] = Mix(i, 3);
        WriteDoubledRow(row + shift, picture, first, count);
        for (int i = 0; i < static_cast<int>(std::size(row)); ++i) {
          const int k = i - shift;
          const uint32_t want =
              k >= 0 && k < count ? picture[(first + k) / 2] & 0xFFFFFFu : Mix(static_cast<uint32_t>(i), 3);
          ASSERT_EQ(row[i], want) << "first " << first << " count " << count << " shift " << shift << " at " << i;
        }
      }
    }
  }
}

}  // namespace
