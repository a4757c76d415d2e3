// Drawing a PDF page as a viewer shows it (its /Rotate applied, within its
// crop box) with poppler, in 8-bit gray: the pages that are not one image
// the tool decodes itself.
#ifndef PGORIENT_TOOLS_PDF_RENDER_H
#define PGORIENT_TOOLS_PDF_RENDER_H

#include <memory>
#include <string>

#include "leptonica_handles.h"

namespace poppler {
class document;
}

namespace pgorient_tools {

class PdfRenderer {
 public:
  // Throws InputError when poppler cannot open path.
  explicit PdfRenderer(const std::string& path);
  ~PdfRenderer();
  PdfRenderer(const PdfRenderer&) = delete;
  PdfRenderer& operator=(const PdfRenderer&) = delete;

  // Page index (from 0) at dpi, lowered as far as needed to keep the page
  // within kMaxPdfPixels; the Pix carries the resolution used.
  // Throws InputError.
  pgorient_host::PixPtr Render(int index, int dpi);

 private:
  std::string path_;
  std::unique_ptr<poppler::document> document_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PDF_RENDER_H
