// TurnBitBlockSse2 and TransposeBitWordsSse2: 64 x 64 bit transposes in SSE2
// registers, for the builds and processors that CanRunTurnKernel names.
#ifndef PGORIENT_IMAGE_BIT_BLOCK_SSE2_H
#define PGORIENT_IMAGE_BIT_BLOCK_SSE2_H

#include <cstddef>
#include <cstdint>

namespace pgorient {

// The same transposes as TurnBitBlockAvx2 and TransposeBitWordsAvx2, with the
// same arguments and results.
void TurnBitBlockSse2(const uint8_t* const* srcRows, std::size_t srcByte, uint8_t* const* dstRows,
                      std::ptrdiff_t dstRowStep, std::size_t dstByte);
void TransposeBitWordsSse2(uint64_t* words);

}  // namespace pgorient

#endif
