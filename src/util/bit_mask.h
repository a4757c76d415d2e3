// BitMask: the mask of each pixel within its byte in a 1-bit row, leftmost
// pixel in the most significant bit.
#ifndef PGORIENT_UTIL_BIT_MASK_H
#define PGORIENT_UTIL_BIT_MASK_H

#include <cstdint>

namespace pgorient {

inline constexpr uint8_t BitMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

}  // namespace pgorient

#endif
