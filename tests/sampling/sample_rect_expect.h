// Rectangle comparison for the sampling tests.
#ifndef PGORIENT_TESTS_SAMPLING_SAMPLE_RECT_EXPECT_H
#define PGORIENT_TESTS_SAMPLING_SAMPLE_RECT_EXPECT_H

#include <gtest/gtest.h>

#include "pgorient/pgorient.h"

namespace pgorient_test {

// Compares two rectangles edge by edge and, when they differ, reports both in full as left, top,
// right, bottom, so that a failed table case can be read without a debugger.
inline ::testing::AssertionResult SameRect(const OrtRect& actual, const OrtRect& expected) {
  if (actual.left == expected.left && actual.top == expected.top &&
      actual.right == expected.right && actual.bottom == expected.bottom) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.left << ", " << actual.top << ", " << actual.right << ", "
         << actual.bottom << ") instead of (" << expected.left << ", " << expected.top << ", "
         << expected.right << ", " << expected.bottom << ")";
}

// The zone tests expect this value in the sample slot of the direction that was not chosen.
constexpr OrtRect kNoRect{0, 0, 0, 0};

}  // namespace pgorient_test

#endif
