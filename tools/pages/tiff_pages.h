// The pages of a TIFF file, every one checked from its own directory, and
// a chain of pages that breaks reported in place of the pages it lost.
#ifndef PGORIENT_TOOLS_TIFF_PAGES_H
#define PGORIENT_TOOLS_TIFF_PAGES_H

#include "page_source.h"

namespace pgorient_tools {

std::unique_ptr<PageFile> OpenTiffPages(std::vector<uint8_t> bytes, const std::string& name,
                                        const ReadLimits& limits);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_TIFF_PAGES_H
