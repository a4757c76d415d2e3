// TurnBytesHalfSsse3: the 8- and 24-bit half turns by byte shuffles in SSSE3
// registers, for the builds and processors that CanRunTurnKernel names.
#ifndef PGORIENT_IMAGE_BYTE_ROW_SSSE3_H
#define PGORIENT_IMAGE_BYTE_ROW_SSSE3_H

#include <cstdint>

namespace pgorient {

// The same turn as TurnBytesHalf, with the same arguments.
void TurnBytesHalfSsse3(const uint8_t* const* srcRows, int32_t width, int32_t height,
                        int32_t pixelBytes, uint8_t* const* dstRows);

}  // namespace pgorient

#endif
