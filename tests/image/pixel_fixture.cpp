// Row-table test images, pixel access and the per-pixel turn oracle.
#include "pixel_fixture.h"

#include <algorithm>
#include <random>

namespace pgorient_test {

// There is no range check: x must lie within the row. Depths other than 1 and 8 are read as
// 24-bit.
uint32_t ReadPixel(const uint8_t* row, int32_t bitCount, int32_t x) {
  switch (bitCount) {
    case 1:
      // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 5.
      return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 8:
      return row[x];
    default:
      return static_cast<uint32_t>(row[3 * x]) << 16 | static_cast<uint32_t>(row[3 * x + 1]) << 8 |
             row[3 * x + 2];
  }
}

// Counterpart of ReadPixel with the same bit and byte order. At depth 1 any nonzero value sets the
// pixel; at 8 and 24 bits the excess high bits are dropped.
void WritePixel(uint8_t* row, int32_t bitCount, int32_t x, uint32_t value) {
  switch (bitCount) {
    case 1: {
      const uint8_t mask = static_cast<uint8_t>(0x80u >> (x % 8));
      // Reads the byte back and changes one bit, because the other seven belong to neighbouring
      // pixels. For pixel 10 the mask is 0x20.
      row[x / 8] = static_cast<uint8_t>(value != 0 ? row[x / 8] | mask : row[x / 8] & ~mask);
      break;
    }
    case 8:
      row[x] = static_cast<uint8_t>(value);
      break;
    default:
      row[3 * x] = static_cast<uint8_t>(value >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(value >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(value);
      break;
  }
}

GuardedImage::GuardedImage(int32_t w, int32_t h, int32_t depth, uint8_t fill)
    : width(w), height(h), bitCount(depth), rowBytes((w * depth + 7) / 8) {
  // Everything starts as guard bytes, and the fill below then overwrites just the pixel bytes. A
  // 1-bit image of 10 x 3 has 2-byte rows and a pitch of 10, 30 bytes in all.
  storage.assign(static_cast<size_t>(rowBytes + kGuard) * static_cast<size_t>(h), kGuardByte);
  // Must precede the fill, which walks the row pointers.
  PointRows();
  for (uint8_t* row : rows) std::fill(row, row + rowBytes, fill);
}

// rows is left out of the copied members on purpose: the other image's pointers lead into its
// storage, so they are rebuilt here.
GuardedImage::GuardedImage(const GuardedImage& other)
    : width(other.width),
      height(other.height),
      bitCount(other.bitCount),
      rowBytes(other.rowBytes),
      storage(other.storage) {
  PointRows();
}

GuardedImage& GuardedImage::operator=(const GuardedImage& other) {
  if (this != &other) {
    width = other.width;
    height = other.height;
    bitCount = other.bitCount;
    rowBytes = other.rowBytes;
    storage = other.storage;
    // Assigning storage may move the buffer, which makes the old row pointers stale.
    PointRows();
  }
  return *this;
}

// Rows run top-down, row 0 first, unlike the bottom-up buffer of CDib. Call it again whenever
// storage is replaced.
void GuardedImage::PointRows() {
  const size_t pitch = static_cast<size_t>(rowBytes + kGuard);
  rows.clear();
  for (int32_t y = 0; y < height; ++y) {
    rows.push_back(storage.data() + pitch * static_cast<size_t>(y));
  }
}

// The same seed and geometry give the same picture. Whole bytes are drawn, so the padding bits of
// 1-bit rows become random too, while the guard bytes stay as they were.
void GuardedImage::FillRandom(uint32_t seed) {
  std::mt19937 gen(seed);
  for (uint8_t* row : rows) {
    for (int32_t b = 0; b < rowBytes; ++b) row[b] = static_cast<uint8_t>(gen());
  }
}

// Notices a changed byte among the 8 after each row. These also precede the next row, so a write
// just before that row shows up here as well.
bool GuardedImage::GuardsIntact() const {
  for (const uint8_t* row : rows) {
    for (int32_t g = 0; g < kGuard; ++g) {
      if (row[rowBytes + g] != kGuardByte) return false;
    }
  }
  return true;
}

bool GuardedImage::PaddingBitsClear() const {
  if (bitCount != 1 || width % 8 == 0) return true;
  // Ones for the bits after the last pixel: a width of 10 leaves 2 used bits and gives 0x3F.
  const uint8_t padding = static_cast<uint8_t>(0xFFu >> (width % 8));
  for (const uint8_t* row : rows) {
    if ((row[rowBytes - 1] & padding) != 0) return false;
  }
  return true;
}

::testing::AssertionResult MatchesTurn(const uint8_t* const* srcRows, int32_t width, int32_t height,
                                       int32_t bitCount, int32_t rotation,
                                       const uint8_t* const* dstRows) {
  // Quarter turns swap width and height; the half turn, rotation 2, keeps them.
  const int32_t dstHeight = rotation == 2 ? height : width;
  const int32_t dstWidth = rotation == 2 ? width : height;
  for (int32_t i = 0; i < dstHeight; ++i) {
    for (int32_t j = 0; j < dstWidth; ++j) {
      int32_t r = 0;
      int32_t c = 0;
      // Walks the destination and looks up the source of each pixel, so a destination pixel that
      // was never written is compared as well.
      TurnSource(width, height, rotation, i, j, &r, &c);
      const uint32_t want = ReadPixel(srcRows[r], bitCount, c);
      const uint32_t got = ReadPixel(dstRows[i], bitCount, j);
      if (want != got) {
        return ::testing::AssertionFailure()
               << "destination row " << i << " pixel " << j << " is " << got << ", source row " << r
               << " pixel " << c << " is " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Goes through the row table, so the result runs from top to bottom however the rows lie in
// memory.
std::vector<uint8_t> RowBytes(const uint8_t* const* rows, int32_t height, int32_t bytesPerRow) {
  std::vector<uint8_t> bytes;
  for (int32_t r = 0; r < height; ++r) bytes.insert(bytes.end(), rows[r], rows[r] + bytesPerRow);
  return bytes;
}

::testing::AssertionResult SamePixels(const uint8_t* const* a, const uint8_t* const* b,
                                      int32_t width, int32_t height, int32_t bitCount) {
  // Compares pixel values, so differing padding bits do not count as a difference.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (ReadPixel(a[y], bitCount, x) != ReadPixel(b[y], bitCount, x)) {
        return ::testing::AssertionFailure() << "pixel " << x << " of row " << y << " differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pgorient_test
