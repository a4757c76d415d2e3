// Pages and images INT32_MAX pixels wide, whose row byte counts (width + 7) / 8
// overflow signed 32-bit arithmetic unless it is done with care. Every row
// shares one lazily zeroed buffer, so the pages cost address space, not
// memory; the suite is left out of the memory-checker run for that reason.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "pgorient/pgorient.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

constexpr int32_t kWide = INT32_MAX;
constexpr size_t kWideRowBytes = (static_cast<size_t>(kWide) + 7) / 8;

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

// Null when the process has no room for it (a 32-bit process may not).
Buffer ZeroedBuffer(size_t bytes) { return Buffer(static_cast<uint8_t*>(std::calloc(bytes, 1))); }

using WidePage = DriverTest;

// Ink along both ends of every row stops the content box at once; a zone
// over the first 2000 columns is sampled.
TEST_F(WidePage, AutoOrientOnAPageINT32_MAXPixelsWide) {
  const Buffer row = ZeroedBuffer(kWideRowBytes);
  if (row == nullptr) GTEST_SKIP() << "no room for a row of " << kWideRowBytes << " bytes";
  std::memset(row.get(), 0xFF, 13);
  std::memset(row.get() + kWideRowBytes - 13, 0xFF, 13);
  constexpr int32_t kHeight = 80;
  const std::vector<const uint8_t*> rows(kHeight, row.get());

  OrtZone zone;
  std::memset(&zone, 0, sizeof zone);
  zone.rect = OrtRect{0, 0, 1999, kHeight - 1};
  for (const bool zones : {false, true}) {
    SCOPED_TRACE(zones ? "zone" : "random search");
    ResetHost();
    Host().script = std::vector<ScriptedScores>(15, {200, 10, 200, 200});
    TestPage shape(8, 8);
    OrientParam param = MakeParam(shape, zones ? &zone : nullptr, zones ? 1 : 0, nullptr, 3);
    param.width = kWide;
    param.height = kHeight;
    param.pageRows = rows.data();
    const int32_t status = CallAutoOrient(&param, 1);
    EXPECT_TRUE(status == PGORIENT_STATUS_OK || status == PGORIENT_STATUS_NO_SAMPLE) << status;
    EXPECT_TRUE(param.orientation == 0 || param.orientation == 1 || param.orientation == 3)
        << param.orientation;
    for (const RecogCall& call : Host().recogCalls) {
      EXPECT_LE(static_cast<int64_t>(call.width) * call.height, int64_t{2016} * kHeight);
    }
    if (zones) {
      EXPECT_FALSE(Host().recogCalls.empty());
    }
  }
}

// The half turn of a one-row, INT32_MAX-pixel 1-bit image: the pixels at
// both ends change places and exactly (W + 7) / 8 bytes are written.
TEST(WideImage, HalfTurnOfARowINT32_MAXPixelsLong) {
  const Buffer src = ZeroedBuffer(kWideRowBytes);
  constexpr size_t kGuard = 16;
  const Buffer dst = ZeroedBuffer(kWideRowBytes + kGuard);
  if (src == nullptr || dst == nullptr) GTEST_SKIP() << "no room for two rows of 256 MB";
  src.get()[0] = 0xC1;                  // pixels 0, 1 and 7
  src.get()[kWideRowBytes - 1] = 0x80;  // pixel W - 7, the first of the last byte
  src.get()[kWideRowBytes - 2] = 0x01;  // pixel W - 8
  std::memset(dst.get(), 0x5A, kWideRowBytes + kGuard);
  const uint8_t* srcRows[1] = {src.get()};
  uint8_t* dstRows[1] = {dst.get()};
  RotateParam param{kWide, 1, 1, srcRows, dstRows, 2};
  EXPECT_EQ(RotateOrientImage(&param), 0);

  // Destination pixel j is source pixel W - 1 - j.
  auto pixel = [&](int64_t x) { return (dst.get()[x >> 3] >> (7 - (x & 7))) & 1; };
  EXPECT_EQ(pixel(kWide - 1), 1);
  EXPECT_EQ(pixel(kWide - 2), 1);
  EXPECT_EQ(pixel(kWide - 8), 1);
  EXPECT_EQ(pixel(kWide - 3), 0);
  EXPECT_EQ(pixel(6), 1);  // from W - 7
  EXPECT_EQ(pixel(7), 1);  // from W - 8
  EXPECT_EQ(pixel(5), 0);
  EXPECT_EQ(pixel(8), 0);
  EXPECT_EQ(dst.get()[kWideRowBytes - 1] & 0x01, 0);  // past the last pixel
  for (size_t g = 0; g < kGuard; ++g) EXPECT_EQ(dst.get()[kWideRowBytes + g], 0x5A) << g;
}

}  // namespace
}  // namespace pgorient_test
