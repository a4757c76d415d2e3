// RotateRows: checks a turn request and hands it to the kernel for its depth
// and rotation.
#include "image/rotate_rows.h"

#include "image/rotate_kernels.h"
#include "image/turn_kernel.h"

namespace pgorient {

// Screens out null tables, empty sizes and unsupported rotations or depths first, because the
// kernels divide and index by these values unchecked. The fastest kernel choice then goes along
// with the rows.
int32_t RotateRows(const uint8_t* const* srcRows, int32_t width, int32_t height, int32_t bitCount,
                   int32_t rotation, uint8_t* const* dstRows) {
  if (srcRows == nullptr || dstRows == nullptr || width <= 0 || height <= 0) return 0;
  if (rotation < 1 || rotation > 3) return 0;
  if (bitCount == 1) {
    const TurnKernel kernel = FastestTurnKernel();
    if (rotation == 2) {
      TurnBitsHalf(srcRows, width, height, kernel, dstRows);
    } else {
      // Rotation 3 arrives as false, since three clockwise quarter turns equal one
      // counterclockwise; dstRows needs width rows here, not height.
      TurnBitsQuarter(srcRows, width, height, rotation == 1, kernel, dstRows);
    }
    return 1;
  }
  if (bitCount == 8 || bitCount == 24) {
    const TurnKernel kernel = FastestTurnKernel();
    // 8 gives 1 and 24 gives 3.
    const int32_t pixelBytes = bitCount / 8;
    if (rotation == 2) {
      TurnBytesHalf(srcRows, width, height, pixelBytes, kernel, dstRows);
    } else {
      TurnBytesQuarter(srcRows, width, height, pixelBytes, rotation == 1, kernel, dstRows);
    }
    return 1;
  }
  return 0;
}

}  // namespace pgorient
