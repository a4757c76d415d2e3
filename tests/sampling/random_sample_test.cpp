// FindLineBand and PickRandomSample: the band between two gaps, the first
// window, the order of the draws, the small-box path, windows past the page
// and resolutions down to 1 dpi.
#include "sampling/random_sample.h"

#include <gtest/gtest.h>

#include <functional>

#include "page_fixture.h"
#include "sample_rect_expect.h"
#include "sampling/content_box.h"
#include "state/ort_state.h"
#include "util/random.h"

namespace pgorient {
namespace {

using pgorient_test::kNoRect;
using pgorient_test::PageFixture;
using pgorient_test::SameRect;
using pgorient_test::SquareLinePage;

constexpr OrtRect kJunk{1, 2, 3, 4};

// The seven-square line page with count black pixels in row y.
PageFixture LinesWithDots(int32_t y, int32_t count) {
  PageFixture p = SquareLinePage(1000, 1000, 7, -1);
  p.FillBlack(100, y, 100 + count - 1, y);
  return p;
}

struct LineBandCase {
  const char* name;
  std::function<PageFixture()> page;
  OrtRect window;
  int32_t expected;
  OrtRect horz;
  OrtRect vert;
};

TEST(FindLineBand, Table) {
  const LineBandCase cases[] = {
      {"horizontal lines: the second line",
       [] { return SquareLinePage(1000, 1000, 7, -1); },
       {0, 0, 400, 400},
       0,
       {0, 69, 400, 139},
       kNoRect},
      {"the same turned: the second column from the right",
       [] { return SquareLinePage(1000, 1000, 7, -1).Transposed(); },
       {0, 0, 400, 400},
       1,
       kNoRect,
       {290, 0, 360, 400}},
      {"a single line: one row gap, no gap across the column band",
       [] { return SquareLinePage(1000, 1000, 7, 1); },
       {0, 0, 400, 400},
       2,
       kNoRect,
       kNoRect},
      {"180 blank rows between two lines exceed the row gap limit",
       [] {
         PageFixture p = SquareLinePage(1000, 1000, 7, 1);
         pgorient_test::DrawSquareLines(&p, 0, 210, 7, 1);
         return p;
       },
       {0, 0, 400, 400},
       2,
       kNoRect,
       kNoRect},
      // A gap row with more than 5 black pixels may not close the band, one
      // with 5 or more may not open it.
      {"5 black pixels in the closing gap row still close the band",
       [] { return LinesWithDots(139, 5); },
       {0, 0, 400, 400},
       0,
       {0, 69, 400, 139},
       kNoRect},
      {"6 do not: the band is sought again from the next gap",
       [] { return LinesWithDots(139, 6); },
       {0, 0, 400, 400},
       0,
       {0, 209, 400, 279},
       kNoRect},
      {"5 in the opening gap row keep it from opening the band",
       [] { return LinesWithDots(69, 5); },
       {0, 0, 400, 400},
       0,
       {0, 139, 400, 209},
       kNoRect},
      // The black guards around the page would show as ink if read.
      {"window past the page is clamped",
       [] { return SquareLinePage(1000, 1000, -1, -1); },
       {700, 700, 1050, 1050},
       0,
       {700, 769, 999, 839},
       kNoRect},
      {"window off the page",
       [] { return SquareLinePage(1000, 1000, -1, -1); },
       {1200, 0, 1600, 400},
       2,
       kNoRect,
       kNoRect},
  };
  for (const LineBandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PageFixture page = c.page();
    page.Install();
    ortState.horzRect = kJunk;
    ortState.vertRect = kJunk;
    EXPECT_EQ(FindLineBand(c.window), c.expected);
    EXPECT_TRUE(SameRect(ortState.horzRect, c.horz));
    EXPECT_TRUE(SameRect(ortState.vertRect, c.vert));
  }
}

TEST(FindLineBand, WindowInsideThePageMatchesItsClampedTwin) {
  const PageFixture page = SquareLinePage(1000, 1000, -1, -1);
  page.Install();
  ASSERT_EQ(FindLineBand(OrtRect{700, 700, 999, 999}), 0);
  EXPECT_TRUE(SameRect(ortState.horzRect, OrtRect{700, 769, 999, 839}));
}

TEST(FirstSearchWindow, OnTheDiagonalPushedInsideTheBox) {
  ortState = OrtState{};
  ortState.param.xRes = 300;
  ortState.param.yRes = 300;
  ortState.contentBox = OrtRect{100, 200, 2099, 3199};
  struct {
    int32_t seed;
    SearchWindow expected;
  } const cases[] = {
      {0, {100, 200, 500, 600}},          // left and top pushed in
      {16384, {899, 1499, 1299, 1899}},   // the middle
      {32767, {1699, 2798, 2099, 3198}},  // right and bottom; the bottom one row short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const SearchWindow w = FirstSearchWindow(c.seed);
    EXPECT_EQ(w.left, c.expected.left);
    EXPECT_EQ(w.top, c.expected.top);
    EXPECT_EQ(w.right, c.expected.right);
    EXPECT_EQ(w.bottom, c.expected.bottom);
  }
}

TEST(PickRandomSample, FirstWindowBandAndReseeding) {
  const PageFixture page = SquareLinePage(1000, 1000, -1, -1);
  page.Install();
  FindContentBox();
  ASSERT_TRUE(SameRect(ortState.contentBox, OrtRect{32, 32, 959, 966}));
  OrtSrand(12345);
  EXPECT_EQ(PickRandomSample(0), 0);
  EXPECT_TRUE(SameRect(ortState.horzRect, OrtRect{32, 69, 432, 139}));
  EXPECT_TRUE(SameRect(ortState.vertRect, kNoRect));
  // Found at once: no draw was made from the sequence seeded with 0.
  EXPECT_EQ(OrtRand(), 38);
}

TEST(PickRandomSample, SecondWindowFollowsTheDrawOrder) {
  // srand(0) draws 38 then 7719: dy = 3 * stepY = 1437 first, dx = 4 * stepX
  // = 1276 second, so the second window is (1376, 1637, 1776, 2037). Text
  // stands only there; the first window (100, 200, 500, 600) is white.
  PageFixture page(2200, 3300);
  pgorient_test::DrawSquareLines(&page, 1376, 1637, 7, 5);
  page.Install();
  ortState.contentBox = OrtRect{100, 200, 2099, 3199};
  EXPECT_EQ(PickRandomSample(0), 0);
  EXPECT_TRUE(SameRect(ortState.horzRect, OrtRect{1376, 1706, 1776, 1776}));
  EXPECT_TRUE(SameRect(ortState.vertRect, kNoRect));
  EXPECT_EQ(OrtRand(), 21238);  // the third value: two draws were made
}

TEST(PickRandomSample, WhitePageFindsNothing) {
  PageFixture page(2200, 3300);
  page.Install();
  ortState.contentBox = OrtRect{100, 200, 2099, 3199};
  for (int32_t seed : {0, 1, 16384, 32767}) {
    SCOPED_TRACE(seed);
    ortState.horzRect = kJunk;
    EXPECT_EQ(PickRandomSample(seed), 1);
    EXPECT_TRUE(SameRect(ortState.horzRect, kNoRect));
    EXPECT_TRUE(SameRect(ortState.vertRect, kNoRect));
  }
}

struct SmallBoxCase {
  const char* name;
  bool verticalText;
  OrtRect box;
  int32_t seed;
  OrtRect expected;  // in vertRect for vertical text, else in horzRect
};

TEST(PickRandomSample, SmallBoxTable) {
  // Columns of text over a 400 x 3200 page, lines over a 2100 x 400 page.
  const PageFixture columns = SquareLinePage(3200, 400, -1, -1).Transposed();
  const PageFixture lines = SquareLinePage(2100, 400, -1, -1);
  const SmallBoxCase cases[] = {
      {"narrow box, nY 7, seed 4", true, {100, 200, 399, 3199}, 4, {100, 200, 399, 600}},
      {"narrow box, nY 7, seed 5", true, {100, 200, 399, 3199}, 5, {100, 628, 399, 1028}},
      {"narrow box, nY 1, even seed: upper half",
       true,
       {100, 200, 399, 799},
       2,
       {100, 200, 399, 499}},
      {"narrow box, nY 1, odd seed: lower half",
       true,
       {100, 200, 399, 799},
       7,
       {100, 499, 399, 798}},
      {"low box, nX 4, seed 0", false, {100, 200, 2099, 399}, 0, {599, 200, 999, 399}},
      {"box hanging over the page's right edge: the sample is clamped",
       true,
       {300, 200, 599, 3199},
       4,
       {300, 200, 399, 600}},
  };
  for (const SmallBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    (c.verticalText ? columns : lines).Install();
    ortState.contentBox = c.box;
    OrtSrand(777);
    EXPECT_EQ(PickRandomSample(c.seed), 0);
    EXPECT_TRUE(SameRect(c.verticalText ? ortState.vertRect : ortState.horzRect, c.expected));
    EXPECT_TRUE(SameRect(c.verticalText ? ortState.horzRect : ortState.vertRect, kNoRect));
    OrtSrand(777);
    const int32_t untouched = OrtRand();
    OrtSrand(777);
    PickRandomSample(c.seed);
    EXPECT_EQ(OrtRand(), untouched);  // no srand, no draws
  }
}

TEST(PickRandomSample, PagesWithoutPrintGiveOne) {
  // Inverted content boxes; zero guard, so any read off the rows is an
  // address-sanitizer error.
  for (int32_t size : {60, 1000}) {
    SCOPED_TRACE(size);
    PageFixture page(size, size, 0);
    page.Install();
    FindContentBox();
    ASSERT_TRUE(ortState.contentBox.left > ortState.contentBox.right ||
                ortState.contentBox.top > ortState.contentBox.bottom);
    for (int32_t seed : {0, 1}) {
      EXPECT_EQ(PickRandomSample(seed), 1);
      EXPECT_TRUE(SameRect(ortState.horzRect, kNoRect));
      EXPECT_TRUE(SameRect(ortState.vertRect, kNoRect));
    }
  }
}

TEST(PickRandomSample, WrappedWindowsStayOnThePage) {
  // A 400 x 400 box at the page's bottom right: windows sent back to the left
  // edge reach up to 51 pixels past the box and so past the page.
  PageFixture page(1000, 1000, 0);
  page.Install();
  ortState.contentBox = OrtRect{599, 599, 999, 999};
  for (int32_t seed : {0, 1, 777, 16384, 32767}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(PickRandomSample(seed), 1);
    EXPECT_TRUE(SameRect(ortState.horzRect, kNoRect));
    EXPECT_TRUE(SameRect(ortState.vertRect, kNoRect));
  }
}

TEST(PickRandomSample, LowResolutionsNeverDivideByZero) {
  // At 1 dpi the window is 1 pixel, the steps may be 0 and every line is ink.
  PageFixture page = SquareLinePage(200, 200, -1, -1, 0);
  const OrtRect boxes[] = {{0, 0, 199, 199}, {10, 10, 12, 12}, {5, 5, 4, 4},
                           {0, 0, 0, 0},     {0, 0, 0, 199},   {0, 0, 199, 0}};
  for (int32_t res : {1, 2, 3, 13, 14, 19}) {
    for (const OrtRect& box : boxes) {
      for (int32_t seed : {0, 1, 2, 3, 32767}) {
        SCOPED_TRACE(testing::Message() << res << " dpi, box " << box.left << "," << box.top << ","
                                        << box.right << "," << box.bottom << ", seed " << seed);
        page.Install(res, res);
        ortState.contentBox = box;
        const int32_t rc = PickRandomSample(seed);
        ASSERT_TRUE(rc == 0 || rc == 1);
        const bool horz = !SameRect(ortState.horzRect, kNoRect);
        const bool vert = !SameRect(ortState.vertRect, kNoRect);
        EXPECT_EQ(rc == 0, horz != vert);
        EXPECT_FALSE(horz && vert);
      }
    }
  }
}

}  // namespace
}  // namespace pgorient
