// Image XObjects decoded to the pixels they show: each sample layout and
// colour space, the inversions PDF allows, G4 through the TIFF wrapper, and
// the images left to the renderer.
#include "pdf_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <string>

#include "pdf_test_pages.h"

namespace {

using pgorient_host::PixPtr;
using pgorient_test_pdf::MakeImage;
using pgorient_test_pdf::Picture;
using pgorient_test_pdf::Samples;

// Encodes the picture as raw CCITT G4 data without a TIFF header, the form a /CCITTFaxDecode
// stream holds. The bytes contain zeros, so the string is built from pointer and length, and it
// has to be copied before l_CIDataDestroy frees them.
std::string G4Data(Pix* pix) {
  L_COMP_DATA* cid = nullptr;
  EXPECT_EQ(pixGenerateCIData(pix, L_G4_ENCODE, 0, 0, &cid), 0);
  std::string data(reinterpret_cast<const char*>(cid->datacomp), cid->nbytescomp);
  l_CIDataDestroy(&cid);
  return data;
}

// Quality 90, not progressive. JPEG is lossy, so callers cannot expect the source pixels back and
// have to compare with another decoding of these same bytes.
std::string JpegData(Pix* pix) {
  l_uint8* bytes = nullptr;
  size_t size = 0;
  EXPECT_EQ(pixWriteMemJpeg(&bytes, &size, pix, 90, 0), 0);
  std::string data(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return data;
}

std::string FlateData(const std::string& data) {
  Pl_Buffer buffer("flate data");
  Pl_Flate flate("deflate", &buffer, Pl_Flate::a_deflate);
  flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  // Pl_Flate holds back compressed output until finish, and Pl_Buffer gives up its contents only
  // once finished, so this has to come before getBuffer.
  flate.finish();
  const std::unique_ptr<Buffer> bytes(buffer.getBuffer());
  return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

// The null tests come first, so a failed decode counts as different and never reaches pixEqual.
// Pad bits are outside this comparison, which is why PadBitsClear checks them separately.
bool Same(Pix* a, Pix* b) {
  l_int32 same = 0;
  return a != nullptr && b != nullptr && pixEqual(a, b, &same) == 0 && same == 1;
}

// No bit past a row's last pixel is set: the library would read it as ink.
bool PadBitsClear(Pix* pix) {
  PixPtr copy(pixCopy(nullptr, pix));
  // Clears the pad bits in the copy alone, so any word that differs had one set. A 61-pixel row at
  // 1 bit fills two 32-bit words and leaves 3 pad bits; at 8 bits it leaves 3 pad bytes.
  pixSetPadBits(copy.get(), 0);
  const size_t words = static_cast<size_t>(pixGetWpl(pix) * pixGetHeight(pix));
  for (size_t i = 0; i < words; ++i)
    if (pixGetData(pix)[i] != pixGetData(copy.get())[i]) return false;
  return true;
}

TEST(PdfImageTest, DecodesEachLayoutToThePixelsShown) {
  const PixPtr picture = Picture();
  PixPtr inverted(pixInvert(nullptr, picture.get()));
  // Clear bits become 255 and set bits 0, so ink stays black in the 8-bit version.
  PixPtr gray(pixConvert1To8(nullptr, picture.get(), 255, 0));
  PixPtr grayInverted(pixInvert(nullptr, gray.get()));
  PixPtr colour(pixConvertTo32(gray.get()));
  // The rest of the picture has equal red, green and blue. This one pixel, in the white area
  // between the two shapes, has three different values, so swapped channels would show.
  pixSetRGBPixel(colour.get(), 30, 20, 200, 10, 90);
  const std::string jpeg = JpegData(gray.get());
  // The expected pixels come from Leptonica's own decoding of the same bytes, at full size,
  // because the compression has already changed some of the gray values.
  PixPtr jpegShown(
      pixReadMemJpeg(reinterpret_cast<const l_uint8*>(jpeg.data()), jpeg.size(), 0, 1, nullptr, 0));
  const std::string g4 = G4Data(picture.get());
  const std::string gray1 = "/ColorSpace /DeviceGray /BitsPerComponent 1";

  // Each case pairs an image dictionary and its raw stream with the pixels expected. The Flate
  // case puts 64 MiB of zeros after the 6771 bytes (61 x 37 x 3) the image needs. The shown
  // pointers are borrowed from the handles above, which have to outlive the loop.
  const struct {
    const char* what;
    std::string dictionary, data;
    Pix* shown;
  } cases[] = {
      {"1-bit gray", gray1, Samples(picture.get(), true), picture.get()},
      {"1-bit gray, /Decode [1 0]", gray1 + " /Decode [1 0]", Samples(picture.get(), false),
       picture.get()},
      {"image mask", "/ImageMask true", Samples(picture.get(), true), picture.get()},
      {"8-bit calibrated gray",
       "/ColorSpace [/CalGray << /WhitePoint [1 1 1] >>] /BitsPerComponent 8",
       Samples(gray.get(), false), gray.get()},
      {"8-bit gray, /Decode [1 0]", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]",
       Samples(grayInverted.get(), false), gray.get()},
      {"RGB", "/ColorSpace /DeviceRGB /BitsPerComponent 8", Samples(colour.get(), false),
       colour.get()},
      // Decoding stops where the image ends; the rest is never inflated.
      {"Flate, far more data than the image",
       "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
       FlateData(Samples(colour.get(), false) + std::string(64 << 20, '\0')), colour.get()},
      {"JPEG", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode", jpeg,
       jpegShown.get()},
      {"G4", "/Filter [/CCITTFaxDecode] /DecodeParms [<< /K -1 /Columns 61 >>]", g4, picture.get()},
      {"G4, black runs as ones",
       "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 61 "
       "/BlackIs1 true >>",
       g4, inverted.get()},
      {"G4, black runs as ones, /Decode [1 0]",
       "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 61 /BlackIs1 true /Rows 37 >> "
       "/Decode [1 0]",
       g4, picture.get()},
  };
  for (const auto& c : cases) {
    QPDF pdf;
    pdf.emptyPDF();
    const PixPtr decoded =
        pgorient_tools::DecodePdfImage(MakeImage(pdf, 61, 37, c.dictionary, c.data));
    // Fatal, since the checks below read the decoded Pix.
    ASSERT_TRUE(decoded) << c.what;
    EXPECT_EQ(pixGetDepth(decoded.get()), pixGetDepth(c.shown)) << c.what;
    EXPECT_TRUE(Same(decoded.get(), c.shown)) << c.what;
    EXPECT_TRUE(PadBitsClear(decoded.get())) << c.what;
  }
}

TEST(PdfImageTest, ReadsAPaletteAsItsColours) {
  const PixPtr picture = Picture();
  QPDF pdf;
  pdf.emptyPDF();
  // Index 0 white, 1 black: the Leptonica bits as they are.
  const PixPtr decoded = pgorient_tools::DecodePdfImage(MakeImage(
      pdf, 61, 37, "/ColorSpace [/Indexed /DeviceRGB 1 <FFFFFF000000>] /BitsPerComponent 1",
      Samples(picture.get(), false)));
  ASSERT_TRUE(decoded);
  ASSERT_NE(pixGetColormap(decoded.get()), nullptr);
  // Thresholding goes through the palette: black (0) falls below 128 and becomes ink, white (255)
  // does not. The result therefore depends on the colours and not on the raw indices.
  PixPtr shown(pixConvertTo1(decoded.get(), 128));
  EXPECT_TRUE(Same(shown.get(), picture.get()));
}

// What only a renderer shows right, or damaged data: no pixels, so that the
// page is rendered instead.
TEST(PdfImageTest, LeavesOtherImagesToTheRenderer) {
  const PixPtr picture = Picture();
  // 37 rows of 8 bytes, 296 in all, enough for a complete 1-bit image; the case cut short has 295.
  const std::string bits = Samples(picture.get(), true);
  const std::string g4 = G4Data(picture.get());
  // The data is kept plausible where it can be, so that one property decides: both fax cases reuse
  // valid G4 bytes and change only the parameters, and the CMYK samples have their full 9028 bytes
  // (61 x 37 x 4).
  const struct {
    const char* what;
    std::string dictionary, data;
  } cases[] = {
      {"JBIG2", "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode", bits},
      {"G3", "/Filter /CCITTFaxDecode /DecodeParms << /K 0 /Columns 61 >>", g4},
      {"byte-aligned G4",
       "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 61 /EncodedByteAlign true >>", g4},
      {"CMYK", "/ColorSpace /DeviceCMYK /BitsPerComponent 8", std::string(61 * 37 * 4, '\0')},
      {"samples cut short", "/ColorSpace /DeviceGray /BitsPerComponent 1",
       bits.substr(0, bits.size() - 1)},
      {"damaged Flate", "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode", bits},
      {"no bit depth", "/ColorSpace /DeviceGray", bits},
  };
  for (const auto& c : cases) {
    QPDF pdf;
    pdf.emptyPDF();
    // Some cases are damaged on purpose, and qpdf would otherwise print its warnings into the test
    // output.
    pdf.setSuppressWarnings(true);
    // The refusal has to come back as an empty handle; an exception would fail the test as well.
    EXPECT_FALSE(pgorient_tools::DecodePdfImage(MakeImage(pdf, 61, 37, c.dictionary, c.data)))
        << c.what;
  }
}

}  // namespace
