// TurnBitBlockAvx2 and TransposeBitWordsAvx2: 64 x 64 bit transposes in AVX2
// registers, for the builds and processors that CanRunTurnKernel names.
#ifndef PGORIENT_IMAGE_BIT_BLOCK_AVX2_H
#define PGORIENT_IMAGE_BIT_BLOCK_AVX2_H

#include <cstddef>
#include <cstdint>

namespace pgorient {

// Reads the eight bytes at srcByte of the 64 rows srcRows[0..63] as a block
// whose row k is srcRows[k], and writes column c of the transposed block, eight
// bytes, at dstByte of row dstRows[dstRowStep * c] (dstRowStep 1 or -1).
void TurnBitBlockAvx2(const uint8_t* const* srcRows, std::size_t srcByte, uint8_t* const* dstRows,
                      std::ptrdiff_t dstRowStep, std::size_t dstByte);

// Transposes 64 big-endian words in place (pixel c of row k, bit 63 - c of
// word k, goes to bit 63 - k of word c): the blocks at the image's edges,
// whose words are gathered and stored one by one.
void TransposeBitWordsAvx2(uint64_t* words);

}  // namespace pgorient

#endif
