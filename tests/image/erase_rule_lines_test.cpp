// COrtImage::EraseRuleLines: which runs are recorded and erased along rows and
// columns, the run carried across lines, and exhausted memory.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "failing_allocator.h"
#include "image/dib.h"
#include "pixel_fixture.h"

namespace pgorient {
namespace {

// Pixels first..last (inclusive) of a scanned line: a row or a column.
struct LineRun {
  // The y of a row when scanning along rows, the x of a column otherwise.
  int32_t line;
  int32_t first;
  int32_t last;
};

// Swaps the roles of x and y for columns, so one table of runs serves both directions. A value of
// 1 paints black and 0 clears; a run whose first exceeds its last paints nothing.
void PaintRun(COrtImage* image, bool alongRows, const LineRun& run, uint32_t value) {
  for (int32_t pos = run.first; pos <= run.last; ++pos) {
    const int32_t x = alongRows ? pos : run.line;
    const int32_t y = alongRows ? run.line : pos;
    pgorient_test::WritePixel(image->rows[y], 1, x, value);
  }
}

// Builds a white 1-bit image with the given black runs. It returns void because ASSERT_EQ needs
// that, and a failed assertion leaves only this helper, not the test that called it.
void MakeSample(COrtImage* image, int32_t width, int32_t height, int32_t xRes, int32_t yRes,
                bool alongRows, const std::vector<LineRun>& black) {
  ASSERT_EQ(image->Create(width, height, 1), 1);
  // Must follow Create, which resets both resolutions to 300.
  image->xRes = xRes;
  image->yRes = yRes;
  for (int32_t r = 0; r < height; ++r) {
    // Clears the full stride, so the padding is white too and no run continues into it.
    std::memset(image->rows[r], 0, static_cast<size_t>(image->stride));
  }
  for (const LineRun& run : black) PaintRun(image, alongRows, run, 1);
}

// Leaves out the stride padding but keeps the unused bits of each row's last byte.
std::vector<uint8_t> PixelBytes(const CDib& dib) {
  return pgorient_test::RowBytes(dib.rows, dib.height, dib.bytesPerRow);
}

// Two limits apply in turn. At 300 dpi a run is recorded from 47 pixels on, and a recorded run is
// erased only when it exceeds four fifths of the scanned length: in a 100-pixel row 81 goes and 80
// stays. Scanning rows uses yRes and scanning columns uses xRes, so the 35-pixel run 2..36 is
// recorded at 200 but not at 300. Columns leave out the last row, hence heights of 101 and 41 for
// 100 and 40 scanned rows.
TEST(EraseRuleLines, ErasesOnlyRecordedRunsLongerThanFourFifthsOfALine) {
  struct Case {
    const char* what;
    int32_t width;
    int32_t height;
    int32_t xRes;
    int32_t yRes;
    bool alongRows;
    std::vector<LineRun> black;
    // Runs expected to turn white. In the carried case the run starts at 2 in row 3 and ends at 89
    // in row 4; erasing uses those positions on row 3 only, so its pixels 90..99 and all of row 4
    // stay black.
    std::vector<LineRun> cleared;
  };
  const std::vector<Case> cases = {
      {"white image", 100, 10, 300, 300, true, {}, {}},
      {"row run of 90 is erased", 100, 10, 300, 300, true, {{4, 5, 94}}, {{4, 5, 94}}},
      {"row run of 81 is erased", 100, 10, 300, 300, true, {{4, 0, 80}}, {{4, 0, 80}}},
      {"row run of exactly 80 is kept", 100, 10, 300, 300, true, {{4, 0, 79}}, {}},
      {"row run of 47 is recorded", 50, 10, 300, 300, true, {{4, 1, 47}}, {{4, 1, 47}}},
      {"row run of exactly 46 is not recorded", 50, 10, 300, 300, true, {{4, 1, 46}}, {}},
      {"row run of 70 is recorded but kept", 100, 10, 300, 300, true, {{4, 10, 79}}, {}},
      {"row run of 40 is not recorded", 100, 10, 300, 300, true, {{4, 30, 69}}, {}},
      {"full row ends at the start of the next", 100, 10, 300, 300, true, {{4, 0, 99}}, {}},
      {"last row is never examined", 100, 10, 300, 300, true, {{9, 5, 94}}, {}},
      {"run carried into the next row is erased on its first row",
       100,
       10,
       300,
       300,
       true,
       {{3, 2, 99}, {4, 0, 89}},
       {{3, 2, 89}}},
      {"rows take the vertical resolution (200)",
       40,
       10,
       300,
       200,
       true,
       {{4, 2, 36}},
       {{4, 2, 36}}},
      {"rows take the vertical resolution (300)", 40, 10, 200, 300, true, {{4, 2, 36}}, {}},
      {"column run of 90 in 100 scanned rows is erased",
       10,
       101,
       300,
       300,
       false,
       {{3, 5, 94}},
       {{3, 5, 94}}},
      {"column scan stops before the last row", 10, 101, 300, 300, false, {{3, 10, 99}}, {}},
      {"columns take the horizontal resolution (200)",
       10,
       41,
       200,
       300,
       false,
       {{3, 2, 36}},
       {{3, 2, 36}}},
      {"columns take the horizontal resolution (300)", 10, 41, 300, 200, false, {{3, 2, 36}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t before = pgorient_test::LiveBlocks();
    COrtImage image;
    MakeSample(&image, c.width, c.height, c.xRes, c.yRes, c.alongRows, c.black);
    COrtImage expected;
    MakeSample(&expected, c.width, c.height, c.xRes, c.yRes, c.alongRows, c.black);
    // Starts from the same black runs and clears the expected ones, so the comparison also catches
    // pixels erased elsewhere.
    for (const LineRun& run : c.cleared) PaintRun(&expected, c.alongRows, run, 0);

    pgorient_test::ResetAllocator();
    EXPECT_EQ(image.EraseRuleLines(c.alongRows ? 1 : 0), 1);
    EXPECT_EQ(PixelBytes(image), PixelBytes(expected));
    EXPECT_EQ(pgorient_test::LiveBlocks(), before + 4);  // the point array went back
  }
}

// Recording finishes before erasing starts. Both runs, of 90 and 91 pixels, would be erased on
// their own, yet a failed point array must leave the two of them in place and return 0.
TEST(EraseRuleLines, ExhaustedMemoryWhileRecordingClearsNothing) {
  const int64_t before = pgorient_test::LiveBlocks();
  COrtImage image;
  MakeSample(&image, 100, 10, 300, 300, true, {{2, 5, 94}, {6, 0, 90}});
  const std::vector<uint8_t> pixels = PixelBytes(image);
  {
    pgorient_test::ScopedAllocationFailure fail(1);
    EXPECT_EQ(image.EraseRuleLines(1), 0);
  }
  EXPECT_EQ(PixelBytes(image), pixels);
  // Only the image's two blocks are expected although the vector pixels is alive too, so this
  // count does not include vector storage.
  EXPECT_EQ(pgorient_test::LiveBlocks(), before + 2);
}

// Shrinking the point array merely saves memory: when it fails, the larger array is still usable,
// and the call goes on to erase and return 1.
TEST(EraseRuleLines, FailedShrinkStillErases) {
  const int64_t before = pgorient_test::LiveBlocks();
  COrtImage image;
  MakeSample(&image, 100, 10, 300, 300, true, {{2, 5, 94}});
  {
    pgorient_test::ScopedAllocationFailure fail(2);  // the array, then its shrunken copy
    EXPECT_EQ(image.EraseRuleLines(1), 1);
  }
  // Built outside the failure scope, so that its own two allocations succeed.
  COrtImage expected;
  // No black runs, since the sample's only run should be gone.
  MakeSample(&expected, 100, 10, 300, 300, true, {});
  EXPECT_EQ(PixelBytes(image), PixelBytes(expected));
  EXPECT_EQ(pgorient_test::LiveBlocks(), before + 4);
}

}  // namespace
}  // namespace pgorient
