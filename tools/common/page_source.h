// Reading the pages of an image file through Leptonica (every page of a
// multi-page TIFF; a PDF's pages through pdf_pages.h) and making the 1-bit
// page the library reads.
#ifndef PGORIENT_TOOLS_PAGE_SOURCE_H
#define PGORIENT_TOOLS_PAGE_SOURCE_H

#include <stdexcept>
#include <string>
#include <vector>

#include "leptonica_handles.h"

namespace pgorient_tools {

// A file that cannot be read or is not an image the tool reads.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourcePage {
  pgorient_host::PixPtr pixels;  // as stored in the file, colormap removed
  int xDpi = 0;                  // the file's resolution, 0 when it has none
  int yDpi = 0;
  int format = 0;  // Leptonica's IFF_ code of the file (IFF_LPDF for a PDF)
};

// Every page of path. Throws InputError with one sentence.
std::vector<SourcePage> ReadPages(const std::string& path);

// The page in 1 bit: black pixels set. Gray and colour pages go through
// Leptonica's adaptive thresholding (background normalisation first).
pgorient_host::PixPtr BinarizePage(Pix* pixels);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PAGE_SOURCE_H
