// ReferenceRotateRows: the plain one-pixel-at-a-time rotation of row tables that
// the fast kernels of RotateRows must match byte for byte.
#ifndef PGORIENT_TESTS_SUPPORT_REFERENCE_ROTATION_H
#define PGORIENT_TESTS_SUPPORT_REFERENCE_ROTATION_H

#include <cstdint>

namespace pgorient_test {

// Same contract as pgorient::RotateRows: writes exactly ceil(N * bitCount / 8)
// bytes of each destination row, the bits past the last pixel 0, and returns
// 1, or 0 without writing for an unsupported rotation, depth or size.
int32_t ReferenceRotateRows(const uint8_t* const* srcRows, int32_t width, int32_t height,
                            int32_t bitCount, int32_t rotation, uint8_t* const* dstRows);

}  // namespace pgorient_test

#endif
