// TurnBytesQuarter: the 8- and 24-bit quarter turns, patch by patch and tile
// by tile so that the rows a patch reads and writes stay in the cache; 16 x 16
// tiles of 8-bit pixels are transposed in SSE2 registers where the target has
// them.
#include <cstddef>
#include <cstring>

#include "image/pixel_words.h"
#include "image/rotate_kernels.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define PGORIENT_TURN_SSE2 1
#endif

namespace pgorient {

namespace {

constexpr int32_t kTile = 16;    // pixels per tile side
constexpr int32_t kPatch = 128;  // pixels per patch side

// Destination row i, pixel j is source row H - 1 - j, pixel i clockwise and
// source row j, pixel W - 1 - i counterclockwise.
struct ByteTurn {
  const uint8_t* const* srcRows;
  uint8_t* const* dstRows;
  int32_t width;
  int32_t height;
  std::size_t pixelBytes;
  bool clockwise;

  const uint8_t* SrcRowOf(int32_t j) const { return srcRows[clockwise ? height - 1 - j : j]; }
  int32_t SrcPixelOf(int32_t i) const { return clockwise ? i : width - 1 - i; }
  std::size_t SrcOffsetOf(int32_t i) const {
    return static_cast<std::size_t>(SrcPixelOf(i)) * pixelBytes;
  }
};

// Destination rows [i0, i1), pixels j0 .. j0 + count - 1, whose source rows
// are pixelRows[0 .. count - 1], one pixel at a time.
void CopyTile(const ByteTurn turn, const uint8_t* const* pixelRows, int32_t count, int32_t i0,
              int32_t i1, int32_t j0) {
  for (int32_t i = i0; i < i1; ++i) {
    uint8_t* dst = turn.dstRows[i] + static_cast<std::size_t>(j0) * turn.pixelBytes;
    const std::size_t offset = turn.SrcOffsetOf(i);
    if (turn.pixelBytes == 1) {
      for (int32_t j = 0; j < count; ++j) dst[j] = pixelRows[j][offset];
      continue;
    }
    // Four-byte moves, but not where the fourth byte would lie past the
    // source row's last pixel or past the tile's last pixel.
    int32_t j = 0;
    if (turn.SrcPixelOf(i) + 1 < turn.width) {
      for (; j + 1 < count; ++j, dst += 3) CopyPixelAndOneByte(pixelRows[j] + offset, dst);
    }
    for (; j < count; ++j, dst += 3) std::memcpy(dst, pixelRows[j] + offset, 3);
  }
}

#ifdef PGORIENT_TURN_SSE2
// Four rounds of interleaving row k with row k + 8 rotate the 8-bit index
// (row, column) left by one bit each, so row and column trade places.
inline void TransposeBytes16(__m128i* rows) {
  for (int32_t round = 0; round < 4; ++round) {
    __m128i mixed[kTile];
    for (int32_t k = 0; k < kTile / 2; ++k) {
      mixed[2 * k] = _mm_unpacklo_epi8(rows[k], rows[k + kTile / 2]);
      mixed[2 * k + 1] = _mm_unpackhi_epi8(rows[k], rows[k + kTile / 2]);
    }
    for (int32_t k = 0; k < kTile; ++k) rows[k] = mixed[k];
  }
}

// A whole 16 x 16 tile of 8-bit pixels at destination row i0, pixel j0. The
// loads take the 16 source pixels that become the tile's 16 rows; a
// counterclockwise turn reads them from pixel W - 16 - i0 on, so its
// columns arrive in reverse order.
void TurnByteTile(const ByteTurn turn, const uint8_t* const* pixelRows, int32_t i0, int32_t j0) {
  __m128i rows[kTile];
  const std::size_t offset = turn.SrcOffsetOf(turn.clockwise ? i0 : i0 + kTile - 1);
  for (int32_t k = 0; k < kTile; ++k) {
    rows[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixelRows[k] + offset));
  }
  TransposeBytes16(rows);
  for (int32_t c = 0; c < kTile; ++c) {
    uint8_t* const dst = turn.dstRows[turn.clockwise ? i0 + c : i0 + kTile - 1 - c] + j0;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), rows[c]);
  }
}
#endif

// Destination rows [i0, i1), pixels [j0, j1) of at most kPatch x kPatch.
void TurnPatch(const ByteTurn turn, int32_t i0, int32_t i1, int32_t j0, int32_t j1) {
  const uint8_t* pixelRows[kPatch];
  for (int32_t j = j0; j < j1; ++j) pixelRows[j - j0] = turn.SrcRowOf(j);
#ifdef PGORIENT_TURN_SSE2
  if (turn.pixelBytes == 1) {
    const int32_t wholeI = i0 + (i1 - i0) / kTile * kTile;
    const int32_t wholeJ = j0 + (j1 - j0) / kTile * kTile;
    for (int32_t i = i0; i < wholeI; i += kTile) {
      for (int32_t j = j0; j < wholeJ; j += kTile) TurnByteTile(turn, pixelRows + (j - j0), i, j);
    }
    CopyTile(turn, pixelRows + (wholeJ - j0), j1 - wholeJ, i0, wholeI, wholeJ);
    CopyTile(turn, pixelRows, j1 - j0, wholeI, i1, j0);
    return;
  }
#endif
  for (int32_t i = i0, iEnd = i0; i < i1; i = iEnd) {
    iEnd = i1 - i < kTile ? i1 : i + kTile;
    for (int32_t j = j0, jEnd = j0; j < j1; j = jEnd) {
      jEnd = j1 - j < kTile ? j1 : j + kTile;
      CopyTile(turn, pixelRows + (j - j0), jEnd - j, i, iEnd, j);
    }
  }
}

}  // namespace

void TurnBytesQuarter(const uint8_t* const* srcRows, int32_t width, int32_t height,
                      int32_t pixelBytes, bool clockwise, uint8_t* const* dstRows) {
  const ByteTurn turn{srcRows,  dstRows, width, height, static_cast<std::size_t>(pixelBytes),
                      clockwise};
  // Destination width rows of height pixels, patch by patch.
  for (int32_t i = 0, iEnd = 0; i < width; i = iEnd) {
    iEnd = width - i < kPatch ? width : i + kPatch;
    for (int32_t j = 0, jEnd = 0; j < height; j = jEnd) {
      jEnd = height - j < kPatch ? height : j + kPatch;
      TurnPatch(turn, i, iEnd, j, jEnd);
    }
  }
}

}  // namespace pgorient
