// The mean run of ink along rows, against pages whose runs are known.
#include "stroke_width.h"

#include <gtest/gtest.h>

namespace pgorient_host {
namespace {

// Vertical bars of one width every 16 pixels, starting at a given column;
// widths that end a row and cross word boundaries read the same.
TEST(StrokeWidthTest, MeanInkRunIsTheBarsWidth) {
  struct Case {
    int width, bar, first;
    double run;
  };
  for (const Case c :
       {Case{100, 2, 0, 2.0}, Case{99, 6, 3, 6.0}, Case{99, 5, 30, 5.0}, Case{68, 8, 28, 8.0},
        Case{64, 4, 12, 4.0}, Case{33, 1, 32, 1.0}, Case{40, 3, 100, 0.0}}) {
    PixPtr page(pixCreate(c.width, 10, 1));
    for (int x = c.first; x < c.width; x += 16)
      pixRasterop(page.get(), x, 0, c.bar, 10, PIX_SET, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(MeanInkRun(page.get()), c.run) << c.width << " " << c.bar << " " << c.first;
  }
}

// Bits past the row's end are not ink (40 pixels, 24 bits of padding), and
// a run does not go on from one row to the next (64 pixels, none).
TEST(StrokeWidthTest, PaddingAndRowEndsAreNoInk) {
  for (const int width : {40, 64}) {
    PixPtr page(pixCreate(width, 8, 1));
    pixSetAll(page.get());  // every bit of every word, padding too
    EXPECT_DOUBLE_EQ(MeanInkRun(page.get()), width) << width;
  }
}

}  // namespace
}  // namespace pgorient_host
