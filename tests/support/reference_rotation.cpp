// The quarter, half and three-quarter turns of whole row tables, one pixel at
// a time through the plain pixel mapping of turn_reference.h.
#include "reference_rotation.h"

#include "turn_reference.h"

namespace pgorient_test {
namespace {

void PutPixel(uint8_t* row, int32_t bitCount, int64_t x, uint32_t value) {
  if (bitCount == 1) {
    const uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
    row[x >> 3] = static_cast<uint8_t>(value != 0 ? row[x >> 3] | mask : row[x >> 3] & ~mask);
  } else if (bitCount == 8) {
    row[x] = static_cast<uint8_t>(value);
  } else {
    uint8_t* p = row + 3 * x;
    p[0] = static_cast<uint8_t>(value >> 16);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value);
  }
}

}  // namespace

int32_t ReferenceRotateRows(const uint8_t* const* srcRows, int32_t width, int32_t height,
                            int32_t bitCount, int32_t rotation, uint8_t* const* dstRows) {
  if (srcRows == nullptr || dstRows == nullptr || width <= 0 || height <= 0) return 0;
  if (rotation < 1 || rotation > 3) return 0;
  if (bitCount != 1 && bitCount != 8 && bitCount != 24) return 0;
  const bool quarter = rotation != 2;
  const int32_t rows = quarter ? width : height;
  const int32_t pixels = quarter ? height : width;
  for (int32_t i = 0; i < rows; ++i) {
    // The bits past the last pixel of a 1-bit row come out 0.
    if (bitCount == 1) dstRows[i][RowBytes(pixels, 1) - 1] = 0;
    for (int32_t j = 0; j < pixels; ++j) {
      int32_t srcRow = 0, srcPixel = 0;
      TurnSource(width, height, rotation, i, j, &srcRow, &srcPixel);
      PutPixel(dstRows[i], bitCount, j, PixelAt(srcRows[srcRow], bitCount, srcPixel));
    }
  }
  return 1;
}

}  // namespace pgorient_test
