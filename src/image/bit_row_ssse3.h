// TurnBitsHalfSsse3: the 1-bit half turn sixteen bytes at a time in SSSE3
// registers, for the builds and processors that CanRunTurnKernel names.
#ifndef PGORIENT_IMAGE_BIT_ROW_SSSE3_H
#define PGORIENT_IMAGE_BIT_ROW_SSSE3_H

#include <cstdint>

namespace pgorient {

// The same turn as TurnBitsHalf, for images whose rows hold at least 16
// bytes (width > 120).
void TurnBitsHalfSsse3(const uint8_t* const* srcRows, int32_t width, int32_t height,
                       uint8_t* const* dstRows);

}  // namespace pgorient

#endif
