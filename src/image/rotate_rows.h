// RotateRows: the row-table rotation by one, two or three clockwise quarter
// turns that RotateOrientImage and TurnQuarterClockwise both use.
#ifndef PGORIENT_IMAGE_ROTATE_ROWS_H
#define PGORIENT_IMAGE_ROTATE_ROWS_H

#include <cstdint>

namespace pgorient {

// Turns the width x height image in srcRows by rotation (1, 2 or 3) clockwise
// quarter turns into dstRows, for bitCount 1, 8 or 24. Writes exactly
// ceil(N * bitCount / 8) bytes of each destination row of N pixels, the bits
// past the last pixel of a 1-bit row 0. Returns 1 when it wrote, 0 (nothing
// written) for another rotation or depth, a size <= 0 or a null row table.
int32_t RotateRows(const uint8_t* const* srcRows, int32_t width, int32_t height, int32_t bitCount,
                   int32_t rotation, uint8_t* const* dstRows);

}  // namespace pgorient

#endif
