// The straightforward row kernels of the quarter, half and three-quarter
// turns: one pass over the destination, one source pixel per destination pixel.
#include "reference_rotation.h"

#include <cstddef>

namespace pgorient_test {

namespace {

// Packs 1-bit pixels into a destination row, most significant bit first.
struct BitPacker {
  uint8_t* out;
  uint8_t acc;
  uint8_t mask;
};

inline void PutBit(BitPacker* packer, bool black) {
  if (black) packer->acc = static_cast<uint8_t>(packer->acc | packer->mask);
  packer->mask = static_cast<uint8_t>(packer->mask >> 1);
  if (packer->mask == 0) {
    *packer->out++ = packer->acc;
    packer->acc = 0;
    packer->mask = 0x80;
  }
}

// Stores a pending partial byte; its bits past the last pixel are still 0.
inline void FlushBits(BitPacker* packer) {
  if (packer->mask != 0x80) *packer->out = packer->acc;
}

// A 1-bit pixel position, stepped instead of recomputed per pixel.
struct BitColumn {
  int32_t byteIndex;
  uint8_t mask;
};

inline BitColumn ColumnAt(int32_t x) {
  return BitColumn{x >> 3, static_cast<uint8_t>(0x80 >> (x & 7))};
}

inline void StepRight(BitColumn* column) {
  column->mask = static_cast<uint8_t>(column->mask >> 1);
  if (column->mask == 0) {
    ++column->byteIndex;
    column->mask = 0x80;
  }
}

inline void StepLeft(BitColumn* column) {
  column->mask = static_cast<uint8_t>(column->mask << 1);
  if (column->mask == 0) {
    --column->byteIndex;
    column->mask = 0x01;
  }
}

// One destination row from a 1-bit source column: source rows firstRow,
// firstRow + rowStep, ... (count rows).
void PackBitColumn(const uint8_t* const* srcRows, int32_t firstRow, int32_t rowStep, int32_t count,
                   BitColumn column, uint8_t* dst) {
  BitPacker packer{dst, 0, 0x80};
  for (int32_t j = 0; j < count; ++j) {
    const uint8_t* const row = srcRows[firstRow + j * rowStep];
    PutBit(&packer, (row[column.byteIndex] & column.mask) != 0);
  }
  FlushBits(&packer);
}

// The same for 8- and 24-bit pixels of unit bytes at byte offset of each row.
void CopyPixelColumn(const uint8_t* const* srcRows, int32_t firstRow, int32_t rowStep,
                     int32_t count, std::size_t offset, std::size_t unit, uint8_t* dst) {
  for (int32_t j = 0; j < count; ++j) {
    const uint8_t* const pixel = srcRows[firstRow + j * rowStep] + offset;
    for (std::size_t k = 0; k < unit; ++k) *dst++ = pixel[k];
  }
}

// One destination row from a 1-bit source row read right to left.
void PackBitRowReversed(const uint8_t* src, int32_t width, uint8_t* dst) {
  BitPacker packer{dst, 0, 0x80};
  BitColumn column = ColumnAt(width - 1);
  for (int32_t j = 0; j < width; ++j) {
    PutBit(&packer, (src[column.byteIndex] & column.mask) != 0);
    StepLeft(&column);
  }
  FlushBits(&packer);
}

void CopyPixelRowReversed(const uint8_t* src, int32_t width, std::size_t unit, uint8_t* dst) {
  std::size_t offset = static_cast<std::size_t>(width - 1) * unit;
  for (int32_t j = 0; j < width; ++j) {
    for (std::size_t k = 0; k < unit; ++k) *dst++ = src[offset + k];
    offset -= unit;  // wraps harmlessly after the last pixel
  }
}

// Rotation 1 (clockwise) and 3 (counterclockwise): every destination row is
// one source column, read bottom to top (1) or top to bottom (3); the columns
// are taken left to right (1) or right to left (3).
void TurnColumnsIntoRows(const uint8_t* const* srcRows, int32_t width, int32_t height,
                         int32_t bitCount, bool clockwise, uint8_t* const* dstRows) {
  const int32_t firstRow = clockwise ? height - 1 : 0;
  const int32_t rowStep = clockwise ? -1 : 1;
  if (bitCount == 1) {
    BitColumn column = ColumnAt(clockwise ? 0 : width - 1);
    for (int32_t i = 0; i < width; ++i) {
      PackBitColumn(srcRows, firstRow, rowStep, height, column, dstRows[i]);
      if (clockwise) {
        StepRight(&column);
      } else {
        StepLeft(&column);
      }
    }
    return;
  }
  const std::size_t unit = static_cast<std::size_t>(bitCount / 8);
  std::size_t offset = clockwise ? 0 : static_cast<std::size_t>(width - 1) * unit;
  for (int32_t i = 0; i < width; ++i) {
    CopyPixelColumn(srcRows, firstRow, rowStep, height, offset, unit, dstRows[i]);
    offset = clockwise ? offset + unit : offset - unit;
  }
}

// Rotation 2: destination row i is source row height - 1 - i reversed.
void TurnHalf(const uint8_t* const* srcRows, int32_t width, int32_t height, int32_t bitCount,
              uint8_t* const* dstRows) {
  const std::size_t unit = static_cast<std::size_t>(bitCount / 8);
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* const src = srcRows[height - 1 - i];
    if (bitCount == 1) {
      PackBitRowReversed(src, width, dstRows[i]);
    } else {
      CopyPixelRowReversed(src, width, unit, dstRows[i]);
    }
  }
}

bool IsSupportedDepth(int32_t bitCount) { return bitCount == 1 || bitCount == 8 || bitCount == 24; }

}  // namespace

int32_t ReferenceRotateRows(const uint8_t* const* srcRows, int32_t width, int32_t height,
                            int32_t bitCount, int32_t rotation, uint8_t* const* dstRows) {
  if (srcRows == nullptr || dstRows == nullptr || width <= 0 || height <= 0) return 0;
  switch (rotation) {
    case 1:
    case 3:
      if (!IsSupportedDepth(bitCount)) return 0;
      TurnColumnsIntoRows(srcRows, width, height, bitCount, rotation == 1, dstRows);
      return 1;
    case 2:
      if (!IsSupportedDepth(bitCount)) return 0;
      TurnHalf(srcRows, width, height, bitCount, dstRows);
      return 1;
    default:
      return 0;
  }
}

}  // namespace pgorient_test
