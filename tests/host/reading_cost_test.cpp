// The split of reading time into a fixed cost and a cost per pixel.
#include "reading_cost.h"

#include <gtest/gtest.h>

namespace pgorient_host {
namespace {

TEST(ReadingCostTest, FitsTheFixedCostAndTheCostPerPixel) {
  ReadingCost cost;
  for (double pixels : {1000.0, 4000.0, 9000.0}) cost.Add(pixels, 0.5 + 0.002 * pixels);
  ReadingCost::Split split = cost.Fit();
  EXPECT_NEAR(split.fixedMs, 0.5, 1e-9);
  EXPECT_NEAR(split.msPerPixel, 0.002, 1e-12);

  // Sums of pages add up to the sums of their readings.
  ReadingCost page;
  page.Add(2000, 4.5);
  page += cost;
  EXPECT_EQ(page.readings, 4);
  EXPECT_NEAR(page.Fit().fixedMs, 0.5, 1e-9);

  // Too little to fit: one reading, or readings all of one size.
  ReadingCost one, alike;
  one.Add(500, 2);
  alike.Add(500, 2);
  alike.Add(500, 3);
  EXPECT_EQ(one.Fit().msPerPixel, 0);
  EXPECT_EQ(alike.Fit().fixedMs, 0);
}

}  // namespace
}  // namespace pgorient_host
