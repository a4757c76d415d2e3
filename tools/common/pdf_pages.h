// Reading the pages of a PDF as they are displayed: a page that is one
// scanned image is that image, at its own resolution and turned as placed
// and by the page's /Rotate; any other page is rendered.
#ifndef PGORIENT_TOOLS_PDF_PAGES_H
#define PGORIENT_TOOLS_PDF_PAGES_H

#include <string>
#include <vector>

#include "leptonica_handles.h"

namespace pgorient_tools {

// A page is rendered at its largest image's resolution, else at this.
constexpr int kPdfRenderDpi = 300;

// The most pixels a decoded image or a rendered page may have.
constexpr long long kMaxPdfPixels = 1LL << 28;

// True when the file starts with %PDF-.
bool IsPdfFile(const std::string& path);

// Every page of the PDF at path in order, as displayed, each with its
// resolution. Throws InputError (page_source.h) with one sentence when qpdf
// cannot open the file or a page cannot be rendered.
std::vector<pgorient_host::PixPtr> ReadPdfPages(const std::string& path);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PDF_PAGES_H
