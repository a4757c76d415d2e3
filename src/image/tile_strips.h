// TurnByteTilesSse2 and TurnPixelTilesSsse3: runs of 16 x 16 tiles of 8- and
// 24-bit pixels transposed in registers, for the builds and processors that
// CanRunTurnKernel names.
#ifndef PGORIENT_IMAGE_TILE_STRIPS_H
#define PGORIENT_IMAGE_TILE_STRIPS_H

#include <cstddef>
#include <cstdint>

namespace pgorient {

// Transpose count tiles that follow each other along the destination rows:
// tile t's rows are the 16 pixels at srcByte of srcRows[16t .. 16t + 15], and
// its column c becomes the 16 pixels from pixel 16t on at dstByte of
// dstRows[dstRowStep * c] (dstRowStep 1 or -1). They read and write no byte
// outside those.
void TurnByteTilesSse2(const uint8_t* const* srcRows, std::size_t srcByte, int32_t count,
                       uint8_t* const* dstRows, std::ptrdiff_t dstRowStep, std::size_t dstByte);
void TurnPixelTilesSsse3(const uint8_t* const* srcRows, std::size_t srcByte, int32_t count,
                         uint8_t* const* dstRows, std::ptrdiff_t dstRowStep, std::size_t dstByte);

}  // namespace pgorient

#endif
