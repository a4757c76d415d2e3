// The row kernels behind RotateRows: 1-bit quarter and half turns, and the
// 8- and 24-bit quarter and half turns. Callers check sizes and depths.
#ifndef PGORIENT_IMAGE_ROTATE_KERNELS_H
#define PGORIENT_IMAGE_ROTATE_KERNELS_H

#include <cstdint>

#include "image/turn_kernel.h"

namespace pgorient {

// Quarter turn of a width x height 1-bit image, clockwise (rotation 1) or
// counterclockwise (rotation 3), into width rows of height pixels. Every
// kernel that CanRunTurnKernel allows gives the same bytes.
void TurnBitsQuarter(const uint8_t* const* srcRows, int32_t width, int32_t height, bool clockwise,
                     TurnKernel kernel, uint8_t* const* dstRows);

// Half turn of a 1-bit image into height rows of width pixels.
void TurnBitsHalf(const uint8_t* const* srcRows, int32_t width, int32_t height, TurnKernel kernel,
                  uint8_t* const* dstRows);

// The same turns of images whose pixels are pixelBytes (1 or 3) whole bytes.
void TurnBytesQuarter(const uint8_t* const* srcRows, int32_t width, int32_t height,
                      int32_t pixelBytes, bool clockwise, TurnKernel kernel,
                      uint8_t* const* dstRows);
void TurnBytesHalf(const uint8_t* const* srcRows, int32_t width, int32_t height, int32_t pixelBytes,
                   TurnKernel kernel, uint8_t* const* dstRows);

}  // namespace pgorient

#endif
