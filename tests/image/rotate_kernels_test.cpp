// RotateRows and each turn kernel against the straightforward reference
// rotation: every size from 1 x 1 to 70 x 70, every row length to 300 pixels
// and some large odd sizes, every depth and rotation, byte for byte. Source
// rows are separate blocks of their exact length, so a read past a row's end
// is a heap overflow under the address sanitizer; destination rows carry
// guard bytes.
#include "image/rotate_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Where the destination rows lie: row after row, or the last row first.
enum class DestinationOrder { kTopDown, kReversed };

::testing::AssertionResult SameAsReference(const Turn& turn, const uint8_t* const* srcRows,
                                           int32_t width, int32_t height, int32_t bitCount,
                                           int32_t rotation,
                                           DestinationOrder order = DestinationOrder::kTopDown) {
  const int32_t dstWidth = rotation == 2 ? width : height;
  const int32_t dstHeight = rotation == 2 ? height : width;
  // Different fills, so a byte the kernel leaves unwritten shows.
  GuardedImage want(dstWidth, dstHeight, bitCount, 0x5A);
  GuardedImage got(dstWidth, dstHeight, bitCount, 0xC3);
  if (order == DestinationOrder::kReversed) std::reverse(got.rows.begin(), got.rows.end());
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

// The turns by each kernel, not only the one RotateRows picks for this
// processor.

class TurnKernels : public ::testing::TestWithParam<pgorient::TurnKernel> {
 protected:
  void SetUp() override {
    if (pgorient::CanRunTurnKernel(GetParam()) == 0) {
      GTEST_SKIP() << "not in this build or processor";
    }
  }
  Turn KernelTurn() const {
    const pgorient::TurnKernel kernel = GetParam();
    return [kernel](const uint8_t* const* srcRows, int32_t width, int32_t height, int32_t bitCount,
                    int32_t rotation, uint8_t* const* dstRows) {
      if (bitCount == 1 && rotation == 2) {
        pgorient::TurnBitsHalf(srcRows, width, height, kernel, dstRows);
      } else if (bitCount == 1) {
        pgorient::TurnBitsQuarter(srcRows, width, height, rotation == 1, kernel, dstRows);
      } else if (rotation == 2) {
        pgorient::TurnBytesHalf(srcRows, width, height, bitCount / 8, kernel, dstRows);
      } else {
        pgorient::TurnBytesQuarter(srcRows, width, height, bitCount / 8, rotation == 1, kernel,
                                   dstRows);
      }
      return 1;
    };
  }
};

TEST_P(TurnKernels, MatchTheReference) {
  ExpectSameAsReference(KernelTurn(), pgorient_test::SupportedDepths(), {1, 2, 3});
}

// Every row length from 1 to 300 pixels, so that 1-bit rows pass through
// each padding around each multiple of 16 bytes and 24-bit turns meet every
// remainder beside whole 16 x 16 tiles.
TEST_P(TurnKernels, MatchTheReferenceOnEveryRowLength) {
  uint32_t seed = 7;
  for (int32_t depth : pgorient_test::SupportedDepths()) {
    for (int32_t width = 1; width <= 300; ++width) {
      for (int32_t height : {1, 17, 35}) {
        for (int32_t rotation : {1, 2, 3}) {
          ASSERT_TRUE(SameAsReference(KernelTurn(), width, height, depth, rotation, seed++))
              << "depth " << depth << ", " << width << " x " << height << ", rotation " << rotation;
        }
      }
    }
  }
}

// Rows that lie in reverse order in one block, source and destination: no
// kernel may step from one row to the next by their distance.
TEST_P(TurnKernels, TakeEveryRowFromTheTable) {
  const Size sizes[] = {{37, 45}, {130, 70}, {300, 33}};
  uint32_t seed = 11;
  for (int32_t depth : pgorient_test::SupportedDepths()) {
    for (const Size& size : sizes) {
      const ExactRows rows(size.width, size.height, depth, seed++);
      const size_t rowBytes = static_cast<size_t>((size.width * depth + 7) / 8);
      std::vector<uint8_t> block(rowBytes * static_cast<size_t>(size.height));
      std::vector<const uint8_t*> srcRows;
      for (int32_t r = 0; r < size.height; ++r) {
        uint8_t* const row = block.data() + rowBytes * static_cast<size_t>(size.height - 1 - r);
        std::copy(rows.Rows()[r], rows.Rows()[r] + rowBytes, row);
        srcRows.push_back(row);
      }
      for (int32_t rotation : {1, 2, 3}) {
        ASSERT_TRUE(SameAsReference(KernelTurn(), srcRows.data(), size.width, size.height, depth,
                                    rotation, DestinationOrder::kReversed))
            << "depth " << depth << ", " << size.width << " x " << size.height << ", rotation "
            << rotation;
      }
    }
  }
}

// Destination rows whose eight-byte groups read as signalling NaNs: a kernel
// that moved them as doubles through x87 registers (32-bit builds) would
// quiet them.
TEST_P(TurnKernels, KeepSignallingNanPatterns) {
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

std::string KernelName(const ::testing::TestParamInfo<pgorient::TurnKernel>& param) {
  const char* const names[] = {"Portable", "Sse2", "Ssse3", "Avx2"};
  return names[static_cast<int32_t>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(EachKernel, TurnKernels,
                         ::testing::Values(pgorient::TurnKernel::kPortable,
                                           pgorient::TurnKernel::kSse2,
                                           pgorient::TurnKernel::kSsse3,
                                           pgorient::TurnKernel::kAvx2),
                         KernelName);

// Every x86 processor that runs these tests has SSE2: a build or feature
// test that loses it would leave the kernel above skipped and untried.
TEST(TurnKernels, Sse2RunsOnEveryX86Processor) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(pgorient::CanRunTurnKernel(pgorient::TurnKernel::kSse2), 1);
#endif
  EXPECT_EQ(pgorient::CanRunTurnKernel(pgorient::TurnKernel::kPortable), 1);
  EXPECT_EQ(pgorient::CanRunTurnKernel(pgorient::FastestTurnKernel()), 1);
}

}  // namespace
