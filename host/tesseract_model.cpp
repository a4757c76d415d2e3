// Loading a Tesseract model and reading one text line with it.
#include "tesseract_model.h"

#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace pgorient_host {

namespace {

// The line model reads characters into blank stretches too (a blank line
// can come back as "ーー"); a symbol whose box holds no black pixel is
// not on the page.
bool HasInk(const tesseract::ResultIterator& it, Pix* line) {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!it.BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom)) return false;
  // BoundingBox gives corners, with right and bottom just outside the symbol, while boxCreate
  // takes a width and height.
  BoxPtr box(boxCreate(left, top, right - left, bottom - top));
  l_int32 count = 0;
  // A box that cannot be made or a failed count is treated as no ink, so the symbol is dropped.
  return box != nullptr && pixCountPixelsInRect(line, box.get(), &count, nullptr) == 0 && count > 0;
}

// Tables, formulas, images and rules fall to the default, so their lines never become zones.
bool IsTextBlock(tesseract::PolyBlockType type) {
  switch (type) {
    case tesseract::PT_FLOWING_TEXT:
    case tesseract::PT_HEADING_TEXT:
    case tesseract::PT_PULLOUT_TEXT:
    case tesseract::PT_VERTICAL_TEXT:
    case tesseract::PT_CAPTION_TEXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Confidence 100 gives 0, raised to 1; 80 gives 153; 60 gives 306, cut to 255. The clamp must come
// before the cast, because converting an out-of-range double to uint8_t is undefined.
uint8_t DistanceFromConfidence(float confidence) {
  const double distance = std::round(7.65 * (100.0 - static_cast<double>(confidence)));
  return static_cast<uint8_t>(std::clamp(distance, 1.0, 255.0));
}

// The lead byte tells how many bytes follow, and each adds six bits: E4 B8 80 becomes 0x4, 0x138,
// then 0x4E00.
char16_t FirstUtf16Unit(const char* utf8) {
  if (utf8 == nullptr) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  uint32_t codePoint = 0;
  int extra = 0;
  if (s[0] < 0x80) {
    codePoint = s[0];
  } else if ((s[0] & 0xE0) == 0xC0) {
    codePoint = s[0] & 0x1Fu;
    extra = 1;
  } else if ((s[0] & 0xF0) == 0xE0) {
    codePoint = s[0] & 0x0Fu;
    extra = 2;
  } else if ((s[0] & 0xF8) == 0xF0) {
    codePoint = s[0] & 0x07u;
    extra = 3;
  } else {
    return 0;
  }
  for (int i = 1; i <= extra; ++i) {
    // The terminating zero fails this test too, so a sequence cut short is never read past its
    // end.
    if ((s[i] & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (s[i] & 0x3Fu);
  }
  // Beyond 0xFFFF only the high surrogate is returned: U+20000 gives 0xD800 + 0x40 = 0xD840.
  if (codePoint > 0xFFFF) return static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
  return static_cast<char16_t>(codePoint);
}

std::string DefaultTessdataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix != nullptr && *prefix != '\0')
    return prefix;
  return "/usr/share/tesseract-ocr/5/tessdata";
}

std::string DebianPackageForModel(const std::string& model) {
  std::string package = "tesseract-ocr-" + model;
  // Debian package names cannot contain underscores.
  std::replace(package.begin(), package.end(), '_', '-');
  return package;
}

TesseractModel::TesseractModel(const std::string& tessdataDir, const std::string& model)
    : api_(std::make_unique<tesseract::TessBaseAPI>()) {
  const std::string file = tessdataDir + "/" + model + ".traineddata";
  if (!std::ifstream(file).good()) {
    throw std::runtime_error("Language data " + model + " is missing (no " + file +
                             "); install the Debian package " + DebianPackageForModel(model) + ".");
  }
  // Tesseract's chatter ("Empty page!!" and the like) goes nowhere. The
  // file is one setting for the whole process, set once so that models
  // loading side by side never write it while another reads it.
  static std::once_flag quiet;
  std::call_once(quiet, [this] { api_->SetVariable("debug_file", "/dev/null"); });
  if (api_->Init(tessdataDir.c_str(), model.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
    throw std::runtime_error("Tesseract could not load the language data " + file + ".");
  }
  api_->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  // An inverted retry would read white-on-black noise into turned samples.
  api_->SetVariable("tessedit_do_invert", "0");
  api_->SetVariable("invert_threshold", "0");
}

// Defined here because the header only declares TessBaseAPI, and unique_ptr needs the full type to
// delete it.
TesseractModel::~TesseractModel() = default;

std::vector<RecognizedSymbol> TesseractModel::ReadLine(Pix* line, int dpi) {
  std::vector<RecognizedSymbol> symbols;
  api_->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  api_->SetImage(line);
  // The resolution belongs to the current image, so it has to be set after SetImage.
  api_->SetSourceResolution(dpi);
  // A failed recognition gives an empty list, the same as a line without symbols.
  if (api_->Recognize(nullptr) == 0) {
    std::unique_ptr<tesseract::ResultIterator> it(api_->GetIterator());
    if (it != nullptr && !it->Empty(tesseract::RIL_SYMBOL)) {
      do {
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        const char16_t code = FirstUtf16Unit(text.get());
        // In a do-while loop, continue jumps to the condition, so Next still moves on past the
        // skipped symbol.
        if (code == 0 || !HasInk(*it, line)) continue;
        symbols.push_back({code, DistanceFromConfidence(it->Confidence(tesseract::RIL_SYMBOL))});
      } while (it->Next(tesseract::RIL_SYMBOL));
    }
  }
  // The iterator points into the results Clear frees, so it is confined to the block above.
  api_->Clear();
  return symbols;
}

std::vector<LayoutBlock> TesseractModel::AnalyseLayout(Pix* page, int mostDpi) {
  std::vector<LayoutBlock> blocks;
  // Halved, each pixel black where any of the four it covers is, so that
  // thin strokes stay.
  int scale = 1;
  PixPtr halved;
  for (int dpi = pixGetXRes(page); dpi > mostDpi; dpi /= 2) {
    PixPtr next(pixReduceRankBinary2(halved ? halved.get() : page, 1, nullptr));
    if (!next) break;
    halved = std::move(next);
    scale *= 2;
  }
  Pix* analysed = halved ? halved.get() : page;
  const int dpi = pixGetXRes(page) / scale;
  tesseract::TessBaseAPI& api = *api_;
  api.SetPageSegMode(tesseract::PSM_AUTO_ONLY);  // layout only: no orientation detection
  api.SetImage(analysed);
  if (dpi > 0) api.SetSourceResolution(dpi);
  std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
  // Specks and broken strokes of a dirty or faint scan come back as "lines"
  // a few pixels thick; a text line is at least as thick as 5-point type.
  const int minThickness = std::max(2, dpi * 5 / 72);
  if (it != nullptr) {
    bool inText = false;
    do {
      if (it->IsAtBeginningOf(tesseract::RIL_BLOCK)) {
        inText = IsTextBlock(it->BlockType());
        if (inText) blocks.emplace_back();
      }
      int left = 0, top = 0, right = 0, bottom = 0;
      if (!inText || !it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
        continue;
      if (std::min(right - left, bottom - top) < minThickness) continue;
      // A halved page's last column or row may stand for one past the page.
      const int x = scale * left, y = scale * top;
      blocks.back().push_back({x, y, std::min(scale * (right - left), pixGetWidth(page) - x),
                               std::min(scale * (bottom - top), pixGetHeight(page) - y)});
    } while (it->Next(tesseract::RIL_TEXTLINE));
  }
  api.Clear();
  api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  blocks.erase(
      std::remove_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.empty(); }),
      blocks.end());
  return blocks;
}

}  // namespace pgorient_host
