// Row-table images for the image tests: pixel access by depth, guard bytes
// after every row, a seeded fill and an independent per-pixel turn oracle.
#ifndef PGORIENT_TESTS_IMAGE_PIXEL_FIXTURE_H
#define PGORIENT_TESTS_IMAGE_PIXEL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "turn_reference.h"

namespace pgorient_test {

// Pixel x of a row: the bit (0 or 1), the byte, or the three bytes packed as
// b0 << 16 | b1 << 8 | b2.
uint32_t ReadPixel(const uint8_t* row, int32_t bitCount, int32_t x);
void WritePixel(uint8_t* row, int32_t bitCount, int32_t x, uint32_t value);

// An image whose rows are exactly ceil(width * bitCount / 8) bytes long, each
// followed by kGuard guard bytes that nothing may write.
struct GuardedImage {
  static constexpr int32_t kGuard = 8;
  static constexpr uint8_t kGuardByte = 0xA5;

  GuardedImage(int32_t w, int32_t h, int32_t depth, uint8_t fill = 0);
  // Copies point their rows into their own storage; moves keep the buffer.
  GuardedImage(const GuardedImage& other);
  GuardedImage& operator=(const GuardedImage& other);
  GuardedImage(GuardedImage&&) = default;
  GuardedImage& operator=(GuardedImage&&) = default;

  int32_t width;
  int32_t height;
  int32_t bitCount;
  int32_t rowBytes;
  std::vector<uint8_t> storage;
  std::vector<uint8_t*> rows;

  const uint8_t* const* SrcRows() const { return rows.data(); }
  uint8_t* Row(int32_t y) const { return rows[static_cast<size_t>(y)]; }
  uint32_t Pixel(int32_t x, int32_t y) const { return ReadPixel(Row(y), bitCount, x); }
  void FillRandom(uint32_t seed);
  bool GuardsIntact() const;
  // True when every bit past the last pixel of each 1-bit row is 0.
  bool PaddingBitsClear() const;

 private:
  void PointRows();
};

// Compares every destination pixel with its source pixel under the turn.
::testing::AssertionResult MatchesTurn(const uint8_t* const* srcRows, int32_t width, int32_t height,
                                       int32_t bitCount, int32_t rotation,
                                       const uint8_t* const* dstRows);

// Compares the pixels (not the padding) of two images of one geometry.
::testing::AssertionResult SamePixels(const uint8_t* const* a, const uint8_t* const* b,
                                      int32_t width, int32_t height, int32_t bitCount);

// The sizes every turn is tried on: both sides of the byte and word limits.
inline const std::vector<int32_t>& SweepSizes() {
  static const std::vector<int32_t> sizes{1, 7, 8, 9, 31, 32, 33, 63, 64, 65};
  return sizes;
}

inline const std::vector<int32_t>& SupportedDepths() {
  static const std::vector<int32_t> depths{1, 8, 24};
  return depths;
}

// Calls visit(depth, width, height) for every depth and every pair of sweep
// sizes, stopping at the first fatal failure.
template <typename Visit>
void ForEachSweepImage(Visit visit) {
  for (int32_t depth : SupportedDepths()) {
    for (int32_t w : SweepSizes()) {
      for (int32_t h : SweepSizes()) {
        SCOPED_TRACE(::testing::Message() << "depth " << depth << ", " << w << " x " << h);
        visit(depth, w, h);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// The pixel bytes of a row table, row after row, without the padding.
std::vector<uint8_t> RowBytes(const uint8_t* const* rows, int32_t height, int32_t bytesPerRow);

}  // namespace pgorient_test

#endif
