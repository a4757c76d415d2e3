// TurnBitsHalf: the 1-bit half turn, each row reversed byte by byte through a
// bit-reversal table and shifted by the padding bits of the source row.
#include "image/rotate_kernels.h"

namespace pgorient {

namespace {

struct ReversedBytes {
  uint8_t byte[256];
};

constexpr ReversedBytes MakeReversedBytes() {
  ReversedBytes table{};
  for (int32_t b = 0; b < 256; ++b) {
    int32_t reversed = 0;
    for (int32_t bit = 0; bit < 8; ++bit) reversed |= ((b >> bit) & 1) << (7 - bit);
    table.byte[b] = static_cast<uint8_t>(reversed);
  }
  return table;
}

constexpr ReversedBytes kReversed = MakeReversedBytes();

// Reversing a row of rowBytes bytes puts its padding bits first; shifting
// left by their number drops them, so whatever they held never reaches the
// destination, whose own padding bits come out 0.
void ReverseBitRow(const uint8_t* src, int32_t rowBytes, int32_t padding, uint8_t* dst) {
  if (padding == 0) {
    for (int32_t m = 0; m < rowBytes; ++m) dst[m] = kReversed.byte[src[rowBytes - 1 - m]];
    return;
  }
  uint32_t high = kReversed.byte[src[rowBytes - 1]];
  for (int32_t m = 0; m + 1 < rowBytes; ++m) {
    const uint32_t low = kReversed.byte[src[rowBytes - 2 - m]];
    dst[m] = static_cast<uint8_t>(high << padding | low >> (8 - padding));
    high = low;
  }
  dst[rowBytes - 1] = static_cast<uint8_t>(high << padding);
}

}  // namespace

void TurnBitsHalf(const uint8_t* const* srcRows, int32_t width, int32_t height,
                  uint8_t* const* dstRows) {
  const int32_t rowBytes = (width - 1) / 8 + 1;
  const int32_t padding = (8 - width % 8) % 8;
  for (int32_t i = 0; i < height; ++i) {
    ReverseBitRow(srcRows[height - 1 - i], rowBytes, padding, dstRows[i]);
  }
}

}  // namespace pgorient
