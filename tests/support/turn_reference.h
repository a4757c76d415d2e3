// The pixel mapping of the quarter turns written the plain way, one pixel at
// a time, for the tests and fuzzers to hold the library's kernels against.
#ifndef PGORIENT_TESTS_TURN_REFERENCE_H
#define PGORIENT_TESTS_TURN_REFERENCE_H

#include <cstdint>

namespace pgorient_test {

// Bytes that a row of n pixels of the depth occupies.
inline int64_t RowBytes(int64_t n, int32_t bitCount) { return (n * bitCount + 7) / 8; }

// Pixel x of a row: its bit, its byte, or its three bytes as b0 << 16 | b1 << 8 | b2.
inline uint32_t PixelAt(const uint8_t* row, int32_t bitCount, int64_t x) {
  if (bitCount == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1u;
  if (bitCount == 8) return row[x];
  const uint8_t* p = row + 3 * x;
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// Source row and pixel of destination row i, pixel j, after `rotation`
// clockwise quarter turns of a width x height image.
inline void TurnSource(int32_t width, int32_t height, int32_t rotation, int32_t i, int32_t j,
                       int32_t* srcRow, int32_t* srcPixel) {
  switch (rotation) {
    case 1:
      *srcRow = height - 1 - j;
      *srcPixel = i;
      break;
    case 2:
      *srcRow = height - 1 - i;
      *srcPixel = width - 1 - j;
      break;
    default:
      *srcRow = j;
      *srcPixel = width - 1 - i;
      break;
  }
}

}  // namespace pgorient_test

#endif
