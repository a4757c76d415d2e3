// Row tables and Leptonica images hold the same pixels, set bit black, at
// widths around the byte and word edges, and pad bits never become pixels.
#include "packed_bitmap.h"

#include <gtest/gtest.h>

namespace pgorient_host {
namespace {

// Column 0 is black in every row, so even a page one pixel wide has ink. On wider pages the
// pattern shifts from row to row, which shows up swapped rows.
bool Ink(int x, int y) { return (x * 7 + y * 3) % 5 == 0 || x == 0; }

TEST(PackedBitmapTest, RowTableAndPixAgreeAcrossWidths) {
  for (int width : {1, 7, 8, 9, 31, 32, 33, 65}) {
    const int height = 3;
    PackedBitmap source(width, height);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = source.rows()[y];
      for (int x = 0; x < width; ++x)
        if (Ink(x, y)) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
      // The unused low bits of the last byte are blackened on purpose. At width 9 the mask is 0xFF
      // >> 1 = 0x7F; at width 8 the shift by 8 gives 0, for there is no pad.
      row[source.bytesPerRow() - 1] |=
          static_cast<uint8_t>(0xFF >> (width % 8 == 0 ? 8 : width % 8));  // pad
    }
    PixPtr pix = PixFromRows(source.rows(), width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        l_uint32 value = 0;
        pixGetPixel(pix.get(), x, y, &value);
        EXPECT_EQ(value != 0, Ink(x, y)) << width << " " << x << "," << y;
      }
    }
    PackedBitmap back = PackedBitmap::FromPix(pix.get());
    for (int y = 0; y < height; ++y) {
      for (int i = 0; i < back.bytesPerRow(); ++i) {
        // The way back must clear the pad: at width 9 the shift is 16 - 9 = 7, and 0xFF << 7 cut
        // to a byte keeps 0x80, the one real pixel.
        uint8_t expected = source.rows()[y][i];
        if (i == back.bytesPerRow() - 1)
          expected &= static_cast<uint8_t>(0xFF << (back.bytesPerRow() * 8 - width));
        EXPECT_EQ(back.rows()[y][i], expected) << width << " row " << y << " byte " << i;
      }
    }
  }
}

TEST(PackedBitmapTest, CopyWritesNoPadBitsAndRefusesDeeperImages) {
  PixPtr black(pixCreate(11, 2, 1));
  pixSetAll(black.get());
  // The 0x55 filling tells cleared pad bits from untouched ones: pixels 8 to 10 give 0xE0, while
  // keeping the old low bits would give 0xF5.
  uint8_t bytes[2][2] = {{0x55, 0x55}, {0x55, 0x55}};
  uint8_t* rows[2] = {bytes[0], bytes[1]};
  CopyPixToRows(black.get(), rows);
  EXPECT_EQ(bytes[0][0], 0xFF);
  EXPECT_EQ(bytes[0][1], 0xE0);
  EXPECT_EQ(bytes[1][1], 0xE0);

  // This image has four lines but rows only two pointers, so the depth must be refused before the
  // copy starts.
  PixPtr gray(pixCreate(4, 4, 8));
  EXPECT_THROW(CopyPixToRows(gray.get(), rows), std::invalid_argument);
}

}  // namespace
}  // namespace pgorient_host
