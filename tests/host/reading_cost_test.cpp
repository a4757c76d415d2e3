// The split of reading time into a fixed cost and a cost per line height.
#include "reading_cost.h"

#include <gtest/gtest.h>

namespace pgorient_host {
namespace {

TEST(ReadingCostTest, FitsTheFixedCostAndTheCostPerPixel) {
  ReadingCost cost;
  for (double length : {2.0, 5.0, 9.0}) cost.Add(length, 0.5 + 1.5 * length);
  ReadingCost::Split split = cost.Fit();
  EXPECT_NEAR(split.fixedMs, 0.5, 1e-9);
  EXPECT_NEAR(split.msPerLength, 1.5, 1e-9);

  // Sums of pages add up to the sums of their readings.
  ReadingCost page;
  page.Add(4, 6.5);
  page += cost;
  EXPECT_EQ(page.readings, 4);
  EXPECT_NEAR(page.Fit().fixedMs, 0.5, 1e-9);

  // Too little to fit: one reading, or readings all of one size.
  ReadingCost one, alike;
  one.Add(5, 2);
  alike.Add(5, 2);
  alike.Add(5, 3);
  EXPECT_EQ(one.Fit().msPerLength, 0);
  EXPECT_EQ(alike.Fit().fixedMs, 0);
}

}  // namespace
}  // namespace pgorient_host
