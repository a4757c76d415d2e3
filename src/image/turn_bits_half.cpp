// TurnBitsHalf: the 1-bit half turn, each row reversed eight bytes at a time
// and shifted by the padding bits of the source row, or sixteen at a time in
// registers where the kernel allows.
#include "image/bit_row_ssse3.h"
#include "image/pixel_words.h"
#include "image/rotate_kernels.h"

namespace pgorient {

namespace {

inline uint64_t ReverseBitsInBytes(uint64_t x) {
  x = (x >> 1 & 0x5555555555555555ull) | (x & 0x5555555555555555ull) << 1;
  x = (x >> 2 & 0x3333333333333333ull) | (x & 0x3333333333333333ull) << 2;
  return (x >> 4 & 0x0F0F0F0F0F0F0F0Full) | (x & 0x0F0F0F0F0F0F0F0Full) << 4;
}

// Bytes 8m .. 8m + 7 of the reversed row as a big-endian word: source bytes
// end - 8 .. end - 1 (end = rowBytes - 8m) read little-endian, so that the
// last comes first, each with its bits reversed. Bytes before the row's
// start read as 0.
inline uint64_t ReversedWord(const uint8_t* src, int32_t rowBytes, int32_t m) {
  const int32_t end = rowBytes - 8 * m;
  if (end >= 8) return ReverseBitsInBytes(LoadLittleEndian64(src + end - 8));
  uint64_t word = 0;
  for (int32_t i = 8 - end; i < 8; ++i) word |= static_cast<uint64_t>(src[end - 8 + i]) << (8 * i);
  return ReverseBitsInBytes(word);
}

// The reversed row starts with the source row's padding bits; shifting left
// by their number drops them, so whatever they held never reaches the
// destination, whose own padding bits come out 0.
void ReverseBitRow(const uint8_t* src, int32_t rowBytes, int32_t padding, uint8_t* dst) {
  const int32_t words = (rowBytes - 1) / 8 + 1;
  uint64_t high = ReversedWord(src, rowBytes, 0);
  for (int32_t m = 0; m < words; ++m) {
    const uint64_t low = m + 1 < words ? ReversedWord(src, rowBytes, m + 1) : 0;
    const uint64_t word = padding == 0 ? high : high << padding | low >> (64 - padding);
    uint8_t* const out = dst + 8 * m;
    const int32_t count = rowBytes - 8 * m;
    if (count >= 8) {
      StoreBigEndian64(out, word);
    } else {
      for (int32_t b = 0; b < count; ++b) out[b] = static_cast<uint8_t>(word >> (56 - 8 * b));
    }
    high = low;
  }
}

}  // namespace

void TurnBitsHalf(const uint8_t* const* srcRows, int32_t width, int32_t height, TurnKernel kernel,
                  uint8_t* const* dstRows) {
  const int32_t rowBytes = (width - 1) / 8 + 1;
  if (KernelHas(kernel, TurnKernel::kSsse3) && rowBytes >= 16) {
    TurnBitsHalfSsse3(srcRows, width, height, dstRows);
    return;
  }
  const int32_t padding = (8 - width % 8) % 8;
  for (int32_t i = 0; i < height; ++i) {
    ReverseBitRow(srcRows[height - 1 - i], rowBytes, padding, dstRows[i]);
  }
}

}  // namespace pgorient
