// COrtImage::Cut and WholeRect: whole-byte copies, kept fields, rejected
// rectangles and exhausted memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "failing_allocator.h"
#include "image/dib.h"
#include "pixel_fixture.h"

namespace pgorient {
namespace {

using pgorient_test::GuardedImage;

// Edges are inclusive: right and bottom name the last pixel covered, so Rect(0, 0, 39, 15) spans a
// whole 40 x 16 page. The order is left, top, right, bottom, not left, top, width, height.
OrtRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  OrtRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

TEST(Cut, CopiesTheWholeBytesThatHoldTheRectangle) {
  struct Case {
    OrtRect rect;
    int32_t width;
    int32_t height;
    // Byte of the page row at which the copy starts, left / 8: column 15 gives byte 1.
    int32_t firstByte;
  };
  const Case cases[] = {
      {Rect(3, 10, 20, 12), 24, 3, 0},
      {Rect(8, 0, 15, 0), 8, 1, 1},
      {Rect(15, 2, 16, 2), 16, 1, 1},
      {Rect(0, 0, 39, 15), 40, 16, 0},
  };
  GuardedImage page(40, 16, 1);
  page.FillRandom(21);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rect " << c.rect.left << "," << c.rect.top << ","
                                    << c.rect.right << "," << c.rect.bottom);
    COrtImage image;
    ASSERT_EQ(image.Cut(page.SrcRows(), c.rect), 1);
    EXPECT_EQ(image.bitCount, 1);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    // Fatal on failure, because bytesPerRow bounds the byte loop below. The width is a multiple of
    // 8, so the division has no remainder.
    ASSERT_EQ(image.bytesPerRow, c.width / 8);
    for (int32_t r = 0; r < c.height; ++r) {
      for (int32_t b = 0; b < image.bytesPerRow; ++b) {
        EXPECT_EQ(image.rows[r][b], page.Row(c.rect.top + r)[c.firstByte + b])
            << "row " << r << " byte " << b;
      }
    }
    const OrtRect whole = image.WholeRect();
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.right, c.width - 1);
    EXPECT_EQ(whole.bottom, c.height - 1);
  }
}

TEST(Cut, ReplacesThePixelsAndKeepsTheSampleFields) {
  GuardedImage page(32, 8, 1);
  page.FillRandom(5);
  // Read once the page exists, so the differences below come from the image alone.
  const int64_t before = pgorient_test::LiveBlocks();
  {
    COrtImage image;
    // The image starts at another size and depth, so stale geometry would show. The fields are set
    // after this call because Create puts the resolution back to 300.
    ASSERT_EQ(image.Create(30, 30, 8), 1);
    image.xRes = 200;
    image.yRes = 400;
    image.dirFlag = 1;
    image.orientIndex = 2;
    // Columns 9..17 lie in bytes 1..2 and rows 1..3 are taken, a 16 x 3 cut.
    ASSERT_EQ(image.Cut(page.SrcRows(), Rect(9, 1, 17, 3)), 1);
    EXPECT_EQ(pgorient_test::LiveBlocks(), before + 2);  // the 8-bit pixels went back
    EXPECT_EQ(image.bitCount, 1);
    EXPECT_EQ(image.xRes, 200);
    EXPECT_EQ(image.yRes, 400);
    EXPECT_EQ(image.dirFlag, 1);
    EXPECT_EQ(image.orientIndex, 2);
  }
  EXPECT_EQ(pgorient_test::LiveBlocks(), before);
}

// A rejected rectangle must be refused before memory is requested or the page is read, and the
// image's former pixels must still go. Edges 0..INT32_MAX make a size of 2^31, one more than
// int32_t holds; starting at 1 gives exactly INT32_MAX, which is refused as well.
TEST(Cut, RectanglesOffThePageOrTooLargeGiveAnEmptyImage) {
  struct Case {
    const char* what;
    OrtRect rect;
  };
  const Case cases[] = {
      {"left > right", Rect(9, 0, 8, 1)},
      {"top > bottom", Rect(0, 3, 8, 2)},
      {"negative left", Rect(-1, 0, 8, 1)},
      {"negative top", Rect(0, -1, 8, 1)},
      {"width overflows", Rect(0, 0, INT32_MAX, 0)},
      {"height overflows", Rect(0, 0, 7, INT32_MAX)},
      {"height too large", Rect(0, 1, 7, INT32_MAX)},
  };
  // One row of one byte: any read of a second row or byte would be outside.
  GuardedImage page(8, 1, 1);
  page.FillRandom(2);
  // Taken before Create, so reaching this count again proves that the image's own two blocks were
  // released.
  const int64_t before = pgorient_test::LiveBlocks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COrtImage image;
    ASSERT_EQ(image.Create(16, 2, 1), 1);
    // Clears the count left by Create; the zero expected below then speaks for Cut alone.
    pgorient_test::ResetAllocator();
    EXPECT_EQ(image.Cut(page.SrcRows(), c.rect), 0);
    EXPECT_EQ(pgorient_test::AllocationCount(), 0);
    EXPECT_EQ(image.bits, nullptr);
    EXPECT_EQ(image.rows, nullptr);
    EXPECT_EQ(pgorient_test::LiveBlocks(), before);
  }
}

// Unlike a failed quarter turn, a failed Cut does not preserve the old picture: both pointers end
// up null, whichever of the two allocations fails.
TEST(Cut, ExhaustedMemoryGivesAnEmptyImage) {
  GuardedImage page(24, 4, 1);
  page.FillRandom(8);
  for (int64_t failing = 1; failing <= 2; ++failing) {  // the buffer, then the row table
    SCOPED_TRACE(failing);
    COrtImage image;
    ASSERT_EQ(image.Cut(page.SrcRows(), Rect(0, 0, 15, 3)), 1);
    // Includes the two blocks of the first, successful Cut.
    const int64_t before = pgorient_test::LiveBlocks();
    {
      pgorient_test::ScopedAllocationFailure fail(failing);
      EXPECT_EQ(image.Cut(page.SrcRows(), Rect(2, 1, 20, 2)), 0);
    }
    EXPECT_EQ(image.bits, nullptr);
    EXPECT_EQ(image.rows, nullptr);
    EXPECT_EQ(pgorient_test::LiveBlocks(), before - 2);  // old pixels released, nothing kept
  }
}

}  // namespace
}  // namespace pgorient
