// TurnBytesQuarter: the 8- and 24-bit quarter turns, patch by patch and tile
// by tile so that the rows a patch reads and writes stay in the cache, the
// lines of the next patch asked for meanwhile; whole 16 x 16 tiles go
// through registers where the kernel allows.
#include <cstddef>
#include <cstring>

#include "image/pixel_words.h"
#include "image/rotate_kernels.h"
#include "image/tile_strips.h"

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

// The register transpose of whole tiles for this turn's depth and kernel, if
// it has one.
using TileStrip = void (*)(const uint8_t* const* srcRows, std::size_t srcByte, int32_t count,
                           uint8_t* const* dstRows, std::ptrdiff_t dstRowStep, std::size_t dstByte);

TileStrip TileStripFor(std::size_t pixelBytes, TurnKernel kernel) {
  if (pixelBytes == 1) return KernelHas(kernel, TurnKernel::kSse2) ? TurnByteTilesSse2 : nullptr;
  return KernelHas(kernel, TurnKernel::kSsse3) ? TurnPixelTilesSsse3 : nullptr;
}

// Destination rows [i0, i1), pixels [j0, j1), at most kPatch x kPatch; empty
// past the last patch.
struct Patch {
  int32_t i0;
  int32_t i1;
  int32_t j0;
  int32_t j1;
  bool Empty() const { return i0 >= i1; }
};

int32_t PatchEnd(int32_t start, int32_t size) {
  return size - start < kPatch ? size : start + kPatch;
}

// Patches go along each band of kPatch destination rows, band after band.
Patch NextPatch(const ByteTurn turn, const Patch patch) {
  if (patch.j1 < turn.height) {
    return {patch.i0, patch.i1, patch.j1, PatchEnd(patch.j1, turn.height)};
  }
  return {patch.i1, PatchEnd(patch.i1, turn.width), 0, PatchEnd(0, turn.height)};
}

constexpr std::size_t kLineBytes = 64;
constexpr int64_t kPrefetchFrom = int64_t{4} << 20;  // source bytes

// Asks for every line of bytes [first, first + count) of row in the level-2
// cache, so that the misses of a patch overlap the work on the one before
// instead of stalling its tiles one by one; level 1 is left to the patch at
// work. Inlined by force, here and in PrefetchShare: GCC finds a function
// that only prefetches free of effects and drops its calls.
[[gnu::always_inline]] inline void PrefetchBytes(const uint8_t* row, std::size_t first,
                                                 std::size_t count) {
#if defined(__GNUC__)
  for (std::size_t b = 0; b < count; b += kLineBytes) __builtin_prefetch(row + first + b, 0, 1);
  __builtin_prefetch(row + first + count - 1, 0, 1);
#else
  static_cast<void>(row);
  static_cast<void>(first);
  static_cast<void>(count);
#endif
}

// Share part of parts of the source and destination lines of patch.
[[gnu::always_inline]] inline void PrefetchShare(const ByteTurn turn, const Patch patch,
                                                 int32_t part, int32_t parts) {
  if (patch.Empty()) return;
  const int32_t srcRows = patch.j1 - patch.j0;
  const int32_t dstRows = patch.i1 - patch.i0;
  const std::size_t srcFirst = turn.SrcOffsetOf(turn.clockwise ? patch.i0 : patch.i1 - 1);
  const std::size_t srcCount = static_cast<std::size_t>(dstRows) * turn.pixelBytes;
  for (int32_t j = patch.j0 + srcRows * part / parts; j < patch.j0 + srcRows * (part + 1) / parts;
       ++j) {
    PrefetchBytes(turn.SrcRowOf(j), srcFirst, srcCount);
  }
  const std::size_t dstFirst = static_cast<std::size_t>(patch.j0) * turn.pixelBytes;
  const std::size_t dstCount = static_cast<std::size_t>(srcRows) * turn.pixelBytes;
  for (int32_t i = patch.i0 + dstRows * part / parts; i < patch.i0 + dstRows * (part + 1) / parts;
       ++i) {
    PrefetchBytes(turn.dstRows[i], dstFirst, dstCount);
  }
}

