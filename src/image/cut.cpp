// COrtImage::Cut copies a rectangle of the 1-bit page into the sample in whole
// bytes; WholeRect is the rectangle of the whole sample.
#include <cstddef>
#include <cstring>

#include "image/dib.h"

namespace pgorient {

int32_t COrtImage::Cut(const uint8_t* const* pageRows, const OrtRect& rect) {
  Release();
  bitCount = 1;
  // Callers pass rectangles on the page; an inverted or negative one would
  // make us read outside it, so it gives an empty image instead.
  if (pageRows == nullptr || rect.left < 0 || rect.top < 0 || rect.left > rect.right ||
      rect.top > rect.bottom) {
    return 0;
  }
  const int32_t firstByte = rect.left / 8;
  const int64_t cutWidth = (static_cast<int64_t>(rect.right / 8) - firstByte) * 8 + 8;
  const int64_t cutHeight = static_cast<int64_t>(rect.bottom) - rect.top + 1;
  if (cutWidth > INT32_MAX || cutHeight > INT32_MAX) return 0;

  CDib cut;
  if (cut.Create(static_cast<int32_t>(cutWidth), static_cast<int32_t>(cutHeight), 1) == 0) {
    return 0;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(cut.bytesPerRow);
  for (int32_t r = 0; r < cut.height; ++r) {
    std::memcpy(cut.rows[r], pageRows[rect.top + r] + firstByte, rowBytes);
  }
  Adopt(cut);
  return 1;
}

OrtRect COrtImage::WholeRect() const {
  OrtRect whole;
  whole.left = 0;
  whole.top = 0;
  whole.right = width - 1;
  whole.bottom = height - 1;
  return whole;
}

}  // namespace pgorient
