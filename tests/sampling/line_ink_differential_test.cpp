// The word-wise row counts, the block-wise column walks and the margin
// trimmer built on them, against their pixel-by-pixel references on random
// pages: sizes of 60 to 300, densities from white to nearly black, lines
// holding about minInk black pixels close to the margins, and black padding
// bits and guards that any read or count past the allowed pixels would see.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "page_fixture.h"
#include "reference_line_ink.h"
#include "sampling/column_ink.h"
#include "sampling/content_box.h"
#include "sampling/line_ink.h"

namespace pgorient {
namespace {

using pgorient_test::PageFixture;
using pgorient_test::ReferenceCountLineInk;
using pgorient_test::ReferenceTrimMargins;

constexpr int32_t kLimits[] = {-1, 0, 1, 15, 1000};
constexpr int32_t kPages = 240;

int32_t Pick(std::mt19937* gen, int32_t lo, int32_t hi) {  // lo..hi inclusive
  return lo + static_cast<int32_t>((*gen)() % static_cast<uint32_t>(hi - lo + 1));
}

// A line index within a few pixels of where a margin ends, or anywhere.
int32_t NearMargin(std::mt19937* gen, int32_t size) {
  switch (Pick(gen, 0, 2)) {
    case 0:
      return Pick(gen, 30, 35);
    case 1:
      return size - 1 - Pick(gen, 30, 35);
    default:
      return Pick(gen, 0, size - 1);
  }
}

// Odd pages have no guard, so that the address sanitizer sees any read past
// a row or the row table; even ones a black guard that a stray read counts.
PageFixture RandomPage(std::mt19937* gen, int32_t index) {
  static constexpr uint32_t kDensityPerMille[] = {0, 2, 20, 100, 500, 950};
  const int32_t width = Pick(gen, 60, 300);
  const int32_t height = Pick(gen, 60, 300);
  PageFixture page(width, height, index % 2 == 0 ? PageFixture::kDefaultGuard : 0);
  const uint32_t density = kDensityPerMille[(*gen)() % 6];
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if ((*gen)() % 1000 < density) page.Set(x, y, true);
    }
  }
  // Rows and columns holding 14 to 16 black pixels, mostly near the margins.
  for (int32_t s = Pick(gen, 0, 6); s > 0; --s) {
    const bool isRow = (*gen)() % 2 == 0;
    const int32_t line = NearMargin(gen, isRow ? height : width);
    for (int32_t n = Pick(gen, 14, 16); n > 0; --n) {
      const int32_t along = Pick(gen, 0, (isRow ? width : height) - 1);
      page.Set(isRow ? along : line, isRow ? line : along, true);
    }
  }
  return page;
}

std::string Describe(const PageFixture& page, int32_t index, int32_t limit) {
  return "page " + std::to_string(index) + " (" + std::to_string(page.Width()) + " x " +
         std::to_string(page.Height()) + "), limit " + std::to_string(limit);
}

