// CDib, the library's row-addressed bitmap, and COrtImage, the sample image
// that also knows how its text lines run and how often it has been turned.
#ifndef PGORIENT_IMAGE_DIB_H
#define PGORIENT_IMAGE_DIB_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient {

class CDib {
 public:
  CDib();
  virtual ~CDib();
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // 1 on success, 0 when memory runs out or the byte counts overflow 32 bits.
  // Must be called on an empty bitmap. Does not clear the pixels.
  int32_t Create(int32_t width, int32_t height, int32_t bitCount);
  int32_t BuildRowTable();
  // Sets every byte of the pixel buffer to 0: white in a 1-bit image.
  void ClearPixels();
  void Release();
  int32_t Adopt(CDib& source);

  int32_t width;
  int32_t height;
  int32_t bitCount;
  int32_t xRes;
  int32_t yRes;
  uint8_t* bits;
  uint8_t** rows;
  int32_t bytesPerRow;
  int32_t stride;
};

class COrtImage : public CDib {
 public:
  COrtImage();
  ~COrtImage() override;

  // Copies rect of the 1-bit page into this image, whole bytes.
  int32_t Cut(const uint8_t* const* pageRows, const OrtRect& rect);
  // Erases long black runs along rows (alongRows 1) or columns (0).
  int32_t EraseRuleLines(int32_t alongRows);
  OrtRect WholeRect() const;

  int32_t dirFlag;
  int32_t orientIndex;
};

}  // namespace pgorient

#endif
