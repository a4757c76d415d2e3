// TurnQuarterClockwise: geometry, mapping, round trips, kept fields and an
// untouched image when memory runs out.
#include "image/quarter_turn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "failing_allocator.h"
#include "pixel_fixture.h"

namespace pgorient {
namespace {

// A COrtImage holding a seeded random picture.
void MakeRandomImage(COrtImage* image, int32_t width, int32_t height, int32_t bitCount,
                     uint32_t seed) {
  // Leaves only this helper on failure; the calling test continues.
  ASSERT_EQ(image->Create(width, height, bitCount), 1);
  pgorient_test::GuardedImage picture(width, height, bitCount);
  picture.FillRandom(seed);
  // Copied row by row because the layouts differ: the picture is top-down with guard bytes, the
  // image bottom-up with stride padding.
  for (int32_t r = 0; r < height; ++r) {
    std::memcpy(image->rows[r], picture.Row(r), static_cast<size_t>(image->bytesPerRow));
  }
}

// Includes the unused bits of the last byte in 1-bit rows, which suits checks that nothing at all
// was touched.
std::vector<uint8_t> PixelBytes(const CDib& dib) {
  return pgorient_test::RowBytes(dib.rows, dib.height, dib.bytesPerRow);
}

// Three black pixels in a byte are 0xE0, so the low five bits must be clear even though the source
// padding was set. Copying whole source bits past pixel 9 would add black rows or stray bits.
TEST(QuarterTurn, TenByThreeBecomesThreeByTenWithClearPadding) {
  COrtImage image;
  ASSERT_EQ(image.Create(10, 3, 1), 1);
  for (int32_t r = 0; r < 3; ++r) std::memset(image.rows[r], 0xFF, 4);  // padding black too
  ASSERT_EQ(TurnQuarterClockwise(&image), PGORIENT_STATUS_OK);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 10);
  EXPECT_EQ(image.bitCount, 1);
  EXPECT_EQ(image.bytesPerRow, 1);
  EXPECT_EQ(image.stride, 4);
  for (int32_t r = 0; r < 10; ++r) EXPECT_EQ(image.rows[r][0], 0xE0) << r;
}

// Fixes the direction of the turn without the oracle: a 5 x 4 image becomes 4 x 5 and its only
// nonzero pixel must be at row 0, pixel 3. A counterclockwise turn would put it at the bottom
// left.
TEST(QuarterTurn, TopLeftPixelEndsTopRight) {
  for (int32_t depth : pgorient_test::SupportedDepths()) {
    SCOPED_TRACE(depth);
    COrtImage image;
    ASSERT_EQ(image.Create(5, 4, depth), 1);
    for (int32_t r = 0; r < 4; ++r)
      std::memset(image.rows[r], 0, static_cast<size_t>(image.stride));
    // Masks the value to the depth: 0x56 at 8 bits and all of 0x123456 at 24. Depth 1 needs its
    // own value because the lowest bit of 0x123456 is 0, which would leave no mark to follow.
    const uint32_t value = depth == 1 ? 1u : 0x123456u & ((1u << depth) - 1);
    pgorient_test::WritePixel(image.rows[0], depth, 0, value);
    ASSERT_EQ(TurnQuarterClockwise(&image), PGORIENT_STATUS_OK);
    for (int32_t r = 0; r < image.height; ++r) {
      for (int32_t x = 0; x < image.width; ++x) {
        const uint32_t pixel = pgorient_test::ReadPixel(image.rows[r], depth, x);
        EXPECT_EQ(pixel != 0, r == 0 && x == image.width - 1) << "row " << r << " pixel " << x;
      }
    }
  }
}

// The first turn is checked against the per-pixel oracle, and three more must restore the picture.
// An ASSERT inside the lambda leaves only the lambda; ForEachSweepImage then sees the fatal
// failure and stops.
TEST(QuarterTurn, MatchesTheOracleAndFourTurnsGiveTheImageBack) {
  uint32_t seed = 500;
  pgorient_test::ForEachSweepImage([&](int32_t depth, int32_t w, int32_t h) {
    COrtImage original;
    MakeRandomImage(&original, w, h, depth, seed);
    COrtImage image;
    // The seed advances only here, so both images of a size hold the same picture and the next
    // size gets a new one.
    MakeRandomImage(&image, w, h, depth, seed++);

    ASSERT_EQ(TurnQuarterClockwise(&image), PGORIENT_STATUS_OK);
    ASSERT_EQ(image.width, h);
    ASSERT_EQ(image.height, w);
    ASSERT_TRUE(pgorient_test::MatchesTurn(original.rows, w, h, depth, 1, image.rows));
    for (int32_t turn = 2; turn <= 4; ++turn) {
      ASSERT_EQ(TurnQuarterClockwise(&image), PGORIENT_STATUS_OK);
    }
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    // Compares pixels rather than bytes, since the random padding bits of the original do not
    // survive a turn that clears them.
    ASSERT_TRUE(pgorient_test::SamePixels(original.rows, image.rows, w, h, depth));
  });
}

// The values differ from the defaults of 300 and 0, so a reset would show. xRes and yRes also keep
// their places although the turn swaps the axes.
TEST(QuarterTurn, KeepsResolutionDirectionAndIndex) {
  COrtImage image;
  MakeRandomImage(&image, 12, 5, 1, 9);
  image.xRes = 200;
  image.yRes = 400;
  image.dirFlag = 1;
  image.orientIndex = 3;
  ASSERT_EQ(TurnQuarterClockwise(&image), PGORIENT_STATUS_OK);
  EXPECT_EQ(image.xRes, 200);
  EXPECT_EQ(image.yRes, 400);
  EXPECT_EQ(image.dirFlag, 1);
  EXPECT_EQ(image.orientIndex, 3);
}

// The turned bitmap has to be complete before the image changes. Equal pointers show that the old
// blocks were kept rather than copied back, and an equal block count shows that a buffer obtained
// before the row table failed was freed.
TEST(QuarterTurn, ExhaustedMemoryLeavesTheImageUntouched) {
  for (int64_t failing = 1; failing <= 2; ++failing) {  // the buffer, then the row table
    SCOPED_TRACE(failing);
    COrtImage image;
    MakeRandomImage(&image, 19, 6, 24, 11);
    const std::vector<uint8_t> pixels = PixelBytes(image);
    uint8_t* const bits = image.bits;
    uint8_t** const rows = image.rows;
    const int64_t before = pgorient_test::LiveBlocks();
    {
      pgorient_test::ScopedAllocationFailure fail(failing);
      EXPECT_EQ(TurnQuarterClockwise(&image), PGORIENT_STATUS_NO_MEMORY);
    }
    EXPECT_EQ(pgorient_test::LiveBlocks(), before);
    EXPECT_EQ(image.bits, bits);
    EXPECT_EQ(image.rows, rows);
    EXPECT_EQ(image.width, 19);
    EXPECT_EQ(image.height, 6);
    // 19 pixels of 3 bytes.
    EXPECT_EQ(image.bytesPerRow, 57);
    EXPECT_EQ(PixelBytes(image), pixels);
  }
}

// Release keeps the 4 x 2 geometry but leaves no pixels. The turn then reports OK without
// allocating and does not swap width and height.
TEST(QuarterTurn, ImageWithoutPixelsStaysAsItIs) {
  COrtImage image;
  ASSERT_EQ(image.Create(4, 2, 1), 1);
  image.Release();
  pgorient_test::ResetAllocator();
  EXPECT_EQ(TurnQuarterClockwise(&image), PGORIENT_STATUS_OK);
  EXPECT_EQ(pgorient_test::AllocationCount(), 0);
  EXPECT_EQ(image.bits, nullptr);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
}

}  // namespace
}  // namespace pgorient
