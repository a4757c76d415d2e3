// Reading the pages of a PDF as they are displayed, one at a time: a page
// that is one scanned image is that image, at its own resolution and turned
// as placed and by the page's /Rotate; any other page is rendered.
#ifndef PGORIENT_TOOLS_PDF_PAGES_H
#define PGORIENT_TOOLS_PDF_PAGES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "page_source.h"

namespace pgorient_tools {

// A page is rendered at its largest image's resolution, else at this.
constexpr int kPdfRenderDpi = 300;

// True when the bytes start with %PDF-.
bool IsPdf(const uint8_t* bytes, size_t size);

// True when the file at path starts with %PDF-.
bool IsPdfFile(const std::string& path);

// The pages of the PDF in bytes; name is what the messages call the file.
// A page over the limit is refused before anything is decoded or rendered:
// any image it draws by the size its dictionary declares, a page to render
// by its size at the resolution it would be rendered at. Throws InputError
// with one sentence when qpdf cannot open the file or it has no pages.
std::unique_ptr<PageFile> OpenPdfPages(std::vector<uint8_t> bytes, const std::string& name,
                                       const ReadLimits& limits);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PDF_PAGES_H
