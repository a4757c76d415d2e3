// Bilevel test pages for the sampling tests, built in code: a white page
// with optional black guards all around it, so that a scan reaching past the
// page sees ink, and the text-line patterns the tests share.
#ifndef PGORIENT_TESTS_SAMPLING_PAGE_FIXTURE_H
#define PGORIENT_TESTS_SAMPLING_PAGE_FIXTURE_H

#include <cstdint>
#include <vector>

#include "pgorient/pgorient.h"

namespace pgorient_test {

class PageFixture {
 public:
  // Rows and bytes of black guard on each side; 0 makes every row and the
  // row table exactly as long as the page needs, for the address sanitizer.
  static constexpr int32_t kDefaultGuard = 64;

  PageFixture(int32_t width, int32_t height, int32_t guard = kDefaultGuard);
  // The row table points into the rows' storage, which a move keeps.
  PageFixture(PageFixture&&) = default;
  PageFixture& operator=(PageFixture&&) = default;
  PageFixture(const PageFixture&) = delete;
  PageFixture& operator=(const PageFixture&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const uint8_t* const* Rows() const { return table_.data() + guard_; }

  bool IsBlack(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y, bool black);
  // Inclusive rectangles, clipped to the page.
  void FillBlack(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Black where x + y is even.
  void FillHalfBlack(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Pixel (x, y) of the result is pixel (y, x) of this page.
  PageFixture Transposed() const;

  // Makes this page the page of ortState: param.width, height, pageRows,
  // xRes, yRes and workRows; every other field of ortState is zeroed.
  void Install(int32_t xRes = 300, int32_t yRes = 300) const;

 private:
  int32_t width_;
  int32_t height_;
  int32_t guard_;
  int32_t rowBytes_;
  std::vector<std::vector<uint8_t>> storage_;
  std::vector<const uint8_t*> table_;
};

// Draws text lines of half-black 40 x 40 squares at x = originX + 20 + 50j
// (j below squaresPerLine) in rows originY + 20 + 70i to originY + 59 + 70i
// (i below lines), clipped to the page; a negative count means as many as
// the page holds.
void DrawSquareLines(PageFixture* page, int32_t originX, int32_t originY, int32_t squaresPerLine,
                     int32_t lines);
// A white page with DrawSquareLines at the origin.
PageFixture SquareLinePage(int32_t width, int32_t height, int32_t squaresPerLine, int32_t lines,
                           int32_t guard = PageFixture::kDefaultGuard);

}  // namespace pgorient_test

#endif