bool SameRect(const OrtRect& a, const OrtRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string RectText(const OrtRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

TEST(LineInkDifferential, TrimMarginsMatchesThePixelByPixelTrim) {
  std::mt19937 gen(20240611);
  for (int32_t index = 0; index < kPages; ++index) {
    const PageFixture page = RandomPage(&gen, index);
    const int32_t w = page.Width();
    const int32_t h = page.Height();
    // The whole page, and a rectangle inside it that may be too small for
    // either pair of sides to move.
    const OrtRect entries[] = {
        {0, 0, w - 1, h - 1},
        {Pick(&gen, 0, w / 3), Pick(&gen, 0, h / 3), Pick(&gen, w / 3, w - 1),
         Pick(&gen, h / 3, h - 1)},
    };
    for (const OrtRect& entry : entries) {
      for (int32_t minInk : kLimits) {
        OrtRect fast = entry;
        OrtRect slow = entry;
        TrimMargins(page.Rows(), &fast, minInk);
        ReferenceTrimMargins(page.Rows(), &slow, minInk);
        ASSERT_TRUE(SameRect(fast, slow))
            << Describe(page, index, minInk) << ", entry " << RectText(entry) << ": got "
            << RectText(fast) << ", want " << RectText(slow);
      }
    }
  }
}

TEST(LineInkDifferential, LineCountsMatchThePixelByPixelCount) {
  std::mt19937 gen(77);
  for (int32_t index = 0; index < kPages; ++index) {
    const PageFixture page = RandomPage(&gen, index);
    for (int32_t alongRow : {1, 0}) {
      const int32_t length = alongRow != 0 ? page.Width() : page.Height();
      const int32_t lines = alongRow != 0 ? page.Height() : page.Width();
      for (int32_t trial = 0; trial < 40; ++trial) {
        // Spans of every length from empty (and inverted) to the whole line,
        // so that they begin and end anywhere within a byte.
        const int32_t line = Pick(&gen, 0, lines - 1);
        const int32_t from = Pick(&gen, 0, length);
        const int32_t to = Pick(&gen, from - 2 < 0 ? 0 : from - 2, length);
        for (int32_t limit : kLimits) {
          ASSERT_EQ(CountLineInk(page.Rows(), alongRow, line, from, to, limit),
                    ReferenceCountLineInk(page.Rows(), alongRow, line, from, to, limit))
              << Describe(page, index, limit) << ", alongRow " << alongRow << ", line " << line
              << ", span " << from << ".." << to;
        }
      }
    }
  }
}

TEST(LineInkDifferential, ColumnWalksMatchThePixelByPixelCount) {
  std::mt19937 gen(5);
  for (int32_t index = 0; index < kPages; ++index) {
    const PageFixture page = RandomPage(&gen, index);
    const int32_t firstColumn = Pick(&gen, 0, page.Width() - 1);
    const int32_t lastColumn = Pick(&gen, firstColumn, page.Width() - 1);
    const int32_t fromRow = Pick(&gen, 0, page.Height());
    const int32_t toRow = Pick(&gen, fromRow, page.Height());
    for (int32_t limit : kLimits) {
      for (int32_t direction : {1, -1}) {
        ColumnInk ink;
        StartColumnInk(&ink, page.Rows(), fromRow, toRow, firstColumn, lastColumn, limit,
                       direction);
        // Steps of one column, and longer ones that skip whole blocks.
        const int32_t stride = Pick(&gen, 1, 3) == 1 ? Pick(&gen, 2, 70) : 1;
        for (int32_t x = direction > 0 ? firstColumn : lastColumn;
             x >= firstColumn && x <= lastColumn; x += direction * stride) {
          ASSERT_EQ(CountColumnInk(&ink, x),
                    ReferenceCountLineInk(page.Rows(), 0, x, fromRow, toRow, limit))
              << Describe(page, index, limit) << ", columns " << firstColumn << ".." << lastColumn
              << ", rows " << fromRow << ".." << toRow << ", direction " << direction << ", column "
              << x;
        }
      }
    }
  }
}

TEST(LineInkDifferential, LongColumnsCountPastAByte) {
  // 700 rows, column x black in every (x % 7 + 1)-th row: counts of 100 to
  // 700 that each column must keep apart from its neighbours'.
  PageFixture page(70, 700, 0);
  for (int32_t y = 0; y < page.Height(); ++y) {
    for (int32_t x = 0; x < page.Width(); ++x) page.Set(x, y, y % (x % 7 + 1) == 0);
  }
  for (int32_t direction : {1, -1}) {
    ColumnInk ink;
    StartColumnInk(&ink, page.Rows(), 0, page.Height(), 0, page.Width() - 1, 1000, direction);
    for (int32_t x = direction > 0 ? 0 : page.Width() - 1; x >= 0 && x < page.Width();
         x += direction) {
      EXPECT_EQ(CountColumnInk(&ink, x), (page.Height() + x % 7) / (x % 7 + 1)) << x;
    }
  }
}

}  // namespace
}  // namespace pgorient
