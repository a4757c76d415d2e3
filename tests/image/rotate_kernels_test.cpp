// RotateRows and each 1-bit block kernel against the straightforward reference
// rotation: every size from 1 x 1 to 70 x 70 and some large odd ones, every
// depth and rotation, byte for byte. Source rows are separate blocks of their exact length, so a
// read past a row's end is a heap overflow under the address sanitizer; destination rows carry
// guard bytes.
#include "image/rotate_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/rotate_rows.h"
#include "pixel_fixture.h"
#include "reference_rotation.h"

namespace {

using pgorient_test::GuardedImage;

// Random rows, padding bits of 1-bit rows included, each its own allocation.
class ExactRows {
 public:
  ExactRows(int32_t width, int32_t height, int32_t bitCount, uint32_t seed)
      : rowBytes_((width * bitCount + 7) / 8) {
    std::mt19937 gen(seed);
    for (int32_t r = 0; r < height; ++r) {
      uint8_t* const row = new uint8_t[static_cast<size_t>(rowBytes_)];
      blocks_.emplace_back(row);
      for (int32_t b = 0; b < rowBytes_; ++b) row[b] = static_cast<uint8_t>(gen());
      rows_.push_back(row);
    }
  }
  const uint8_t* const* Rows() const { return rows_.data(); }

