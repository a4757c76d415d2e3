// Finding a cut sample on the page, for the debug picture.
#include "sample_trace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pgorient_tools::LocateSample;

// Checks that LocateSample finds where a small bitmap was cut from a one-bit page, and that it
// declines samples that do not come from there. The fixture fills the page with repeatable
// pseudo-random bits before each test, so that a cut is unlikely to match in a second place. Cut
// copies whole bytes out of the page, and Rows turns the copy into the row pointers the call
// takes; these borrow the sample, which must outlive them.
class LocateSampleTest : public ::testing::Test {
 protected:
  // Nine bytes hold 72 bits, so the last two bits of a row lie beyond the 70 pixels of width.
  static constexpr int kWidth = 70, kHeight = 24, kBytes = 9;
  void SetUp() override {
    page_.assign(kHeight * kBytes, 0);
    unsigned state = 12345;
    for (uint8_t& byte : page_) {
      state = state * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(state >> 16);
    }
    // The pointers lead into page_, which must not be resized after this loop.
    for (int y = 0; y < kHeight; ++y) pageRows_.push_back(&page_[static_cast<size_t>(y * kBytes)]);
  }
  // The sample the library cuts: whole bytes of page rows.
  std::vector<uint8_t> Cut(int byteX, int top, int bytes, int height) const {
    std::vector<uint8_t> sample;
    for (int y = top; y < top + height; ++y)
      for (int b = 0; b < bytes; ++b)
        sample.push_back(pageRows_[static_cast<size_t>(y)][byteX + b]);
    return sample;
  }
  static std::vector<const uint8_t*> Rows(const std::vector<uint8_t>& sample, int bytes) {
    std::vector<const uint8_t*> rows;
    for (size_t at = 0; at < sample.size(); at += static_cast<size_t>(bytes))
      rows.push_back(&sample[at]);
    return rows;
  }
  std::vector<uint8_t> page_;
  std::vector<const uint8_t*> pageRows_;
};

TEST_F(LocateSampleTest, FindsAnExactCutAndOneWithErasedPixels) {
  std::vector<uint8_t> sample = Cut(2, 5, 3, 6);
  OrtRect rect{};
  ASSERT_TRUE(LocateSample(pageRows_.data(), kWidth, kHeight, Rows(sample, 3).data(), 24, 6, rect));
  // Byte 2 starts at pixel 2 * 8 = 16. The edges are inclusive: 24 pixels from 16 end at 39, and 6
  // rows from 5 end at 10.
  EXPECT_EQ(rect.left, 16);
  EXPECT_EQ(rect.top, 5);
  EXPECT_EQ(rect.right, 39);
  EXPECT_EQ(rect.bottom, 10);
  // A rule line erased along one row: black pixels only went away.
  for (int b = 0; b < 3; ++b) sample[static_cast<size_t>(2 * 3 + b)] = 0;
  rect = OrtRect{};
  ASSERT_TRUE(LocateSample(pageRows_.data(), kWidth, kHeight, Rows(sample, 3).data(), 24, 6, rect));
  EXPECT_EQ(rect.left, 16);
  EXPECT_EQ(rect.top, 5);
}

TEST_F(LocateSampleTest, ABlankOrForeignSampleIsNotLocated) {
  OrtRect rect{};
  std::vector<uint8_t> blank(3 * 6, 0);
  EXPECT_FALSE(LocateSample(pageRows_.data(), kWidth, kHeight, Rows(blank, 3).data(), 24, 6, rect));
  std::vector<uint8_t> full(3 * 6, 0xFF);
  EXPECT_FALSE(LocateSample(pageRows_.data(), kWidth, kHeight, Rows(full, 3).data(), 24, 6, rect));
  // Larger than the page.
  std::vector<uint8_t> tall(3 * 30, 0x10);
  EXPECT_FALSE(LocateSample(pageRows_.data(), kWidth, kHeight, Rows(tall, 3).data(), 24, 30, rect));
}

}  // namespace
