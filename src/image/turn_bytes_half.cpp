// TurnBytesHalf: the 8- and 24-bit half turns as reversed row copies, through
// registers where the kernel allows; otherwise 8-bit rows go eight bytes at a
// time, byte-swapped on the way.
#include <cstddef>
#include <cstring>

#include "image/byte_row_ssse3.h"
#include "image/pixel_words.h"
#include "image/rotate_kernels.h"

namespace pgorient {

namespace {

// dst[m] = src[count - 1 - m] for m < count.
void ReverseByteRow(const uint8_t* src, std::size_t count, uint8_t* dst) {
  std::size_t m = 0;
  // Eight source bytes read with the first on top and stored with the top
  // byte last come out reversed whatever the host's byte order.
  for (; m + 8 <= count; m += 8) StoreLittleEndian64(dst + m, LoadBigEndian64(src + count - 8 - m));
  for (; m < count; ++m) dst[m] = src[count - 1 - m];
}

// The same for pixels of three bytes, which keep their byte order. The first
// destination pixel comes from the source row's last, whose three bytes are
// all of the row that is left; the last one has no next pixel to write over.
void ReversePixelRow(const uint8_t* src, std::size_t pixels, uint8_t* dst) {
  const uint8_t* from = src + (pixels - 1) * 3;
  std::memcpy(dst, from, 3);
  for (std::size_t m = 1; m + 1 < pixels; ++m) {
    from -= 3;
    dst += 3;
    CopyPixelAndOneByte(from, dst);
  }
  if (pixels > 1) std::memcpy(dst + 3, src, 3);
}

}  // namespace

void TurnBytesHalf(const uint8_t* const* srcRows, int32_t width, int32_t height, int32_t pixelBytes,
                   TurnKernel kernel, uint8_t* const* dstRows) {
  if (KernelHas(kernel, TurnKernel::kSsse3)) {
    TurnBytesHalfSsse3(srcRows, width, height, pixelBytes, dstRows);
    return;
  }
  const std::size_t pixels = static_cast<std::size_t>(width);
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* const src = srcRows[height - 1 - i];
    if (pixelBytes == 1) {
      ReverseByteRow(src, pixels, dstRows[i]);
    } else {
      ReversePixelRow(src, pixels, dstRows[i]);
    }
  }
}

}  // namespace pgorient