 private:
  int32_t rowBytes_;
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  std::vector<const uint8_t*> rows_;
};

// A rotation under test, with RotateRows' arguments and result.
using Turn = std::function<int32_t(const uint8_t* const* srcRows, int32_t width, int32_t height,
                                   int32_t bitCount, int32_t rotation, uint8_t* const* dstRows)>;

::testing::AssertionResult SameAsReference(const Turn& turn, const uint8_t* const* srcRows,
                                           int32_t width, int32_t height, int32_t bitCount,
                                           int32_t rotation) {
  const int32_t dstWidth = rotation == 2 ? width : height;
  const int32_t dstHeight = rotation == 2 ? height : width;
  // Different fills, so a byte the kernel leaves unwritten shows.
  GuardedImage want(dstWidth, dstHeight, bitCount, 0x5A);
  GuardedImage got(dstWidth, dstHeight, bitCount, 0xC3);
  if (pgorient_test::ReferenceRotateRows(srcRows, width, height, bitCount, rotation,
                                         want.rows.data()) != 1 ||
      turn(srcRows, width, height, bitCount, rotation, got.rows.data()) != 1) {
    return ::testing::AssertionFailure() << "a rotation refused the request";
  }
  if (!got.GuardsIntact()) return ::testing::AssertionFailure() << "wrote past a row's end";
  for (int32_t r = 0; r < dstHeight; ++r) {
    const uint8_t* const gotRow = got.Row(r);
    const uint8_t* const wantRow = want.Row(r);
    for (int32_t b = 0; b < got.rowBytes; ++b) {
      if (gotRow[b] != wantRow[b]) {
        return ::testing::AssertionFailure() << "destination row " << r << " byte " << b << " is "
                                             << int{gotRow[b]} << ", reference " << int{wantRow[b]};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameAsReference(const Turn& turn, int32_t width, int32_t height,
                                           int32_t bitCount, int32_t rotation, uint32_t seed) {
  const ExactRows src(width, height, bitCount, seed);
  return SameAsReference(turn, src.Rows(), width, height, bitCount, rotation);
}

struct Size {
  int32_t width;
  int32_t height;
};

// Every size from 1 x 1 to 70 x 70, then both sides of the 64-pixel blocks
// and 128-pixel patches, long thin strips and a 300 dpi page.
std::vector<Size> SweepSizes() {
  std::vector<Size> sizes;
  for (int32_t w = 1; w <= 70; ++w) {
    for (int32_t h = 1; h <= 70; ++h) sizes.push_back({w, h});
  }
  const Size large[] = {{127, 129}, {129, 127}, {128, 128}, {129, 1},  {1, 129},   {257, 191},
                        {1001, 67}, {67, 1001}, {4099, 3},  {3, 4099}, {1283, 965}};
  sizes.insert(sizes.end(), std::begin(large), std::end(large));
  return sizes;
}

void ExpectSameAsReference(Turn turn, const std::vector<int32_t>& depths,
                           const std::vector<int32_t>& rotations) {
  uint32_t seed = 1;
  for (int32_t depth : depths) {
    for (const Size& size : SweepSizes()) {
      for (int32_t rotation : rotations) {
        ASSERT_TRUE(SameAsReference(turn, size.width, size.height, depth, rotation, seed++))
            << "depth " << depth << ", " << size.width << " x " << size.height << ", rotation "
            << rotation;
      }
    }
  }
}

TEST(RotateKernels, MatchTheReference) {
  ExpectSameAsReference(pgorient::RotateRows, pgorient_test::SupportedDepths(), {1, 2, 3});
  for (int32_t rotation = 1; rotation <= 3; ++rotation) {
    ASSERT_TRUE(SameAsReference(pgorient::RotateRows, 2480, 3508, 1, rotation, 99))
        << "page, rotation " << rotation;
  }
}

// The 1-bit quarter turns by each block kernel, not only the one RotateRows
// picks for this processor.

class BitBlockKernels : public ::testing::TestWithParam<pgorient::BitBlockKernel> {
 protected:
  void SetUp() override {
    if (pgorient::CanRunBitBlockKernel(GetParam()) == 0) {
      GTEST_SKIP() << "not in this build or processor";
    }
  }
  Turn KernelTurn() const {
    const pgorient::BitBlockKernel kernel = GetParam();
    return [kernel](const uint8_t* const* srcRows, int32_t width, int32_t height, int32_t bitCount,
                    int32_t rotation, uint8_t* const* dstRows) {
      if (bitCount != 1 || (rotation != 1 && rotation != 3)) return 0;
      pgorient::TurnBitsQuarter(srcRows, width, height, rotation == 1, kernel, dstRows);
      return 1;
    };
  }
};

TEST_P(BitBlockKernels, MatchTheReference) { ExpectSameAsReference(KernelTurn(), {1}, {1, 3}); }

// Destination rows whose eight-byte groups read as signalling NaNs: a kernel
// that moved them as doubles through x87 registers (32-bit builds) would
// quiet them.
TEST_P(BitBlockKernels, KeepSignallingNanPatterns) {
  const uint8_t pattern[8] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F};
  const int32_t side = 128;  // whole blocks and edge blocks alike see them
  for (int32_t rotation : {1, 3}) {
    // Destination pixel j of every row is source row side - 1 - j clockwise,
    // row j counterclockwise: whole source rows of ones or zeros.
    std::vector<std::vector<uint8_t>> rows;
    std::vector<const uint8_t*> srcRows;
    for (int32_t r = 0; r < side; ++r) {
      const int32_t j = rotation == 1 ? side - 1 - r : r;
      const bool ink = (pattern[(j / 8) % 8] >> (7 - j % 8) & 1) != 0;
      rows.emplace_back(side / 8, ink ? 0xFF : 0x00);
      srcRows.push_back(rows.back().data());
    }
    EXPECT_TRUE(SameAsReference(KernelTurn(), srcRows.data(), side, side, 1, rotation))
        << "rotation " << rotation;
  }
}

std::string KernelName(const ::testing::TestParamInfo<pgorient::BitBlockKernel>& param) {
  const char* const names[] = {"Words", "Sse2", "Avx2"};
  return names[static_cast<int32_t>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(EachKernel, BitBlockKernels,
                         ::testing::Values(pgorient::BitBlockKernel::kWords,
                                           pgorient::BitBlockKernel::kSse2,
                                           pgorient::BitBlockKernel::kAvx2),
                         KernelName);

// Every x86 processor that runs these tests has SSE2: a build or feature
// test that loses it would leave the kernel above skipped and untried.
TEST(BitBlockKernels, Sse2RunsOnEveryX86Processor) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(pgorient::CanRunBitBlockKernel(pgorient::BitBlockKernel::kSse2), 1);
#endif
  EXPECT_EQ(pgorient::CanRunBitBlockKernel(pgorient::BitBlockKernel::kWords), 1);
  EXPECT_EQ(pgorient::CanRunBitBlockKernel(pgorient::FastestBitBlockKernel()), 1);
}

}  // namespace
