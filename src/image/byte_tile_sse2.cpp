// TurnByteTilesSse2: the 16 x 16 byte transpose by four rounds of byte
// interleaving, in the builds that turn_kernel.h names.
#include "image/tile_strips.h"
#include "image/turn_kernel.h"

#ifdef PGORIENT_TURN_SSE2
#include <emmintrin.h>
#endif

namespace pgorient {

#ifdef PGORIENT_TURN_SSE2

namespace {

constexpr int kTile = 16;  // pixels per tile side

// Four rounds of interleaving row k with row k + 8 rotate the 8-bit index
// (row, column) left by one bit each, so row and column trade places.
PGORIENT_SSE2 inline void TransposeBytes16(__m128i* rows) {
  for (int round = 0; round < 4; ++round) {
    __m128i mixed[kTile];
    for (int k = 0; k < kTile / 2; ++k) {
      mixed[2 * k] = _mm_unpacklo_epi8(rows[k], rows[k + kTile / 2]);
      mixed[2 * k + 1] = _mm_unpackhi_epi8(rows[k], rows[k + kTile / 2]);
    }
    for (int k = 0; k < kTile; ++k) rows[k] = mixed[k];
  }
}

}  // namespace

PGORIENT_SSE2_ENTRY void TurnByteTilesSse2(const uint8_t* const* srcRows, std::size_t srcByte,
                                           int32_t count, uint8_t* const* dstRows,
                                           std::ptrdiff_t dstRowStep, std::size_t dstByte) {
  for (int32_t t = 0; t < count; ++t) {
    __m128i rows[kTile];
    for (int k = 0; k < kTile; ++k) {
      rows[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcRows[kTile * t + k] + srcByte));
    }
    TransposeBytes16(rows);
    const std::size_t byte = dstByte + static_cast<std::size_t>(kTile * t);
    for (int c = 0; c < kTile; ++c) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dstRows[dstRowStep * c] + byte), rows[c]);
    }
  }
}

#else

void TurnByteTilesSse2(const uint8_t* const*, std::size_t, int32_t, uint8_t* const*, std::ptrdiff_t,
                       std::size_t) {}

#endif

}  // namespace pgorient
