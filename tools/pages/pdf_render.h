// Drawing a PDF page as a viewer shows it (its /Rotate applied, within its
// crop box) with poppler, in 8-bit gray: the pages that are not one image
// the tool decodes itself. No image is drawn larger than the pixel limit.
#ifndef PGORIENT_TOOLS_PDF_RENDER_H
#define PGORIENT_TOOLS_PDF_RENDER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "leptonica_handles.h"
#include "page_checks.h"

class PDFDoc;
class Page;

namespace pgorient_tools {

// The pixels that a length of points makes at dpi as poppler renders it,
// rounded up and kept finite (NaN too).
int64_t PixelsAt(double points, int dpi);

class PdfRenderer {
 public:
  // Over the file's bytes, which must outlive the renderer; name is what
  // the messages call the file. Throws InputError when poppler cannot open
  // them.
  PdfRenderer(const std::vector<uint8_t>& bytes, const std::string& name);
  ~PdfRenderer();
  PdfRenderer(const PdfRenderer&) = delete;
  PdfRenderer& operator=(const PdfRenderer&) = delete;

  // The size of page index (from 0) at dpi, rounded up, before its /Rotate:
  // what rendering it would take, found without rendering. Throws InputError.
  struct Size {
    int64_t width = 0;
    int64_t height = 0;
  };
  Size SizeAt(int index, int dpi) const;

  // Page index at dpi; the Pix carries that resolution. Throws InputError,
  // also for a page that draws an image over the limit at its size there.
  pgorient_host::PixPtr Render(int index, int dpi, const ReadLimits& limits) const;

 private:
  Page* OpenPage(int index) const;  // throws InputError

  std::string name_;
  std::unique_ptr<PDFDoc> document_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PDF_RENDER_H
