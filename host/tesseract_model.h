// TesseractModel: one Tesseract language model, loaded once and reused to
// read single text lines, each recognised symbol with its distance, and to
// find the text lines of a page.
#ifndef PGORIENT_HOST_TESSERACT_MODEL_H
#define PGORIENT_HOST_TESSERACT_MODEL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "leptonica_handles.h"
#include "recognized_symbol.h"

namespace tesseract {
class TessBaseAPI;
}

namespace pgorient_host {

struct LayoutLine {
  int left, top, width, height;  // in page pixels
  bool vertical() const { return height > width; }
};
using LayoutBlock = std::vector<LayoutLine>;

// Tesseract's symbol confidence (0 to 100) as a candidate distance:
// clamp(round(7.65 * (100 - confidence)), 1, 255).
uint8_t DistanceFromConfidence(float confidence);

// The first UTF-16 code unit of a UTF-8 string; 0 for an empty or broken one.
char16_t FirstUtf16Unit(const char* utf8);

// The tessdata folder: $TESSDATA_PREFIX when set, else Debian's folder.
std::string DefaultTessdataDir();

// The Debian package that ships model.traineddata (chi_sim_vert ->
// tesseract-ocr-chi-sim-vert).
std::string DebianPackageForModel(const std::string& model);

class TesseractModel {
 public:
  // Loads model.traineddata from tessdataDir. Throws std::runtime_error with
  // one sentence (naming the Debian package) when it cannot.
  TesseractModel(const std::string& tessdataDir, const std::string& model);
  ~TesseractModel();
  TesseractModel(const TesseractModel&) = delete;
  TesseractModel& operator=(const TesseractModel&) = delete;

  // Reads line as one text line (page segmentation "single line").
  std::vector<RecognizedSymbol> ReadLine(Pix* line, int dpi);

  // The text blocks of a 1-bit page with their lines, in reading order;
  // lines thinner than 5-point type are left out, and blocks left empty.
  // A page finer than mostDpi is analysed halved until it is not, its
  // lines given back in the page's own pixels.
  std::vector<LayoutBlock> AnalyseLayout(Pix* page, int mostDpi);

 private:
  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_TESSERACT_MODEL_H
