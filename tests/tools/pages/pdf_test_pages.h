// Small PDFs made with qpdf for the tests of PDF reading: an asymmetric
// picture, its rows as PDF samples, and pages that draw it.
#ifndef PGORIENT_TESTS_TOOLS_COMMON_PDF_TEST_PAGES_H
#define PGORIENT_TESTS_TOOLS_COMMON_PDF_TEST_PAGES_H

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <vector>

#include "leptonica_handles.h"

namespace pgorient_test_pdf {

// 61 x 37, 1 bit: a bar along the top left and a block at the bottom right,
// so that every turn and mirror of it differs. Odd sizes leave pad bits.
pgorient_host::PixPtr Picture();

// The rows of a 1-, 8- or 32-bit Pix packed as PDF samples (RGB for 32
// bits); 1-bit rows as Leptonica holds them (set bits black) unless
// zeroBlack, as PDF's gray holds them.
std::string Samples(Pix* pix, bool zeroBlack);

// An image XObject in pdf: the dictionary (without /Type, /Subtype,
// /Width and /Height, taken from width and height) and the stream's raw data.
QPDFObjectHandle MakeImage(QPDF& pdf, int width, int height, const std::string& dictionary,
                           const std::string& data);

struct TestPage {
  double width = 0, height = 0;  // media box in points
  std::string content;           // draws /Im0 (if any) and more
  QPDFObjectHandle image;        // /Im0, or none (uninitialized)
  int rotate = 0;                // written as /Rotate unless 0
};

// A file holding the pages (encrypted when a user password is given), or
// the bytes given, in the system's temporary folder; removed with the object.
class TestPdf {
 public:
  TestPdf(QPDF& pdf, const std::vector<TestPage>& pages, const char* userPassword = nullptr);
  explicit TestPdf(const std::string& bytes);
  ~TestPdf();
  TestPdf(const TestPdf&) = delete;
  TestPdf& operator=(const TestPdf&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace pgorient_test_pdf

#endif  // PGORIENT_TESTS_TOOLS_COMMON_PDF_TEST_PAGES_H
