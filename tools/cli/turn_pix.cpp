// Pix to row tables and back around RotateOrientImage, one plane at a time.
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
  // Each row takes whole bytes, rounded up: 10 pixels at 1 bit need (10 + 7) / 8 = 2 bytes, at 24
  // bits (240 + 7) / 8 = 30. The buffer starts zeroed.
  ByteRows(int width, int height, int bitsPerPixel)
      : bytesPerRow((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 7) / 8),
        bytes(bytesPerRow * static_cast<size_t>(height)),
        rows(static_cast<size_t>(height)) {
    // The row pointers lead into this object's own buffer. Returning or moving a ByteRows keeps
    // them valid, because a moved vector keeps its storage; a copy would still point into the
    // original.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * bytesPerRow;
  }
  size_t bytesPerRow;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
};

// bits must fit the depth of pix: 1 or 8 for the same depth, 24 for a 32-bit pix, whose fourth
// byte is dropped here and turned separately by TurnClockwise.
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
      // Leptonica packs pixels from the high end of 32-bit words, so the macro picks the byte in
      // pixel order on any host; a plain memcpy would reverse each group of four on a
      // little-endian one.
      for (size_t i = 0; i < out.bytesPerRow; ++i)
        row[i] = static_cast<uint8_t>(GET_DATA_BYTE(line, i));
    }
  }
  return out;
}

PixPtr PixFromByteRows(const ByteRows& in, int width, int height, int bits) {
  // Leptonica keeps colour in 32-bit words, so 24-bit rows widen again here, the reverse of
  // RowsFromPix.
  PixPtr pix(pixCreate(width, height, bits == 24 ? 32 : bits));
  if (!pix) throw std::runtime_error("Out of memory for the turned page.");
  l_uint32* data = pixGetData(pix.get());
  const int wpl = pixGetWpl(pix.get());
  for (int y = 0; y < height; ++y) {
    l_uint32* line = data + y * wpl;
    const uint8_t* row = in.rows[static_cast<size_t>(y)];
    if (bits == 24) {
      // composeRGBPixel leaves the alpha byte at 0; TurnClockwise fills it in afterwards when the
      // source has alpha.
      for (int x = 0; x < width; ++x)
        composeRGBPixel(row[3 * x], row[3 * x + 1], row[3 * x + 2], &line[x]);
    } else {
      for (size_t i = 0; i < in.bytesPerRow; ++i) SET_DATA_BYTE(line, i, row[i]);
    }
  }
  return pix;
}

// A 1- or 8-bit image, or the colour of a 32-bit one as 24 bits, turned
// through the library; no colormap or alpha yet.
PixPtr TurnThroughLibrary(Pix* pix, int bits, int quarterTurns) {
  const int width = static_cast<int>(pixGetWidth(pix));
  const int height = static_cast<int>(pixGetHeight(pix));
  // quarterTurns must be 1, 2 or 3 here, since 0 would count as sideways. One or three turns swap
  // the sides: 300 x 200 becomes 200 x 300.
  const bool sideways = quarterTurns != 2;
  const int outWidth = sideways ? height : width;
  const int outHeight = sideways ? width : height;
  ByteRows source = RowsFromPix(pix, bits);
  // The output rows are sized from the turned width, so their byte count can differ from the
  // source's: at 1 bit, 300 x 200 has 38-byte rows before and 25-byte rows after.
  ByteRows turned(outWidth, outHeight, bits);
  RotateParam param{};
  param.width = width;
  param.height = height;
  param.bitCount = bits;
  // param only borrows these pointer tables; source and turned own the pixels and must outlive the
  // call.
  param.srcRows = source.rows.data();
  param.dstRows = turned.rows.data();
  param.rotation = quarterTurns;
  RotateOrientImage(&param);
  return PixFromByteRows(turned, outWidth, outHeight, bits);
}

}  // namespace

PixPtr TurnClockwise(Pix* pix, int quarterTurns) {
  // Keeps the low two bits, so full turns drop out: 5 becomes 1 and -1 becomes 3.
  quarterTurns &= 3;
  PixPtr out;
  const int depth = static_cast<int>(pixGetDepth(pix));
  if (quarterTurns == 0) {
    // A full copy, so the caller owns an image separate from pix even when nothing turns.
    out.reset(pixCopy(nullptr, pix));
  } else if (depth == 1 || depth == 8) {
    out = TurnThroughLibrary(pix, depth, quarterTurns);
    // The pixels were turned as bare palette indices, which mean nothing without the colormap. If
    // copying it fails, out is emptied so that the shared check below throws.
    if (pixGetColormap(pix) != nullptr && pixCopyColormap(out.get(), pix) != 0) out.reset();
  } else if (depth == 32) {
    out = TurnThroughLibrary(pix, 24, quarterTurns);
    // Only four samples per pixel mean that the fourth byte is alpha. It is turned as an 8-bit
    // plane by the same number of turns, so it stays aligned with the colour.
    if (pixGetSpp(pix) == 4) {
      PixPtr alpha(pixGetRGBComponent(pix, L_ALPHA_CHANNEL));
      if (!alpha) throw std::runtime_error("Out of memory for the turned page.");
      PixPtr turnedAlpha = TurnThroughLibrary(alpha.get(), 8, quarterTurns);
      pixSetRGBComponent(out.get(), turnedAlpha.get(), L_ALPHA_CHANNEL);
      pixSetSpp(out.get(), 4);
    }
  } else {
    out.reset(pixRotateOrth(pix, quarterTurns));  // exact; the colormap comes along
  }
  if (!out) throw std::runtime_error("Out of memory for the turned page.");
  const bool sideways = quarterTurns % 2 == 1;
  const l_int32 xRes = pixGetXRes(pix), yRes = pixGetYRes(pix);
  // The two resolutions follow their axes: 300 across and 200 down become 200 across and 300 down
  // after one or three turns, and stay as they are after two.
  pixSetResolution(out.get(), sideways ? yRes : xRes, sideways ? xRes : yRes);
  return out;
}

}  // namespace pgorient_tools
