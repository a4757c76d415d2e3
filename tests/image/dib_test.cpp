// CDib and COrtImage: geometry and row table of Create, refused sizes,
// adoption, release and exhausted memory.
#include "image/dib.h"

#include <gtest/gtest.h>

#include "failing_allocator.h"

namespace pgorient {
namespace {

// bytesPerRow is the pixel data rounded up to whole bytes, and stride rounds that up to a multiple
// of 4. A 1-bit row of 33 pixels needs 5 bytes and takes 8; 100 pixels of 24 bits need 300,
// already a multiple of 4.
TEST(Dib, CreateLaysOutRowsBottomUp) {
  struct Case {
    int32_t width;
    int32_t height;
    int32_t bitCount;
    int32_t bytesPerRow;
    int32_t stride;
  };
  const Case cases[] = {
      {10, 3, 1, 2, 4}, {33, 1, 1, 5, 8}, {1, 1, 8, 1, 4}, {100, 2, 24, 300, 300}, {3, 5, 8, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bitCount);
    CDib dib;
    ASSERT_EQ(dib.Create(c.width, c.height, c.bitCount), 1);
    EXPECT_EQ(dib.width, c.width);
    EXPECT_EQ(dib.height, c.height);
    EXPECT_EQ(dib.bitCount, c.bitCount);
    EXPECT_EQ(dib.bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(dib.stride, c.stride);
    ASSERT_NE(dib.bits, nullptr);
    ASSERT_NE(dib.rows, nullptr);
    for (int32_t r = 0; r < c.height; ++r) {
      // Row 0 is the top of the picture but lies last in the buffer. With 3 rows of stride 4,
      // rows[0] is bits + 8 and rows[2] is bits, so code must go through the row table rather than
      // walk bits downwards.
      EXPECT_EQ(dib.rows[r], dib.bits + (c.height - 1 - r) * c.stride) << "row " << r;
    }
    // Writing every row's full stride stays inside the buffer (ASan watches).
    for (int32_t r = 0; r < c.height; ++r) {
      for (int32_t b = 0; b < c.stride; ++b) dib.rows[r][b] = 0xFF;
    }
  }
}

// Each size is refused by arithmetic alone, before an allocation. INT32_MAX - 30 plus 31 passes
// the limit by one, INT32_MAX / 8 + 1 pixels of 8 bits make 2^31 bits, and 30000 rows of 100000
// bytes make 3,000,000,000 bytes.
TEST(Dib, CreateRefusesEmptyNegativeAndOverflowingSizes) {
  struct Case {
    const char* what;
    int32_t width;
    int32_t height;
    int32_t bitCount;
  };
  std::vector<Case> cases = {
      {"width 0", 0, 5, 1},
      {"height 0", 5, 0, 1},
      {"negative width", -8, 5, 1},
      {"negative height", 8, -5, 8},
      {"bitCount 0", 8, 5, 0},
      {"negative bitCount", 8, 5, -1},
      {"width * bitCount + 31 overflows", INT32_MAX - 30, 1, 1},
      {"width * bitCount overflows", INT32_MAX / 8 + 1, 1, 8},
      {"height * stride overflows", 100000, 30000, 8},
      {"tall narrow buffer overflows", 8, 600000000, 1},
      {"largest height", 1, INT32_MAX, 1},
  };
  // 300000000 rows of stride 4 take 1,200,000,000 bytes, which fits. The row table takes
  // 2,400,000,000 bytes with 8-byte pointers but only 1,200,000,000 with 4-byte ones, so the
  // refusal is expected on 64-bit builds only.
  if (sizeof(void*) == 8) {
    // The buffer fits in 32 bits, its table of 8-byte row pointers does not.
    cases.push_back({"row table overflows", 1, 300000000, 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib dib;
    pgorient_test::ResetAllocator();
    EXPECT_EQ(dib.Create(c.width, c.height, c.bitCount), 0);
    EXPECT_EQ(pgorient_test::AllocationCount(), 0);
    EXPECT_EQ(dib.bits, nullptr);
    EXPECT_EQ(dib.rows, nullptr);
  }
}

// Resolution belongs to the receiving object, not to the pixels: Adopt leaves it alone, whereas
// Create sets it back to 300. Code that rebuilds an image through Create must therefore save and
// restore it.
TEST(Dib, CreateResetsResolutionAdoptKeepsTheReceivers) {
  COrtImage image;
  EXPECT_EQ(image.xRes, 300);
  EXPECT_EQ(image.yRes, 300);
  EXPECT_EQ(image.dirFlag, 0);
  EXPECT_EQ(image.orientIndex, 0);
  image.xRes = 200;
  image.yRes = 400;
  CDib other;
  ASSERT_EQ(other.Create(4, 4, 8), 1);
  // Differs from both the default and the receiver's 200, so a copied resolution could not pass
  // unnoticed.
  other.xRes = 600;
  EXPECT_EQ(image.Adopt(other), 1);
  EXPECT_EQ(image.xRes, 200);
  EXPECT_EQ(image.yRes, 400);
  image.Release();
  ASSERT_EQ(image.Create(4, 4, 1), 1);
  EXPECT_EQ(image.xRes, 300);
  EXPECT_EQ(image.yRes, 300);
}

// Adopt moves ownership. The receiver frees its own buffer and row table, takes over the other's
// pointers and geometry, and leaves the source with null pointers so that the blocks have one
// owner.
TEST(Dib, AdoptTakesThePixelsAndGivesBackTheOldOnes) {
  const int64_t before = pgorient_test::LiveBlocks();
  {
    CDib a;
    ASSERT_EQ(a.Create(10, 3, 1), 1);
    {
      CDib b;
      ASSERT_EQ(b.Create(7, 9, 24), 1);
      // Saved before the call because b's own pointers are null afterwards.
      uint8_t* const bBits = b.bits;
      uint8_t** const bRows = b.rows;
      // Two bitmaps, each with a pixel buffer and a row table.
      EXPECT_EQ(pgorient_test::LiveBlocks(), before + 4);
      EXPECT_EQ(a.Adopt(b), 1);
      EXPECT_EQ(pgorient_test::LiveBlocks(), before + 2);  // a's own pixels went back
      EXPECT_EQ(a.bits, bBits);
      EXPECT_EQ(a.rows, bRows);
      EXPECT_EQ(a.width, 7);
      EXPECT_EQ(a.height, 9);
      EXPECT_EQ(a.bitCount, 24);
      // 7 pixels of 3 bytes make 21, padded to a stride of 24.
      EXPECT_EQ(a.bytesPerRow, 21);
      EXPECT_EQ(a.stride, 24);
      EXPECT_EQ(b.bits, nullptr);
      EXPECT_EQ(b.rows, nullptr);
    }
    EXPECT_EQ(pgorient_test::LiveBlocks(), before + 2);  // destroying b gave nothing back
    EXPECT_EQ(a.Adopt(a), 1);                            // adopting itself keeps the pixels
    EXPECT_NE(a.bits, nullptr);
  }
  EXPECT_EQ(pgorient_test::LiveBlocks(), before);
}

// Only the pointers are cleared, so a positive width does not mean that pixels exist; test bits or
// rows instead. A second free of the same blocks would also pull the live count below the starting
// value.
TEST(Dib, ReleaseTwiceIsHarmlessAndKeepsTheGeometry) {
  const int64_t before = pgorient_test::LiveBlocks();
  CDib dib;
  ASSERT_EQ(dib.Create(33, 2, 1), 1);
  dib.Release();
  dib.Release();
  EXPECT_EQ(dib.bits, nullptr);
  EXPECT_EQ(dib.rows, nullptr);
  EXPECT_EQ(dib.width, 33);
  EXPECT_EQ(dib.height, 2);
  EXPECT_EQ(dib.stride, 8);
  EXPECT_EQ(pgorient_test::LiveBlocks(), before);
}

// The first allocation is the pixel buffer. When it fails, the geometry still describes the
// earlier 5 x 6 bitmap, so the new size may be stored only once the buffer exists.
TEST(Dib, FailedBufferLeavesTheBitmapAsItWas) {
  const int64_t before = pgorient_test::LiveBlocks();
  CDib dib;
  ASSERT_EQ(dib.Create(5, 6, 8), 1);
  // Drops the pixels but keeps 5 x 6 x 8, which gives the failed Create an old geometry to
  // preserve.
  dib.Release();
  {
    pgorient_test::ScopedAllocationFailure fail(1);
    EXPECT_EQ(dib.Create(40, 2, 1), 0);
  }
  EXPECT_EQ(dib.bits, nullptr);
  EXPECT_EQ(dib.rows, nullptr);
  EXPECT_EQ(dib.width, 5);
  EXPECT_EQ(dib.height, 6);
  EXPECT_EQ(dib.bitCount, 8);
  EXPECT_EQ(pgorient_test::LiveBlocks(), before);
}

// The second allocation is the row table. Its failure leaves a half-built bitmap, with bits set
// and rows null, so a caller has to go by the return value and not by bits. Both Release and the
// destructor must cope with this state.
TEST(Dib, FailedRowTableKeepsTheBufferUntilRelease) {
  const int64_t before = pgorient_test::LiveBlocks();
  {
    COrtImage image;
    {
      pgorient_test::ScopedAllocationFailure fail(2);
      EXPECT_EQ(image.Create(40, 2, 1), 0);
    }
    EXPECT_NE(image.bits, nullptr);
    EXPECT_EQ(image.rows, nullptr);
    EXPECT_EQ(pgorient_test::LiveBlocks(), before + 1);
    image.Release();
    EXPECT_EQ(image.bits, nullptr);
    EXPECT_EQ(pgorient_test::LiveBlocks(), before);

    // Declared after image and therefore destroyed before it, so the destructor of image runs last
    // and finds the half-built bitmap.
    pgorient_test::ScopedAllocationFailure fail(2);
    EXPECT_EQ(image.Create(40, 2, 1), 0);
  }
  // The destructor gave back the buffer of the second failed Create.
  EXPECT_EQ(pgorient_test::LiveBlocks(), before);
}

}  // namespace
}  // namespace pgorient
