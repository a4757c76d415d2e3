// The pixels of a PDF image XObject in its own rows: samples qpdf decodes
// (Flate, LZW, run length, DCT and the ASCII filters) in gray, RGB or an
// indexed palette, and CCITT G4 data, which Leptonica reads wrapped in a TIFF.
#ifndef PGORIENT_TOOLS_PDF_IMAGE_H
#define PGORIENT_TOOLS_PDF_IMAGE_H

#include <cstdint>
#include <qpdf/QPDFObjectHandle.hh>

#include "leptonica_handles.h"

namespace pgorient_tools {

// The size the image decodes to: its /Width by /Height, or the /Columns by
// /Rows of fax data; 0 where the dictionary gives none.
struct PdfImageSize {
  int64_t width = 0;
  int64_t height = 0;
};
PdfImageSize DecodedSize(QPDFObjectHandle image);

// poppler builds tables of 2^bits entries for an image's samples: only the
// depths a PDF allows (1, 2, 4, 8 and 16 bits a sample) are read.
inline bool IsPdfImageDepth(long long bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// 1 bit with black set for 1-bit images and masks, else 2 to 16 bits of
// gray, 32-bit RGB or a colormap, of DecodedSize, which the caller holds to
// its limit first; no more of the stream is decoded than that size takes.
// Null when the image is one neither decodes (JBIG2, JPEG 2000, CMYK, Lab,
// G3 and the like) or is damaged: the caller renders its page instead.
pgorient_host::PixPtr DecodePdfImage(QPDFObjectHandle image);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PDF_IMAGE_H
