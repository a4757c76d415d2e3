// The row-wise text-block profiles against their pixel-by-pixel reference on
// random pages of text lines running either way, with full rule lines,
// specks and solid patches, rectangles inside, across and off the page and
// resolutions that move every limit, in both directions of reading.
#include <gtest/gtest.h>

#include <random>

#include "page_fixture.h"
#include "reference_text_block.h"
#include "sampling/text_block.h"
#include "state/ort_state.h"

namespace pgorient {
namespace {

using pgorient_test::PageFixture;

int32_t Pick(std::mt19937* gen, int32_t lo, int32_t hi) {  // lo..hi inclusive
  return lo + static_cast<int32_t>((*gen)() % static_cast<uint32_t>(hi - lo + 1));
}

// Lines of glyph-sized half-black or solid blocks along rows or columns.
PageFixture RandomTextPage(std::mt19937* gen, int32_t index) {
  const int32_t w = Pick(gen, 1, 260);
  const int32_t h = Pick(gen, 1, 260);
  PageFixture page(w, h, index % 2 == 0 ? PageFixture::kDefaultGuard : 0);
  const bool rowsOfText = (*gen)() % 2 == 0;
  const int32_t across = rowsOfText ? h : w;
  const int32_t along = rowsOfText ? w : h;
  for (int32_t v = Pick(gen, 0, 10); v < across;) {
    const int32_t thick = Pick(gen, 4, 30);
    for (int32_t u = Pick(gen, 0, 10); u < along;) {
      const int32_t glyph = Pick(gen, 3, 25);
      const int32_t l = rowsOfText ? u : v;
      const int32_t t = rowsOfText ? v : u;
      const int32_t r = rowsOfText ? u + glyph - 1 : v + thick - 1;
      const int32_t b = rowsOfText ? v + thick - 1 : u + glyph - 1;
      if (Pick(gen, 0, 5) == 0) {
        page.FillBlack(l, t, r, b);
      } else {
        page.FillHalfBlack(l, t, r, b);
      }
      u += glyph + Pick(gen, 0, 8);
    }
    v += thick + Pick(gen, 0, 15);
  }
  for (int32_t s = Pick(gen, 0, 2); s > 0; --s) {  // rule lines
    if ((*gen)() % 2 == 0) {
      const int32_t y = Pick(gen, 0, h - 1);
      page.FillBlack(0, y, w - 1, y + Pick(gen, 0, 2));
    } else {
      const int32_t x = Pick(gen, 0, w - 1);
      page.FillBlack(x, 0, x + Pick(gen, 0, 2), h - 1);
    }
  }
  for (int32_t s = Pick(gen, 0, 200); s > 0; --s)
    page.Set(Pick(gen, 0, w - 1), Pick(gen, 0, h - 1), true);
  return page;
}

TEST(TextBlockDifferential, MatchesThePixelByPixelTest) {
  std::mt19937 gen(90210);
  int32_t answers[2] = {0, 0};
  for (int32_t index = 0; index < 600; ++index) {
    const PageFixture page = RandomTextPage(&gen, index);
    const int32_t w = page.Width();
    const int32_t h = page.Height();
    const int32_t xRes = Pick(&gen, 1, 600);
    const int32_t yRes = Pick(&gen, 1, 600);
    const OrtRect rects[] = {
        {0, 0, w - 1, h - 1},
        {Pick(&gen, -20, w), Pick(&gen, -20, h), Pick(&gen, -20, w + 20), Pick(&gen, -20, h + 20)},
    };
    for (const OrtRect& rect : rects) {
      for (int32_t horizontal : {1, 0}) {
        page.Install(xRes, yRes);
        ortState.horzRect = rect;
        ortState.vertRect = rect;
        const int32_t want = pgorient_test::ReferenceIsTextBlock(page.Rows(), w, h, xRes, yRes,
                                                                 rect, horizontal != 0);
        ASSERT_EQ(IsTextBlock(horizontal), want)
            << "page " << index << " (" << w << " x " << h << ") at " << xRes << " x " << yRes
            << " dpi, rect (" << rect.left << ", " << rect.top << ", " << rect.right << ", "
            << rect.bottom << "), horizontal " << horizontal;
        ++answers[want];
      }
    }
  }
  // Both answers come up often enough for the comparison to mean something.
  EXPECT_GT(answers[0], 100);
  EXPECT_GT(answers[1], 100);
}

}  // namespace
}  // namespace pgorient
