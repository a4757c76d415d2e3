// Each page goes one of two ways: its one image decoded and turned as it is
// displayed, or the whole page rendered.
#include "pdf_pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "page_source.h"
#include "pdf_image.h"
#include "pdf_placement.h"
#include "pdf_render.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

// The page as displayed, from its one image; null when the page is more
// than one image or the image is placed askew or cannot be decoded.
PixPtr FromImage(QPDFPageObjectHelper& page, const PageDrawing& drawing) {
  if (drawing.otherMarks || drawing.images.size() != 1) return nullptr;
  const PlacedImage& placed = drawing.images[0];
  const std::optional<DisplayTurn> turn = TurnOnDisplay(placed.placement, DisplayedRotate(page));
  if (!turn) return nullptr;
  PixPtr pix = DecodePdfImage(placed.image);
  if (!pix) return nullptr;
  const PlacedResolution own =
      ResolutionOf(placed.placement, static_cast<int>(pixGetWidth(pix.get())),
                   static_cast<int>(pixGetHeight(pix.get())));
  if (turn->mirrored) pix.reset(pixFlipLR(nullptr, pix.get()));
  if (pix && turn->quarterTurns != 0) pix.reset(pixRotateOrth(pix.get(), turn->quarterTurns));
  if (!pix) return nullptr;
  const bool across = turn->quarterTurns % 2 == 1;  // the image's columns run across the page
  pixSetResolution(pix.get(), static_cast<l_int32>(std::lround(across ? own.y : own.x)),
                   static_cast<l_int32>(std::lround(across ? own.x : own.y)));
  return pix;
}

// The finest resolution of the images the page draws, within what a scan
// has; kPdfRenderDpi for a page without images.
int RenderDpi(const PageDrawing& drawing) {
  double finest = 0;
  for (const PlacedImage& placed : drawing.images) {
    QPDFObjectHandle image = placed.image;
    QPDFObjectHandle dictionary = image.getDict();
    int width = 0, height = 0;
    dictionary.getKey("/Width").getValueAsInt(width);
    dictionary.getKey("/Height").getValueAsInt(height);
    const PlacedResolution own = ResolutionOf(placed.placement, width, height);
    finest = std::max({finest, own.x, own.y});
  }
  if (finest == 0) return kPdfRenderDpi;
  return static_cast<int>(std::lround(std::clamp(finest, 100.0, 1200.0)));
}

}  // namespace

bool IsPdfFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char head[5] = {};
  return file.read(head, sizeof head) && std::memcmp(head, "%PDF-", sizeof head) == 0;
}

std::vector<PixPtr> ReadPdfPages(const std::string& path) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);  // qpdf repairs what it can; the tool speaks for itself
  std::vector<QPDFPageObjectHelper> pages;
  try {
    pdf.processFile(path.c_str());
    pages = QPDFPageDocumentHelper(pdf).getAllPages();
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password)
      throw InputError(path + " is protected by a password, which pgorient does not take.");
    throw InputError("Cannot read the PDF file " + path + " (" + error.getMessageDetail() + ").");
  }
  if (pages.empty()) throw InputError(path + " has no pages.");

  std::vector<PixPtr> shown;
  std::unique_ptr<PdfRenderer> renderer;  // opened for the first page that needs it
  for (size_t i = 0; i < pages.size(); ++i) {
    const PageDrawing drawing = ScanPageDrawing(pages[i]);
    PixPtr pix;
    try {
      pix = FromImage(pages[i], drawing);
    } catch (const std::exception&) {
      // damaged objects: poppler may still show the page
    }
    if (!pix) {
      if (!renderer) renderer = std::make_unique<PdfRenderer>(path);
      pix = renderer->Render(static_cast<int>(i), RenderDpi(drawing));
    }
    shown.push_back(std::move(pix));
  }
  return shown;
}

}  // namespace pgorient_tools
