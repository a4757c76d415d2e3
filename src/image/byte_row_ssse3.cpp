// TurnBytesHalfSsse3: each row reversed by one byte shuffle per 16 bytes of
// 8-bit pixels or per five 24-bit pixels, in the builds that turn_kernel.h
// names.
#include "image/byte_row_ssse3.h"

#include <cstddef>
#include <cstring>

#include "image/turn_kernel.h"

#ifdef PGORIENT_TURN_SSE2
#include <tmmintrin.h>
#endif

namespace pgorient {

#ifdef PGORIENT_TURN_SSE2

namespace {

constexpr std::size_t kBytes = 16;

PGORIENT_SSSE3 inline void ShuffleBytes(const uint8_t* from, __m128i order, uint8_t* to) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(bytes, order));
}

// dst[m] = src[n - 1 - m]. A row of 16 bytes or more ends with a run that
// overlaps the one before it and stores the same bytes again.
PGORIENT_SSSE3 inline void ReverseBytes(const uint8_t* src, std::size_t n, __m128i order,
                                        uint8_t* dst) {
  if (n < kBytes) {
    for (std::size_t m = 0; m < n; ++m) dst[m] = src[n - 1 - m];
    return;
  }
  for (std::size_t m = 0; m + kBytes < n; m += kBytes) {
    ShuffleBytes(src + n - kBytes - m, order, dst + m);
  }
  ShuffleBytes(src, order, dst + n - kBytes);
}

// Destination pixels k .. k + 4 are source pixels W - 1 - k down to
// W - 5 - k, loaded from the byte before them so that no load reaches past
// the row; the 16th byte stored lands on pixel k + 5, which is written
// after, so the last five pixels or fewer go one by one.
PGORIENT_SSSE3 inline void ReversePixels(const uint8_t* src, std::size_t pixels, __m128i order,
                                         uint8_t* dst) {
  std::size_t k = 0;
  for (; k + 6 <= pixels; k += 5) ShuffleBytes(src + 3 * (pixels - 5 - k) - 1, order, dst + 3 * k);
  for (; k < pixels; ++k) std::memcpy(dst + 3 * k, src + 3 * (pixels - 1 - k), 3);
}

}  // namespace

PGORIENT_SSSE3_ENTRY void TurnBytesHalfSsse3(const uint8_t* const* srcRows, int32_t width,
                                             int32_t height, int32_t pixelBytes,
                                             uint8_t* const* dstRows) {
  const std::size_t pixels = static_cast<std::size_t>(width);
  if (pixelBytes == 1) {
    const __m128i order = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    for (int32_t i = 0; i < height; ++i) {
      ReverseBytes(srcRows[height - 1 - i], pixels, order, dstRows[i]);
    }
    return;
  }
  const __m128i order = _mm_setr_epi8(13, 14, 15, 10, 11, 12, 7, 8, 9, 4, 5, 6, 1, 2, 3, 0);
  for (int32_t i = 0; i < height; ++i) {
    ReversePixels(srcRows[height - 1 - i], pixels, order, dstRows[i]);
  }
}

#else

void TurnBytesHalfSsse3(const uint8_t* const*, int32_t, int32_t, int32_t, uint8_t* const*) {}

#endif

}  // namespace pgorient
