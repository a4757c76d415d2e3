// Test pages for the sampling tests.
#include "page_fixture.h"

#include <algorithm>

#include "state/ort_state.h"

namespace pgorient_test {

// Builds one-bit-per-pixel pages in memory and installs them as the page the sampling code reads.
// Storage starts out all black, guards included, and only the pixels of the page itself are then
// whitened, so the unused bits at the end of a row stay black too: a width of 70 takes 9 bytes and
// leaves 2 such bits. The row table points past the left guard of each row, and reading goes
// through it while drawing goes through the storage.
PageFixture::PageFixture(int32_t width, int32_t height, int32_t guard)
    : width_(width), height_(height), guard_(guard), rowBytes_((width + 7) / 8) {
  const std::size_t rowLength = static_cast<std::size_t>(rowBytes_ + 2 * guard);
  storage_.assign(static_cast<std::size_t>(height + 2 * guard),
                  std::vector<uint8_t>(rowLength, 0xFF));
  for (const auto& row : storage_) table_.push_back(row.data() + guard);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) Set(x, y, false);
  }
}

bool PageFixture::IsBlack(int32_t x, int32_t y) const {
  return (Rows()[y][x >> 3] & (0x80u >> (x & 7))) != 0;
}

void PageFixture::Set(int32_t x, int32_t y, bool black) {
  // Coordinates are not clipped here, so callers must stay on the page; the fill methods clip
  // before they call.
  uint8_t* byte = storage_[static_cast<std::size_t>(y + guard_)].data() + guard_ + (x >> 3);
  const uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
  *byte = static_cast<uint8_t>(black ? *byte | mask : *byte & ~mask);
}

void PageFixture::FillBlack(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (int32_t y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
    for (int32_t x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) Set(x, y, true);
  }
}

void PageFixture::FillHalfBlack(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (int32_t y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
    for (int32_t x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
      // Pixels with an odd sum keep their colour instead of being whitened.
      if ((x + y) % 2 == 0) Set(x, y, true);
    }
  }
}

PageFixture PageFixture::Transposed() const {
  PageFixture t(height_, width_, guard_);
  for (int32_t y = 0; y < t.height_; ++y) {
    for (int32_t x = 0; x < t.width_; ++x) t.Set(x, y, IsBlack(y, x));
  }
  return t;
}

void PageFixture::Install(int32_t xRes, int32_t yRes) const {
  // The whole state is cleared first, so a test that needs its own contentBox must set it after
  // this call. ortState then holds pointers into this page, which must outlive their use.
  pgorient::ortState = pgorient::OrtState{};
  pgorient::ortState.param.width = width_;
  pgorient::ortState.param.height = height_;
  pgorient::ortState.param.pageRows = Rows();
  pgorient::ortState.param.xRes = xRes;
  pgorient::ortState.param.yRes = yRes;
  pgorient::ortState.workRows = Rows();
}

void DrawSquareLines(PageFixture* page, int32_t originX, int32_t originY, int32_t squaresPerLine,
                     int32_t lines) {
  // Lines start every 70 rows and are 40 high, leaving 30 blank rows between them: 20 to 59, then
  // 90 to 129. Squares repeat every 50 columns with gaps of 10. One that starts on the page but
  // runs over its edge is drawn in part.
  for (int32_t i = 0; (lines < 0 || i < lines) && originY + 20 + 70 * i < page->Height(); ++i) {
    const int32_t top = originY + 20 + 70 * i;
    for (int32_t j = 0;
         (squaresPerLine < 0 || j < squaresPerLine) && originX + 20 + 50 * j < page->Width(); ++j) {
      const int32_t left = originX + 20 + 50 * j;
      page->FillHalfBlack(left, top, left + 39, top + 39);
    }
  }
}

PageFixture SquareLinePage(int32_t width, int32_t height, int32_t squaresPerLine, int32_t lines,
                           int32_t guard) {
  PageFixture page(width, height, guard);
  DrawSquareLines(&page, 0, 0, squaresPerLine, lines);
  return page;
}

}  // namespace pgorient_test
