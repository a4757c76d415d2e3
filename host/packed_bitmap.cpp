// Conversions between the library's row tables and Leptonica's word-packed
// 1-bit images (Leptonica keeps 32-bit words in host byte order).
#include "packed_bitmap.h"

#include <stdexcept>

namespace pgorient_host {

// Copies 1-bit images between a byte-per-byte row table and a Pix, in both directions. A
// PackedBitmap owns one zeroed block of bytes, and its two row tables, mutable and const, point
// into it, so the block must not be resized once they are filled. Both conversions go byte by byte
// and clear the bits past the last pixel.
PackedBitmap::PackedBitmap(int width, int height)
    : width_(width), height_(height), bytesPerRow_((width + 7) / 8) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("The image has no pixels.");
  bytes_.assign(static_cast<size_t>(bytesPerRow_) * static_cast<size_t>(height), 0);
  rows_.resize(static_cast<size_t>(height));
  constRows_.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows_[static_cast<size_t>(y)] =
        bytes_.data() + static_cast<size_t>(y) * static_cast<size_t>(bytesPerRow_);
    constRows_[static_cast<size_t>(y)] = rows_[static_cast<size_t>(y)];
  }
}

PackedBitmap PackedBitmap::FromPix(const Pix* pix) {
  Pix* source = const_cast<Pix*>(pix);  // Leptonica's getters take non-const
  PackedBitmap bitmap(static_cast<int>(pixGetWidth(source)),
                      static_cast<int>(pixGetHeight(source)));
  // Throws if pix is not 1 bit deep, since the depth is checked there.
  CopyPixToRows(pix, bitmap.rows());
  return bitmap;
}

PixPtr PixFromRows(const uint8_t* const* rows, int width, int height) {
  PixPtr pix(pixCreate(width, height, 1));
  if (!pix) throw std::runtime_error("Out of memory for a line image.");
  // pixCreate clears the pixels, so the bytes that fill a row up to a whole 32-bit word stay 0.
  l_uint32* data = pixGetData(pix.get());
  const int wpl = pixGetWpl(pix.get());
  const int bytesPerRow = (width + 7) / 8;
  const int spare = bytesPerRow * 8 - width;
  // Width 13 takes 2 bytes with 3 spare bits, so the mask is 0xF8; width 16 has none spare and
  // keeps 0xFF.
  const auto lastMask = static_cast<uint8_t>(0xFF << spare);
  for (int y = 0; y < height; ++y) {
    l_uint32* line = data + y * wpl;
    for (int i = 0; i < bytesPerRow; ++i) {
      uint8_t value = rows[y][i];
      if (i == bytesPerRow - 1) value &= lastMask;  // pad bits are not pixels
      // The macro finds byte i from the left within its word; a plain memcpy would swap bytes on a
      // little-endian machine.
      SET_DATA_BYTE(line, i, value);
    }
  }
  return pix;
}

// The caller provides the rows, at least (width + 7) / 8 bytes each; nothing here can check their
// size.
void CopyPixToRows(const Pix* pix, uint8_t* const* rows) {
  Pix* source = const_cast<Pix*>(pix);
  if (pixGetDepth(source) != 1) throw std::invalid_argument("The image is not 1 bit deep.");
  const int width = static_cast<int>(pixGetWidth(source));
  const int height = static_cast<int>(pixGetHeight(source));
  const l_uint32* data = pixGetData(source);
  const int wpl = pixGetWpl(source);
  const int bytesPerRow = (width + 7) / 8;
  const int spare = bytesPerRow * 8 - width;
  const auto lastMask = static_cast<uint8_t>(0xFF << spare);
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = data + y * wpl;
    for (int i = 0; i < bytesPerRow; ++i) {
      auto value = static_cast<uint8_t>(GET_DATA_BYTE(line, i));
      // Clears whatever the Pix holds past its last pixel, so equal images give equal row bytes.
      if (i == bytesPerRow - 1) value &= lastMask;
      rows[y][i] = value;
    }
  }
}

}  // namespace pgorient_host
