// RotateOrientImage: the mapping of every depth and rotation against a
// per-pixel oracle, round trips, exact row lengths and rejected input.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "pgorient/pgorient.h"
#include "pixel_fixture.h"

namespace {

using pgorient_test::GuardedImage;

// Only the source's size and depth go into the record, so dst must already have the turned shape,
// as TurnedCanvas makes it. The returned 0 does not tell a finished turn from a refused one: the
// tests of unsupported requests below expect 0 as well, so callers have to look at the pixels too.
int32_t Rotate(const GuardedImage& src, GuardedImage* dst, int32_t rotation) {
  RotateParam param{src.width, src.height, src.bitCount, src.SrcRows(), dst->rows.data(), rotation};
  return RotateOrientImage(&param);
}

// Quarter turns swap width and height, so a 3 x 2 source needs a 2 x 3 canvas; a half turn keeps
// the shape. The nonzero fill makes bytes that the rotation leaves unwritten show up.
GuardedImage TurnedCanvas(const GuardedImage& src, int32_t rotation, uint8_t fill = 0x5A) {
  return rotation == 2 ? GuardedImage(src.width, src.height, src.bitCount, fill)
                       : GuardedImage(src.height, src.width, src.bitCount, fill);
}

// Source row 0 is 110 and row 1 is 000. Clockwise, destination row i is source column i read from
// the bottom up: columns 0 and 1 give 01, which is 0x40, and column 2 gives 00. The half turn
// reverses 110 to 011 in the last row, 0x60. Counterclockwise, row 0 is column 2 read from the top
// down, and columns 1 and 0 follow as 10, 0x80.
TEST(RotateOrientImage, SmallOneBitImageUnderEachRotation) {
  // W = 3, H = 2: pixels 0 and 1 of row 0 black, row 1 white.
  struct Case {
    int32_t rotation;
    std::vector<uint8_t> rows;
  };
  const Case cases[] = {{1, {0x40, 0x40, 0x00}}, {2, {0x00, 0x60}}, {3, {0x00, 0x80, 0x80}}};
  GuardedImage src(3, 2, 1);
  src.rows[0][0] = 0xC0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    // Filled with ones, so that the whole-byte comparison also requires the unused low bits of
    // each row to be cleared.
    GuardedImage dst = TurnedCanvas(src, c.rotation, 0xFF);
    EXPECT_EQ(Rotate(src, &dst, c.rotation), 0);
    ASSERT_EQ(dst.rows.size(), c.rows.size());
    for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(dst.rows[r][0], c.rows[r]) << r;
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST(RotateOrientImage, NineRowsMakeTwoBytesAndLeaveTheThird) {
  GuardedImage src(2, 9, 1);
  for (uint8_t* row : src.rows) row[0] = 0x80;  // column 0 black
  // Nine pixels take (9 + 7) / 8 = 2 bytes, so index 2 is the first byte beyond the row. The nine
  // black pixels of column 0 become 0xFF and 0x80, the ninth in the top bit of the second byte.
  GuardedImage dst(9, 2, 1, 0x33);
  EXPECT_EQ(Rotate(src, &dst, 1), 0);
  EXPECT_EQ(dst.rows[0][0], 0xFF);
  EXPECT_EQ(dst.rows[0][1], 0x80);
  EXPECT_EQ(dst.rows[1][0], 0x00);
  EXPECT_EQ(dst.rows[1][1], 0x00);
  EXPECT_EQ(dst.rows[0][2], GuardedImage::kGuardByte);  // the caller's third byte
  EXPECT_TRUE(dst.GuardsIntact());
}

// A single pixel stays in place under each rotation, so only a change in the order of its three
// distinct bytes could alter the result.
TEST(RotateOrientImage, TwentyFourBitPixelKeepsItsByteOrder) {
  GuardedImage src(1, 1, 24);
  src.rows[0][0] = 0x11;
  src.rows[0][1] = 0x22;
  src.rows[0][2] = 0x33;
  for (int32_t rotation = 1; rotation <= 3; ++rotation) {
    GuardedImage dst = TurnedCanvas(src, rotation);
    EXPECT_EQ(Rotate(src, &dst, rotation), 0);
    EXPECT_EQ(dst.rows[0][0], 0x11) << rotation;
    EXPECT_EQ(dst.rows[0][1], 0x22) << rotation;
    EXPECT_EQ(dst.rows[0][2], 0x33) << rotation;
  }
}

TEST(RotateOrientImage, EveryPixelComesFromItsSourcePixel) {
  uint32_t seed = 1;
  pgorient_test::ForEachSweepImage([&](int32_t depth, int32_t w, int32_t h) {
    GuardedImage src(w, h, depth);
    src.FillRandom(seed++);
    for (int32_t rotation = 1; rotation <= 3; ++rotation) {
      SCOPED_TRACE(testing::Message() << "rotation " << rotation);
      GuardedImage dst = TurnedCanvas(src, rotation);
      ASSERT_EQ(Rotate(src, &dst, rotation), 0);
      // The oracle compares pixels only; guard bytes and padding bits need the separate checks
      // that follow. A failed ASSERT here returns from the lambda, not from the test body.
      ASSERT_TRUE(pgorient_test::MatchesTurn(src.SrcRows(), w, h, depth, rotation, dst.SrcRows()));
      ASSERT_TRUE(dst.GuardsIntact());
      ASSERT_TRUE(dst.PaddingBitsClear());
      ASSERT_TRUE(src.GuardsIntact());
    }
  });
}

// Applies the rotations in turn and returns the final image.
GuardedImage RotateInTurn(const GuardedImage& src, const std::vector<int32_t>& rotations) {
  GuardedImage current = src;
  for (int32_t rotation : rotations) {
    // The canvas is sized from the current image, not from src, because each quarter turn swaps
    // the sides again: 5 x 3 becomes 3 x 5, then 5 x 3.
    GuardedImage next = TurnedCanvas(current, rotation);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(Rotate(current, &next, rotation), 0);
    EXPECT_TRUE(next.GuardsIntact());
    current = std::move(next);
  }
  return current;
}

TEST(RotateOrientImage, TurnsThatAddUpToWholeTurnsGiveTheSourceBack) {
  // Each sequence adds up to four quarter turns.
  const std::vector<std::vector<int32_t>> sequences{{1, 3}, {2, 2}, {3, 1}, {1, 1, 1, 1}};
  uint32_t seed = 100;
  pgorient_test::ForEachSweepImage([&](int32_t depth, int32_t w, int32_t h) {
    GuardedImage src(w, h, depth);
    src.FillRandom(seed++);
    for (const std::vector<int32_t>& sequence : sequences) {
      SCOPED_TRACE(testing::Message()
                   << "rotation " << sequence[0] << " first, " << sequence.size() << " turns");
      const GuardedImage back = RotateInTurn(src, sequence);
      // The size is settled first, because SamePixels is given w and h for both images.
      ASSERT_EQ(back.width, w);
      ASSERT_EQ(back.height, h);
      ASSERT_TRUE(pgorient_test::SamePixels(src.SrcRows(), back.SrcRows(), w, h, depth));
    }
  });
}

TEST(RotateOrientImage, UnsupportedRequestsWriteNothing) {
  struct Case {
    const char* what;
    int32_t width;
    int32_t height;
    int32_t bitCount;
    int32_t rotation;
  };
  // Each case has one unsupported value among otherwise valid ones, so no other field can account
  // for the refusal.
  const Case cases[] = {
      {"rotation 0", 5, 4, 1, 0},
      {"rotation 4", 5, 4, 8, 4},
      {"rotation -1", 5, 4, 8, -1},
      {"4 bits", 5, 4, 4, 1},
      {"16 bits", 5, 4, 16, 2},
      {"32 bits", 5, 4, 32, 3},
      {"0 bits", 5, 4, 0, 1},
      {"width 0", 0, 4, 8, 1},
      {"height 0", 5, 0, 8, 2},
      {"negative width", -5, 4, 1, 3},
      {"negative height", 5, -4, 24, 1},
  };
  // Source and destination large enough for every case read as 5 x 5 x 32 bits.
  GuardedImage src(5, 5, 32);
  src.FillRandom(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedImage dst(5, 5, 32, 0x5A);
    // Taken from the backing storage rather than row by row. As a finished turn also returns 0,
    // this comparison is what shows that the request was refused.
    const std::vector<uint8_t> before = dst.storage;
    RotateParam param{c.width, c.height, c.bitCount, src.SrcRows(), dst.rows.data(), c.rotation};
    EXPECT_EQ(RotateOrientImage(&param), 0);
    EXPECT_EQ(dst.storage, before);
  }
}

TEST(RotateOrientImage, NullRecordOrRowTablesWriteNothing) {
  EXPECT_EQ(RotateOrientImage(nullptr), 0);
  GuardedImage src(4, 4, 8);
  src.FillRandom(3);
  GuardedImage dst(4, 4, 8, 0x5A);
  const std::vector<uint8_t> before = dst.storage;
  RotateParam noSource{4, 4, 8, nullptr, dst.rows.data(), 1};
  EXPECT_EQ(RotateOrientImage(&noSource), 0);
  RotateParam noDestination{4, 4, 8, src.SrcRows(), nullptr, 2};
  EXPECT_EQ(RotateOrientImage(&noDestination), 0);
  EXPECT_EQ(dst.storage, before);
}

}  // namespace
