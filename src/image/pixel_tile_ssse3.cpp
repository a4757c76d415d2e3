// TurnPixelTilesSsse3: 24-bit pixels spread to 32-bit lanes by byte
// shuffles, transposed four by four and packed back, in the builds that
// turn_kernel.h names.
#include <cstring>

#include "image/tile_strips.h"
#include "image/turn_kernel.h"

#ifdef PGORIENT_TURN_SSE2
#include <tmmintrin.h>
#endif

namespace pgorient {

#ifdef PGORIENT_TURN_SSE2

// A tile is 4 x 4 groups of 4 x 4 pixels; group (g, h) covers pixels 4g ..
// 4g + 3 of the tile rows 4h .. 4h + 3 and becomes pixels 4h .. 4h + 3 of
// the destination rows 4g .. 4g + 3. A group's 12 bytes of a row are loaded
// as 16, so the last group of a row is read from 4 bytes before its start
// and stored in two parts; the others store 4 bytes too many, over the next
// group, which is stored after them.

namespace {

constexpr int kTile = 16;        // pixels per tile side
constexpr int kGroupBytes = 12;  // a row of a 4 x 4 group
constexpr int kTileBytes = 48;   // a row of a tile

struct Shuffles {
  __m128i spread;      // pixels at bytes 0 .. 11 to lanes 0 .. 3
  __m128i spreadLast;  // pixels at bytes 4 .. 15 to lanes 0 .. 3
  __m128i pack;        // lanes 0 .. 3 to bytes 0 .. 11
};

PGORIENT_SSSE3 inline __m128i LoadGroup(const uint8_t* row, int g, const Shuffles& shuffles) {
  if (g + 1 < kTile / 4) {
    return _mm_shuffle_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + kGroupBytes * g)), shuffles.spread);
  }
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + kTileBytes - 16)),
                          shuffles.spreadLast);
}

PGORIENT_SSSE3 inline void StoreGroup(__m128i lanes, int h, const Shuffles& shuffles,
                                      uint8_t* row) {
  const __m128i bytes = _mm_shuffle_epi8(lanes, shuffles.pack);
  uint8_t* const at = row + kGroupBytes * h;
  if (h + 1 < kTile / 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
    return;
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at), bytes);
  const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 8)));
  std::memcpy(at + 8, &last, sizeof last);
}

// v[a] lane b becomes v[b] lane a.
PGORIENT_SSSE3 inline void TransposeLanes4x4(__m128i* v) {
  const __m128i t0 = _mm_unpacklo_epi32(v[0], v[1]);
  const __m128i t1 = _mm_unpacklo_epi32(v[2], v[3]);
  const __m128i t2 = _mm_unpackhi_epi32(v[0], v[1]);
  const __m128i t3 = _mm_unpackhi_epi32(v[2], v[3]);
  v[0] = _mm_unpacklo_epi64(t0, t1);
  v[1] = _mm_unpackhi_epi64(t0, t1);
  v[2] = _mm_unpacklo_epi64(t2, t3);
  v[3] = _mm_unpackhi_epi64(t2, t3);
}

}  // namespace

PGORIENT_SSSE3_ENTRY void TurnPixelTilesSsse3(const uint8_t* const* srcRows, std::size_t srcByte,
                                              int32_t count, uint8_t* const* dstRows,
                                              std::ptrdiff_t dstRowStep, std::size_t dstByte) {
  const Shuffles shuffles{_mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1),
                          _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1),
                          _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1)};
  for (int32_t t = 0; t < count; ++t) {
    const uint8_t* const* const tileRows = srcRows + kTile * t;
    const std::size_t byte = dstByte + static_cast<std::size_t>(kTileBytes * t);
    for (int g = 0; g < kTile / 4; ++g) {
      for (int h = 0; h < kTile / 4; ++h) {
        __m128i v[4];
        for (int k = 0; k < 4; ++k) v[k] = LoadGroup(tileRows[4 * h + k] + srcByte, g, shuffles);
        TransposeLanes4x4(v);
        for (int q = 0; q < 4; ++q) {
          StoreGroup(v[q], h, shuffles, dstRows[dstRowStep * (4 * g + q)] + byte);
        }
      }
    }
  }
}

#else

void TurnPixelTilesSsse3(const uint8_t* const*, std::size_t, int32_t, uint8_t* const*,
                         std::ptrdiff_t, std::size_t) {}

#endif

}  // namespace pgorient