// Whole tiles for the 16 destination rows from first on and pixels [j0, j1)
// of a patch whose source rows from jFirst on are pixelRows. A part tile at
// the end is moved back to end at j1; the pixels it turns again get the same
// bytes.
void TurnStrip(const ByteTurn turn, TileStrip strip, const uint8_t* const* pixelRows,
               int32_t jFirst, int32_t first, int32_t j0, int32_t j1) {
  // The loads take the 16 source pixels that become these rows; a
  // counterclockwise turn reads them from pixel W - 16 - first on, so its
  // columns arrive in reverse order.
  const int32_t column = turn.clockwise ? first : first + kTile - 1;
  const std::size_t srcByte = turn.SrcOffsetOf(column);
  uint8_t* const* const dstRows = turn.dstRows + column;
  const std::ptrdiff_t dstRowStep = turn.clockwise ? 1 : -1;
  const int32_t tiles = (j1 - j0) / kTile;
  if (tiles > 0) {
    strip(pixelRows + (j0 - jFirst), srcByte, tiles, dstRows, dstRowStep,
          static_cast<std::size_t>(j0) * turn.pixelBytes);
  }
  if (j0 + tiles * kTile < j1) {
    const int32_t last = j1 - kTile;
    strip(pixelRows + (last - jFirst), srcByte, 1, dstRows, dstRowStep,
          static_cast<std::size_t>(last) * turn.pixelBytes);
  }
}

// The patch 16 destination rows at a time, each 16 after asking for their
// share of the next patch's lines. With a strip and an image of 16 pixels or
// more each way, a part strip at the end is moved back to end at i1, and the
// source rows of a part tile at the end are at hand from j1 - 16 on;
// otherwise the patch goes one tile at a time.
void TurnPatch(const ByteTurn turn, TileStrip strip, const Patch patch, const Patch next) {
  const bool tiled = strip != nullptr && patch.i1 >= kTile && patch.j1 >= kTile;
  const int32_t jFirst = tiled && patch.j1 - patch.j0 < kTile ? patch.j1 - kTile : patch.j0;
  const uint8_t* pixelRows[kPatch];
  for (int32_t j = jFirst; j < patch.j1; ++j) pixelRows[j - jFirst] = turn.SrcRowOf(j);
  const int32_t parts = (patch.i1 - patch.i0 - 1) / kTile + 1;
  for (int32_t i = patch.i0, part = 0; i < patch.i1; i += kTile, ++part) {
    PrefetchShare(turn, next, part, parts);
    if (tiled) {
      const int32_t first = patch.i1 - i < kTile ? patch.i1 - kTile : i;
      TurnStrip(turn, strip, pixelRows, jFirst, first, patch.j0, patch.j1);
      continue;
    }
    const int32_t iEnd = patch.i1 - i < kTile ? patch.i1 : i + kTile;
    for (int32_t j = patch.j0, jEnd = j; j < patch.j1; j = jEnd) {
      jEnd = patch.j1 - j < kTile ? patch.j1 : j + kTile;
      CopyTile(turn, pixelRows + (j - patch.j0), jEnd - j, i, iEnd, j);
    }
  }
}

}  // namespace

void TurnBytesQuarter(const uint8_t* const* srcRows, int32_t width, int32_t height,
                      int32_t pixelBytes, bool clockwise, TurnKernel kernel,
                      uint8_t* const* dstRows) {
  const ByteTurn turn{srcRows,  dstRows, width, height, static_cast<std::size_t>(pixelBytes),
                      clockwise};
  const TileStrip strip = TileStripFor(turn.pixelBytes, kernel);
  // An image of a few megabytes mostly sits in the caches already, where
  // asking for its lines only costs time.
  const bool prefetch = int64_t{width} * height * pixelBytes > kPrefetchFrom;
  for (Patch patch{0, PatchEnd(0, width), 0, PatchEnd(0, height)}; !patch.Empty();) {
    const Patch next = NextPatch(turn, patch);
    TurnPatch(turn, strip, patch, prefetch ? next : Patch{});
    patch = next;
  }
}

}  // namespace pgorient
