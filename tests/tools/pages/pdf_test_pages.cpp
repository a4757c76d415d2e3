// Test PDFs assembled object by object and written with QPDFWriter.
#include "pdf_test_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

namespace pgorient_test_pdf {

using pgorient_host::PixPtr;

namespace {

// Reserves a unique name by creating an empty file, which the constructors then overwrite by path.
// mkstemps replaces the six X's in place, so pattern ends up holding the real name; the 4 is the
// length of the ".pdf" suffix it must leave alone.
std::string TemporaryPdf() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/pgorient-pdf-XXXXXX.pdf";
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) throw std::runtime_error("cannot make a test PDF");
  close(fd);
  return pattern;
}

}  // namespace

PixPtr Picture() {
  PixPtr pix(pixCreate(61, 37, 1));
  pixRasterop(pix.get(), 0, 0, 20, 5, PIX_SET, nullptr, 0, 0);
  // 48 + 13 = 61 and 25 + 12 = 37, so the block ends exactly at the right and bottom edges. Tests
  // that cut a rendered page to its ink rely on this.
  pixRasterop(pix.get(), 48, 25, 13, 12, PIX_SET, nullptr, 0, 0);
  return pix;
}

std::string Samples(Pix* pix, bool zeroBlack) {
  const l_int32 width = pixGetWidth(pix), height = pixGetHeight(pix);
  const l_int32 depth = pixGetDepth(pix);
  std::string samples;
  if (depth == 32) {
    for (l_int32 y = 0; y < height; ++y) {
      for (l_int32 x = 0; x < width; ++x) {
        l_int32 r = 0, g = 0, b = 0;
        pixGetRGBPixel(pix, x, y, &r, &g, &b);
        samples += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
      }
    }
    return samples;
  }
  // Leptonica keeps the leftmost pixel in the high bits of each 32-bit word, so on a little-endian
  // machine the bytes of a word have to be swapped to run from left to right.
  PixPtr bytes(pixEndianByteSwapNew(pix));  // file order
  // PDF rows end on a byte, Leptonica rows on a 32-bit word. At 8 bits a 61-pixel row takes 61
  // bytes here but 64 in memory, so the loop steps by wpl * 4 and copies only rowBytes.
  const size_t rowBytes = static_cast<size_t>(width * depth + 7) / 8;
  const size_t wpl = static_cast<size_t>(pixGetWpl(pix));
  const char* data = reinterpret_cast<const char*>(pixGetData(bytes.get()));
  for (size_t y = 0; y < static_cast<size_t>(height); ++y)
    samples.append(data + y * wpl * 4, rowBytes);
  // Flips whole bytes, so the 3 pad bits of a 61-pixel row are inverted along with the pixels.
  // Deeper images ignore zeroBlack, as 0 is already black there.
  if (depth == 1 && zeroBlack)
    for (char& c : samples) c = static_cast<char>(~c);
  return samples;
}

QPDFObjectHandle MakeImage(QPDF& pdf, int width, int height, const std::string& dictionary,
                           const std::string& data) {
  // The data is stored as given, never encoded here: when the dictionary names a /Filter, the
  // caller has to pass bytes already in that form.
  QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, data);
  image.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Image /Width " +
                                            std::to_string(width) + " /Height " +
                                            std::to_string(height) + " " + dictionary + " >>"));
  return image;
}

TestPdf::TestPdf(QPDF& pdf, const std::vector<TestPage>& pages, const char* userPassword) {
  for (TestPage page : pages) {
    QPDFObjectHandle resources = QPDFObjectHandle::parse(
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    // A page without an image gets no /XObject entry at all. Pages given the same handle share one
    // image object.
    if (page.image.isInitialized())
      resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Im0", page.image}}));
    QPDFObjectHandle dictionary =
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + std::to_string(page.width) +
                                " " + std::to_string(page.height) + "] >>");
    dictionary.replaceKey("/Resources", resources);
    dictionary.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, page.content));
    if (page.rotate != 0)
      dictionary.replaceKey("/Rotate", QPDFObjectHandle::newInteger(page.rotate));
    // Appends at the end, so page numbers follow the order of the vector. The pages are added to
    // the caller's pdf itself.
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(dictionary)),
                                        false);
  }
  path_ = TemporaryPdf();
  QPDFWriter writer(pdf, path_.c_str());  // compresses the plain streams with Flate
  // Has to be set before write. With a user password the file cannot be opened without one.
  if (userPassword != nullptr)
    writer.setR6EncryptionParameters(userPassword, "owner", true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
  writer.write();
}

TestPdf::TestPdf(const std::string& bytes) : path_(TemporaryPdf()) {
  // The temporary stream is closed at the end of this statement, so the file is complete when the
  // constructor returns.
  std::ofstream(path_, std::ios::binary) << bytes;
}

TestPdf::~TestPdf() { unlink(path_.c_str()); }

}  // namespace pgorient_test_pdf
