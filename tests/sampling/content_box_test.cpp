// FindContentBox and TrimMargins: margins, ink thresholds, lockstep passes
// that meet in the middle, and tiny pages on which nothing is read.
#include "sampling/content_box.h"

#include <gtest/gtest.h>

#include <functional>

#include "page_fixture.h"
#include "state/ort_state.h"

namespace pgorient {
namespace {

using pgorient_test::PageFixture;

// Checks how a rectangle shrinks onto the ink inside it, both through FindContentBox, which takes
// page and resolution from ortState and leaves its result there, and through TrimMargins, which
// works on a rectangle passed in. Each page is drawn in a PageFixture and, for FindContentBox,
// installed into ortState before the call. The cursors start 32 pixels inside the left, top and
// right sides and 33 inside the bottom, which explains most of the expected numbers.
void ExpectRect(const OrtRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

struct ContentBoxCase {
  const char* name;
  int32_t width;
  int32_t height;
  int32_t xRes;
  std::function<void(PageFixture&)> draw;
  OrtRect expected;
};

void SolidBlock(PageFixture& p) { p.FillBlack(100, 200, 899, 799); }

TEST(ContentBox, Table) {
  // On the white page left and right start at 32 and 967, an odd distance, and cross after 468
  // steps at 500 and 499. Top and bottom start at 32 and 966 and meet after 467 steps at 499.
  const ContentBoxCase cases[] = {
      {"solid block", 1000, 1000, 300, SolidBlock, {100, 200, 899, 799}},
      {"frame inside the margins is ignored",
       1000,
       1000,
       300,
       [](PageFixture& p) {
         SolidBlock(p);
         p.FillBlack(0, 0, 999, 19);
         p.FillBlack(0, 980, 999, 999);
         p.FillBlack(0, 0, 19, 999);
         p.FillBlack(980, 0, 999, 999);
       },
       {100, 200, 899, 799}},
      {"14 black pixels do not make a top",
       1000,
       1000,
       300,
       [](PageFixture& p) {
         SolidBlock(p);
         // Columns 40 to 53 are 14 pixels, one short of the limit of 15 at 300 dpi.
         p.FillBlack(40, 150, 53, 150);
       },
       {100, 200, 899, 799}},
      {"15 black pixels make a top",
       1000,
       1000,
       300,
       [](PageFixture& p) {
         SolidBlock(p);
         p.FillBlack(40, 150, 54, 150);
       },
       {100, 150, 899, 799}},
      {"column width-33 counts for the right side",
       1000,
       1000,
       300,
       [](PageFixture& p) {
         SolidBlock(p);
         p.FillBlack(967, 300, 967, 399);
       },
       {100, 200, 967, 799}},
      {"columns from width-33 on never count for top and bottom",
       1000,
       1000,
       300,
       [](PageFixture& p) {
         SolidBlock(p);
         // These 33 pixels would be well over the limit if the row counts reached column 967. Each
         // column gains only two, too few to stop the right side.
         p.FillBlack(967, 120, 999, 120);
         p.FillBlack(967, 870, 999, 870);
       },
       {100, 200, 899, 799}},
      {"white page: cursors meet", 1000, 1000, 300, [](PageFixture&) {}, {500, 499, 499, 499}},
      {"60 x 60 black page: nothing is read",
       60,
       60,
       300,
       [](PageFixture& p) { p.FillBlack(0, 0, 59, 59); },
       {32, 32, 27, 26}},
      {"below 20 dpi every side stops at once", 1000, 1000, 19, SolidBlock, {32, 32, 967, 966}},
  };
  for (const ContentBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageFixture page(c.width, c.height);
    c.draw(page);
    page.Install(c.xRes, 300);
    // Install has already set workRows; clearing it shows that FindContentBox sets it itself.
    ortState.workRows = nullptr;
    FindContentBox();
    EXPECT_EQ(ortState.workRows, page.Rows());
    ExpectRect(ortState.contentBox, c.expected.left, c.expected.top, c.expected.right,
               c.expected.bottom);
  }
}

TEST(ContentBox, OddDistanceLeavesTopBelowBottom) {
  // 999 rows: the cursors start at 32 and 965 and cross by one.
  PageFixture page(1000, 999);
  page.Install();
  FindContentBox();
  // The distance of 933 takes 467 paired steps: 32 + 467 = 499 and 965 - 467 = 498.
  EXPECT_EQ(ortState.contentBox.top, 499);
  EXPECT_EQ(ortState.contentBox.bottom, 498);
}

TEST(ContentBox, TrimMarginsWorksInsideAnyRectangle) {
  // The margins are taken from the rectangle given, not from the page.
  PageFixture page(1000, 1000);
  SolidBlock(page);
  OrtRect rect{50, 100, 949, 899};
  TrimMargins(page.Rows(), &rect, 15);
  ExpectRect(rect, 100, 200, 899, 799);

  // Ink in the margins of the rectangle is not seen.
  OrtRect inner{100, 200, 899, 799};
  TrimMargins(page.Rows(), &inner, 15);
  // Each side stops where it starts, already on ink: 100 + 32, 200 + 32, 899 - 32 and 799 - 33.
  ExpectRect(inner, 132, 232, 867, 766);
}

TEST(ContentBox, TinyPagesReadNothing) {
  // Zero guard: any read outside the rows is an address-sanitizer error.
  for (int32_t size : {1, 2, 10, 60, 65}) {
    SCOPED_TRACE(size);
    PageFixture page(size, size, 0);
    page.Install();
    FindContentBox();
    ExpectRect(ortState.contentBox, 32, 32, size - 1 - 32, size - 1 - 33);
  }
}

}  // namespace
}  // namespace pgorient
