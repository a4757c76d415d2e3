// Ink by local contrast against the rule worked out pixel by pixel.
#include "local_contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using pgorient_host::PixPtr;

// The edge pixel is repeated: with n = 5, -1 gives 0 and 5 gives 4. An index far outside is
// reflected until it fits: with n = 23, -30 becomes 29 and then 16. n must be positive or the loop
// does not end.
int Mirrored(int i, int n) {
  while (i < 0 || i >= n) i = i < 0 ? -i - 1 : 2 * n - 1 - i;
  return i;
}

// The window's mean and deviation summed afresh for every pixel.
bool ReferenceInk(Pix* gray, int x, int y, int half, double share) {
  const int width = pixGetWidth(gray), height = pixGetHeight(gray);
  double sum = 0, squares = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx) {
      l_uint32 v = 0;
      pixGetPixel(gray, Mirrored(x + dx, width), Mirrored(y + dy, height), &v);
      sum += v;
      squares += static_cast<double>(v) * v;
    }
  const double area = (2.0 * half + 1) * (2.0 * half + 1);
  const double mean = sum / area;
  // Rounding can leave the variance of a flat window just below zero, and the square root would
  // then be NaN.
  const double deviation = std::sqrt(std::max(0.0, squares / area - mean * mean));
  l_uint32 v = 0;
  pixGetPixel(gray, x, y, &v);
  // A flat window puts the threshold at mean * (1 - share), and more deviation lifts it towards
  // the mean: mean 100, deviation 64 and share 0.3 give 85. The comparison is strict, so an
  // all-black window holds no ink.
  return v < mean * (1 - share * (1 - deviation / 128));
}

// Strokes, a gradient and noise; windows smaller than the page, wider than
// it (mirrored more than once) and one pixel across; widths around a word.
TEST(LocalContrastTest, MatchesTheRuleAtEveryPixelAndWindow) {
  for (const int width : {31, 32, 33, 70}) {
    const int height = 23;
    PixPtr gray(pixCreate(width, height, 8));
    unsigned noise = 12345;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        noise = noise * 1103515245u + 12345u;
        const int stroke = (x % 9 < 2 || y % 7 == 3) ? -90 : 0;
        // The gradient can pass 255 near the right edge of the widest page, up to 120 + 138 + 10 =
        // 268, hence the clamp.
        const int value = 120 + 2 * x + stroke + static_cast<int>((noise >> 16) % 21) - 10;
        pixSetPixel(gray.get(), x, y, static_cast<l_uint32>(std::clamp(value, 0, 255)));
      }
    for (const int half : {1, 4, 30}) {
      for (const double share : {0.05, 0.3}) {
        const PixPtr ink = pgorient_tools::LocalContrastInk(gray.get(), half, share);
        ASSERT_TRUE(ink);
        ASSERT_EQ(pixGetDepth(ink.get()), 1);
        // Mismatches are counted so that a wrong result gives one failure for each combination,
        // not one for each pixel.
        int differ = 0, set = 0;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            l_uint32 v = 0;
            pixGetPixel(ink.get(), x, y, &v);
            differ += (v != 0) != ReferenceInk(gray.get(), x, y, half, share);
            set += v != 0;
          }
        EXPECT_EQ(differ, 0) << width << " wide, half " << half << ", share " << share;
        // Agreement alone would also hold if both sides found no ink at all.
        EXPECT_GT(set, 0) << width << " wide, half " << half << ", share " << share;
      }
    }
  }
}

// Each call has one unusable argument and is otherwise like the rest, so a refusal can be put down
// to that argument.
TEST(LocalContrastTest, RefusesWhatItCannotWeigh) {
  PixPtr binary(pixCreate(10, 10, 1));
  PixPtr gray(pixCreate(10, 10, 8));
  EXPECT_FALSE(pgorient_tools::LocalContrastInk(binary.get(), 2, 0.1));
  EXPECT_FALSE(pgorient_tools::LocalContrastInk(gray.get(), 0, 0.1));
  EXPECT_FALSE(pgorient_tools::LocalContrastInk(gray.get(), 65537, 0.1));
  EXPECT_FALSE(pgorient_tools::LocalContrastInk(nullptr, 2, 0.1));
}

}  // namespace
