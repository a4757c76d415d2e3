// PackedBitmap: a 1-bit image as the library sees it (a row table, most
// significant bit first, set bit black), and conversions to and from Pix.
#ifndef PGORIENT_HOST_PACKED_BITMAP_H
#define PGORIENT_HOST_PACKED_BITMAP_H

#include <cstdint>
#include <vector>

#include "leptonica_handles.h"

namespace pgorient_host {

class PackedBitmap {
 public:
  PackedBitmap(int width, int height);
  // pix must be 1 bit deep; Leptonica's 1 is black, as in the row table.
  static PackedBitmap FromPix(const Pix* pix);

  int width() const { return width_; }
  int height() const { return height_; }
  int bytesPerRow() const { return bytesPerRow_; }
  uint8_t** rows() { return rows_.data(); }
  const uint8_t* const* rows() const { return constRows_.data(); }

 private:
  int width_;
  int height_;
  int bytesPerRow_;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t*> rows_;
  std::vector<const uint8_t*> constRows_;
};

// A 1-bit Pix holding the image behind a row table of width x height pixels.
PixPtr PixFromRows(const uint8_t* const* rows, int width, int height);

// Writes the pixels of pix (1 bit deep) into a row table of the same size,
// exactly (width + 7) / 8 bytes per row, the bits past the last pixel 0.
void CopyPixToRows(const Pix* pix, uint8_t* const* rows);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PACKED_BITMAP_H
