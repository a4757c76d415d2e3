// The library's generator follows the classic LCG sequence exactly.
#include "util/random.h"

#include <gtest/gtest.h>

namespace pgorient {
namespace {

TEST(Random, ClassicSequence) {
  OrtSrand(1);
  // The sequence every classic srand(1)/rand() pair yields.
  const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
  for (int32_t v : expected) EXPECT_EQ(OrtRand(), v);
}

TEST(Random, SameSeedSameSequenceAndRange) {
  OrtSrand(12345);
  int32_t first[100];
  for (int32_t& v : first) {
    v = OrtRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
  OrtSrand(12345);
  for (int32_t v : first) EXPECT_EQ(OrtRand(), v);
}

}  // namespace
}  // namespace pgorient
