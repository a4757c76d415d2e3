// IsTextBlock: inked extents, gap positions, full lines, size and density
// tests, the zero divisor, clamping to the page and exhausted memory.
#include "sampling/text_block.h"

#include <gtest/gtest.h>

#include <functional>

#include "failing_allocator.h"
#include "page_fixture.h"
#include "state/ort_state.h"

namespace pgorient {
namespace {

using pgorient_test::PageFixture;

// Half-black blocks over rows top..bottom and columns 5-24, 35-54, 65-84.
void ThreeBlocks(PageFixture& p, int32_t top, int32_t bottom, bool solid) {
  // The columns left white between the blocks are 25-34 and 55-64, ten each, which makes the 20
  // gaps named in the table.
  for (int32_t left : {5, 35, 65}) {
    if (solid) {
      p.FillBlack(left, top, left + 19, bottom);
    } else {
      p.FillHalfBlack(left, top, left + 19, bottom);
    }
  }
}

void ThreeHalfBlocks(PageFixture& p) { ThreeBlocks(p, 5, 40, false); }

struct TextBlockCase {
  const char* name;
  int32_t width;
  int32_t height;
  int32_t xRes;
  int32_t yRes;
  // Draws on a blank page before it is installed, so a case describes its ink without touching the
  // global state.
  std::function<void(PageFixture&)> draw;
  OrtRect rect;
  int32_t expected;
};

TEST(TextBlock, Table) {
  const OrtRect block{0, 0, 99, 45};
  const TextBlockCase cases[] = {
      {"three half-black blocks: density 52, 20 gaps", 100, 46, 300, 300, ThreeHalfBlocks, block,
       1},
      {"solid blocks: density 104", 100, 46, 300, 300,
       [](PageFixture& p) { ThreeBlocks(p, 5, 40, true); }, block, 0},
      {"blocks six sevenths black: density 89", 100, 46, 300, 300,
       [](PageFixture& p) {
         ThreeBlocks(p, 5, 40, true);
         for (int32_t y = 0; y < 46; ++y) {
           for (int32_t x = 0; x < 100; ++x) {
             // Cleared pixels lie seven apart in a row and shift by one from row to row, so the
             // blocks thin out evenly and none of their columns turns white.
             if ((x + y) % 7 == 0) p.Set(x, y, false);
           }
         }
       },
       block, 0},
      {"one wide block: no gap", 100, 46, 300, 300,
       [](PageFixture& p) { p.FillHalfBlack(5, 5, 84, 40); }, block, 0},
      {"two full rows raise the gap tolerance", 100, 46, 300, 300,
       [](PageFixture& p) {
         ThreeHalfBlocks(p);
         // Both rows cross the gaps, so every gap column now holds two black pixels.
         p.FillBlack(0, 42, 99, 43);
       },
       block, 1},
      {"a gap may hold fullLines + 1 black pixels", 100, 46, 300, 300,
       [](PageFixture& p) {
         ThreeHalfBlocks(p);
         p.FillBlack(0, 42, 99, 43);
         // Only the gap columns get this third pixel: two from the full rows plus one makes 3, the
         // fullLines + 1 of the case name. With 20 black pixels, row 44 is not a full row itself.
         p.FillBlack(25, 44, 34, 44);
         p.FillBlack(55, 44, 64, 44);
       },
       block, 1},
      {"three full rows do not", 100, 46, 300, 300,
       [](PageFixture& p) {
         ThreeHalfBlocks(p);
         // Rows 41 to 43 put three black pixels into each gap column, as many as in the case
         // before, yet here the answer must be 0.
         p.FillBlack(0, 41, 99, 43);
       },
       block, 0},
      {"strokes only: negative density quotient passes",
       200,
       100,
       300,
       300,
       [](PageFixture& p) {
         // Ten strokes, one column wide, at x 10, 30 and so on up to 190, leave nineteen white
         // columns between neighbours.
         for (int32_t x = 10; x <= 190; x += 20) p.FillBlack(x, 0, x, 99);
       },
       {0, 0, 199, 99},
       1},
      // minInk 5 and minExtent 23: a band 24 rows thick spans exactly 23.
      {"band exactly minExtent thick", 100, 46, 100, 300,
       [](PageFixture& p) { ThreeBlocks(p, 5, 28, false); }, block, 1},
      {"band one line thinner", 100, 46, 100, 300,
       [](PageFixture& p) { ThreeBlocks(p, 5, 27, false); }, block, 0},
      // Below 14 dpi across the lines one inked line reaches the density
      // with a zero divisor: not a text block.
      {"single inked line at 10 dpi", 100, 46, 300, 10,
       [](PageFixture& p) {
         // Row 5 holds 60 black pixels, while rows 10 to 29 hold only 10 each, so row 5 stands out
         // as the single inked line.
         p.FillBlack(0, 5, 59, 5);
         p.FillBlack(20, 10, 29, 29);
       },
       block, 0},
      {"rectangle reaching past the page is clamped",
       100,
       46,
       300,
       300,
       ThreeHalfBlocks,
       {-50, -10, 149, 60},
       1},
      {"rectangle off the page", 100, 46, 300, 300, ThreeHalfBlocks, {100, 0, 199, 45}, 0},
      {"inverted rectangle", 100, 46, 300, 300, ThreeHalfBlocks, {99, 0, 0, 45}, 0},
  };
  for (const TextBlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageFixture page(c.width, c.height);
    c.draw(page);
    page.Install(c.xRes, c.yRes);
    // IsTextBlock takes only the direction as an argument; the page, the resolution and this
    // rectangle reach it through ortState.
    ortState.horzRect = c.rect;
    EXPECT_EQ(IsTextBlock(1), c.expected);
    // The clamped case gives this check its force: its edges -50 and 149 must still be there, not
    // 0 and 99.
    EXPECT_EQ(ortState.horzRect.left, c.rect.left);  // the rectangle is left alone
    EXPECT_EQ(ortState.horzRect.right, c.rect.right);
  }
}

TEST(TextBlock, VerticalReadsVertRectAcrossColumns) {
  PageFixture page(100, 46);
  ThreeHalfBlocks(page);
  // Swapping the axes turns the 100 x 46 page into one 46 wide and 100 high, so the gaps between
  // the blocks now run along rows.
  const PageFixture turned = page.Transposed();
  turned.Install();
  ortState.vertRect = OrtRect{0, 0, 45, 99};
  EXPECT_EQ(IsTextBlock(0), 1);
  // The horizontal reading of the same rectangle sees one solid-looking band.
  ortState.horzRect = ortState.vertRect;
  EXPECT_EQ(IsTextBlock(1), 0);
}

TEST(TextBlock, NoMemoryIsNotATextBlock) {
  PageFixture page(100, 46);
  ThreeHalfBlocks(page);
  page.Install();
  ortState.horzRect = OrtRect{0, 0, 99, 45};
  // The live count spans the whole process, so only its change from this starting point means
  // anything.
  const int64_t live = pgorient_test::LiveBlocks();
  {
    // Fails the first allocation inside this scope; leaving the scope disarms the failure, so the
    // call below runs with memory again.
    pgorient_test::ScopedAllocationFailure fail(1);
    EXPECT_EQ(IsTextBlock(1), 0);
  }
  // The same input must succeed now, which shows that the failed call left the state usable.
  EXPECT_EQ(IsTextBlock(1), 1);
  EXPECT_EQ(pgorient_test::LiveBlocks(), live);
}

TEST(TextBlock, CounterArrayTooLargeFailsWithoutAllocating) {
  if (sizeof(std::size_t) > 4) GTEST_SKIP() << "the counter bytes fit a 64-bit size";
  // A page row of 2^31 - 1 pixels: its counters do not fit a 32-bit size.
  static const uint8_t row[1] = {0};
  // One byte stands in for the whole row, so IsTextBlock has to give up before it reads any
  // pixels.
  static const uint8_t* const rows[1] = {row};
  ortState = OrtState{};
  ortState.param.width = INT32_MAX;
  ortState.param.height = 1;
  ortState.param.xRes = 300;
  ortState.param.yRes = 300;
  ortState.workRows = rows;
  // Edges are inclusive, so INT32_MAX - 1 is the last column of a page INT32_MAX wide.
  ortState.horzRect = OrtRect{0, 0, INT32_MAX - 1, 0};
  pgorient_test::ResetAllocator();
  EXPECT_EQ(IsTextBlock(1), 0);
  // A count of zero proves that the size was refused before any request, not that a huge request
  // failed.
  EXPECT_EQ(pgorient_test::AllocationCount(), 0);
}

}  // namespace
}  // namespace pgorient
