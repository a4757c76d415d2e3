// TurnBitBlockAvx2: one whole 64 x 64 block of a 1-bit quarter turn in AVX2
// registers, for x86-64 builds on processors that have AVX2.
#ifndef PGORIENT_IMAGE_BIT_BLOCK_AVX2_H
#define PGORIENT_IMAGE_BIT_BLOCK_AVX2_H

#include <cstddef>
#include <cstdint>

namespace pgorient {

// 1 when this build and processor can run TurnBitBlockAvx2, else 0.
int32_t CanTurnBitBlocksAvx2();

// Reads the eight bytes at srcByte of the 64 rows srcRows[0..63] as a block
// whose row k is srcRows[k], and writes column c of the transposed block, eight
// bytes, at dstByte of row dstRows[dstRowStep * c] (dstRowStep 1 or -1).
void TurnBitBlockAvx2(const uint8_t* const* srcRows, std::size_t srcByte, uint8_t* const* dstRows,
                      std::ptrdiff_t dstRowStep, std::size_t dstByte);

}  // namespace pgorient

#endif
