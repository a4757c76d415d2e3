// Pix to row tables and back around RotateOrientImage.
#include "turn_pix.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "packed_bitmap.h"
#include "pgorient/pgorient.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

// Rows of bytes, bytesPerPixel per pixel, in one buffer.
struct ByteRows {
  ByteRows(int width, int height, int bitsPerPixel)
      : bytesPerRow((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 7) / 8),
        bytes(bytesPerRow * static_cast<size_t>(height)),
        rows(static_cast<size_t>(height)) {
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * bytesPerRow;
  }
  size_t bytesPerRow;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
};

ByteRows RowsFromPix(Pix* pix, int bits) {
  const int width = static_cast<int>(pixGetWidth(pix));
  const int height = static_cast<int>(pixGetHeight(pix));
  ByteRows out(width, height, bits);
  const l_uint32* data = pixGetData(pix);
  const int wpl = pixGetWpl(pix);
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = data + y * wpl;
    uint8_t* row = out.rows[static_cast<size_t>(y)];
    if (bits == 24) {
      for (int x = 0; x < width; ++x) {
        l_int32 r = 0, g = 0, b = 0;
        extractRGBValues(line[x], &r, &g, &b);
        row[3 * x] = static_cast<uint8_t>(r);
        row[3 * x + 1] = static_cast<uint8_t>(g);
        row[3 * x + 2] = static_cast<uint8_t>(b);
      }
    } else {  // 1 and 8 bits are bytes in Leptonica's order
      for (size_t i = 0; i < out.bytesPerRow; ++i)
        row[i] = static_cast<uint8_t>(GET_DATA_BYTE(line, i));
    }
  }
  return out;
}

PixPtr PixFromByteRows(const ByteRows& in, int width, int height, int bits) {
  PixPtr pix(pixCreate(width, height, bits == 24 ? 32 : bits));
  if (!pix) throw std::runtime_error("Out of memory for the turned page.");
  l_uint32* data = pixGetData(pix.get());
  const int wpl = pixGetWpl(pix.get());
  for (int y = 0; y < height; ++y) {
    l_uint32* line = data + y * wpl;
    const uint8_t* row = in.rows[static_cast<size_t>(y)];
    if (bits == 24) {
      for (int x = 0; x < width; ++x)
        composeRGBPixel(row[3 * x], row[3 * x + 1], row[3 * x + 2], &line[x]);
    } else {
      for (size_t i = 0; i < in.bytesPerRow; ++i) SET_DATA_BYTE(line, i, row[i]);
    }
  }
  return pix;
}

}  // namespace

PixPtr TurnClockwise(Pix* pix, int quarterTurns) {
  const int depth = static_cast<int>(pixGetDepth(pix));
  if (pixGetColormap(pix) != nullptr || (depth != 1 && depth != 8 && depth != 32))
    throw std::invalid_argument("Only 1-, 8- and 32-bit images without a colormap can be turned.");
  quarterTurns &= 3;
  if (quarterTurns == 0) return PixPtr(pixCopy(nullptr, pix));
  const int bits = depth == 32 ? 24 : depth;
  const int width = static_cast<int>(pixGetWidth(pix));
  const int height = static_cast<int>(pixGetHeight(pix));
  const bool sideways = quarterTurns != 2;
  const int outWidth = sideways ? height : width;
  const int outHeight = sideways ? width : height;

  ByteRows source = RowsFromPix(pix, bits);
  ByteRows turned(outWidth, outHeight, bits);
  RotateParam param{};
  param.width = width;
  param.height = height;
  param.bitCount = bits;
  param.srcRows = source.rows.data();
  param.dstRows = turned.rows.data();
  param.rotation = quarterTurns;
  RotateOrientImage(&param);

  PixPtr out = PixFromByteRows(turned, outWidth, outHeight, bits);
  const l_int32 xRes = pixGetXRes(pix), yRes = pixGetYRes(pix);
  pixSetResolution(out.get(), sideways ? yRes : xRes, sideways ? xRes : yRes);
  return out;
}

}  // namespace pgorient_tools
