// TurnBitsQuarter: the 1-bit quarter turns as transposes of 64 x 64 pixel
// blocks, each held in 64 words (one per source row, pixel 0 in the top bit).
#include <cstddef>

#include "image/bit_block_avx2.h"
#include "image/bit_block_sse2.h"
#include "image/pixel_words.h"
#include "image/rotate_kernels.h"

namespace pgorient {

namespace {

constexpr int32_t kBlock = 64;     // pixels per word, and words per block
constexpr int32_t kBandGroup = 4;  // bands of 64 source rows turned together

// Swaps the two off-diagonal span x span sub-blocks of every 2span x 2span
// block: row k's right half (the low bits) with row k + span's left half.
template <int32_t kSpan>
inline void SwapSubBlocks(uint64_t* words, uint64_t rightHalf) {
  for (int32_t base = 0; base < kBlock; base += 2 * kSpan) {
    for (int32_t k = base; k < base + kSpan; ++k) {
      const uint64_t t = (words[k] ^ (words[k + kSpan] >> kSpan)) & rightHalf;
      words[k] ^= t;
      words[k + kSpan] ^= t << kSpan;
    }
  }
}

// Afterwards word c holds what was column c, from source row 0 in the top bit.
inline void TransposeBlock(uint64_t* words) {
  SwapSubBlocks<32>(words, 0x00000000FFFFFFFFull);
  SwapSubBlocks<16>(words, 0x0000FFFF0000FFFFull);
  SwapSubBlocks<8>(words, 0x00FF00FF00FF00FFull);
  SwapSubBlocks<4>(words, 0x0F0F0F0F0F0F0F0Full);
  SwapSubBlocks<2>(words, 0x3333333333333333ull);
  SwapSubBlocks<1>(words, 0x5555555555555555ull);
}

// The last, partial word of a row: only its count valid bytes are read, the
// rest of the word is 0.
inline uint64_t LoadPartialWord(const uint8_t* bytes, int32_t count) {
  uint64_t word = 0;
  for (int32_t b = 0; b < 8; ++b) {
    word <<= 8;
    if (b < count) word |= bytes[b];
  }
  return word;
}

inline void StorePartialWord(uint8_t* bytes, int32_t count, uint64_t word) {
  for (int32_t b = 0; b < count; ++b) bytes[b] = static_cast<uint8_t>(word >> (56 - 8 * b));
}

// Block (band, column) of a turn covers source rows band * 64 + k, taken up
// the image for the clockwise turn, and source pixels column * 64 + c. Block
// row k is bandRows[k]; block column c lands in destination row firstDstRow +
// dstRowStep * c, at the band's word of that row.
struct BitTurn {
  uint8_t* const* dstRows;
  int32_t width;
  int32_t height;
  int32_t srcRowBytes;
  int32_t dstRowBytes;
  bool clockwise;
};

int32_t Clip(int32_t remaining) { return remaining < kBlock ? remaining : kBlock; }

// A register kernel's two transposes; none for the portable one.
struct BlockKernel {
  void (*turnWholeBlock)(const uint8_t* const* srcRows, std::size_t srcByte,
                         uint8_t* const* dstRows, std::ptrdiff_t dstRowStep, std::size_t dstByte);
  void (*transposeWords)(uint64_t* words);
};

BlockKernel KernelFunctions(TurnKernel kernel) {
  switch (kernel) {
    case TurnKernel::kAvx2:
      return {TurnBitBlockAvx2, TransposeBitWordsAvx2};
    case TurnKernel::kSsse3:
    case TurnKernel::kSse2:
      return {TurnBitBlockSse2, TransposeBitWordsSse2};
    case TurnKernel::kPortable:
      break;
  }
  return {nullptr, nullptr};
}

void TurnBlock(const BitTurn turn, const uint8_t* const* bandRows, int32_t band, int32_t column,
               const BlockKernel kernel, uint64_t* words) {
  const int32_t rowCount = Clip(turn.height - band * kBlock);
  // Rows past the image's end load as 0: they become the cleared bits past
  // the last pixel of every destination row.
  const int32_t srcByte = column * 8;
  if (srcByte + 8 <= turn.srcRowBytes) {
    for (int32_t k = 0; k < rowCount; ++k) words[k] = LoadBigEndian64(bandRows[k] + srcByte);
  } else {
    const int32_t count = turn.srcRowBytes - srcByte;
    for (int32_t k = 0; k < rowCount; ++k) words[k] = LoadPartialWord(bandRows[k] + srcByte, count);
  }
  for (int32_t k = rowCount; k < kBlock; ++k) words[k] = 0;

  if (kernel.transposeWords != nullptr) {
    kernel.transposeWords(words);
  } else {
    TransposeBlock(words);
  }

  // Block columns past the image's last pixel hold the source rows' padding
  // bits and are not stored.
  const int32_t firstPixel = column * kBlock;
  const int32_t columnCount = Clip(turn.width - firstPixel);
  const int32_t firstDstRow = turn.clockwise ? firstPixel : turn.width - 1 - firstPixel;
  const int32_t dstRowStep = turn.clockwise ? 1 : -1;
  const int32_t dstByte = band * 8;
  if (dstByte + 8 <= turn.dstRowBytes) {
    for (int32_t c = 0; c < columnCount; ++c) {
      StoreBigEndian64(turn.dstRows[firstDstRow + dstRowStep * c] + dstByte, words[c]);
    }
  } else {
    const int32_t count = turn.dstRowBytes - dstByte;
    for (int32_t c = 0; c < columnCount; ++c) {
      StorePartialWord(turn.dstRows[firstDstRow + dstRowStep * c] + dstByte, count, words[c]);
    }
  }
}

}  // namespace

void TurnBitsQuarter(const uint8_t* const* srcRows, int32_t width, int32_t height, bool clockwise,
                     TurnKernel kernelChoice, uint8_t* const* dstRows) {
  const BlockKernel kernel = KernelFunctions(kernelChoice);
  // Sizes are positive; these forms cannot overflow near the 32-bit limit.
  const BitTurn turn{dstRows, width, height, (width - 1) / 8 + 1, (height - 1) / 8 + 1, clockwise};
  const int32_t bands = (height - 1) / kBlock + 1;
  const int32_t columns = (width - 1) / kBlock + 1;
  const std::ptrdiff_t dstRowStep = clockwise ? 1 : -1;
  // A few bands at a time, column by column: each destination row then gets
  // a run of adjacent words while its cache line is at hand, and the source
  // lines of the group stay cached from one column to the next.
  const uint8_t* groupRows[kBandGroup][kBlock];
  uint64_t words[kBlock];
  for (int32_t group = 0; group < bands; group += kBandGroup) {
    const int32_t groupBands = bands - group < kBandGroup ? bands - group : kBandGroup;
    for (int32_t b = 0; b < groupBands; ++b) {
      const int32_t firstRow = (group + b) * kBlock;
      const int32_t rowCount = Clip(height - firstRow);
      for (int32_t k = 0; k < rowCount; ++k) {
        groupRows[b][k] = srcRows[clockwise ? height - 1 - firstRow - k : firstRow + k];
      }
    }
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t firstPixel = column * kBlock;
      const bool wholeColumn = width - firstPixel >= kBlock;
      const int32_t firstDstRow = clockwise ? firstPixel : width - 1 - firstPixel;
      for (int32_t b = 0; b < groupBands; ++b) {
        const int32_t band = group + b;
        if (kernel.turnWholeBlock != nullptr && wholeColumn && height - band * kBlock >= kBlock) {
          kernel.turnWholeBlock(groupRows[b], static_cast<std::size_t>(column) * 8,
                                dstRows + firstDstRow, dstRowStep,
                                static_cast<std::size_t>(band) * 8);
        } else {
          TurnBlock(turn, groupRows[b], band, column, kernel, words);
        }
      }
    }
  }
}

}  // namespace pgorient
