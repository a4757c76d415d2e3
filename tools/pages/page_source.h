// Reading the pages of an image file through Leptonica (a PDF's through
// pdf_pages.h), one page at a time and within the tool's limits, and making
// the 1-bit page the library reads.
#ifndef PGORIENT_TOOLS_PAGE_SOURCE_H
#define PGORIENT_TOOLS_PAGE_SOURCE_H

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "leptonica_handles.h"
#include "page_checks.h"

namespace pgorient_tools {

// A file that cannot be read or is not an image the tool reads.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourcePage {
  pgorient_host::PixPtr pixels;  // as stored: depth, colormap and alpha kept; null on error
  std::string error;             // why the page cannot be read, one sentence; empty if read
  int xDpi = 0;                  // the resolution the file stores, 0 when none; whether
  int yDpi = 0;                  // it is usable is DecidePageResolution's to say
  int format = 0;                // Leptonica's IFF_ code of the file (IFF_LPDF for a PDF)
};

// The pages of one file; each is decoded when asked for and not kept.
class PageFile {
 public:
  virtual ~PageFile() = default;
  // Pages 0 to PageCount() - 1. When the file's chain of pages breaks, the
  // last of them stands for the missing rest and carries only its error.
  virtual size_t PageCount() const = 0;
  virtual SourcePage Page(size_t index) const = 0;
};

// The pages of path, read by its content (PNG, TIFF, PBM/PGM/PPM, JPEG,
// WebP, PDF) whatever its name. Throws InputError with one sentence when the file
// cannot be read or holds no image the tool reads.
std::unique_ptr<PageFile> OpenPages(const std::string& path, const ReadLimits& limits);

// The same over a file's bytes; name is what the messages call the file.
std::unique_ptr<PageFile> OpenPageBytes(std::vector<uint8_t> bytes, const std::string& name,
                                        const ReadLimits& limits);

// A page that cannot be read: its one sentence and the file's format.
SourcePage FailedPage(std::string error, int format);

// A page as a decoder gave it (null when it failed), checked once more
// against the limit, with the resolution it stores. subject names the page
// in the error.
SourcePage PageFromPix(pgorient_host::PixPtr pix, int format, const std::string& subject,
                       const ReadLimits& limits);

// The page in 1 bit: black pixels set. A page with alpha is laid over
// white first; a page mostly dark is inverted (light print on a dark
// ground); on gray and colour pages ink is what is darker than a level on
// the page with its background normalised and darker than its
// neighbourhood (LocalContrastInk). lightOnDark, when given, says whether
// it was inverted.
pgorient_host::PixPtr BinarizePage(Pix* pixels, bool* lightOnDark = nullptr);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PAGE_SOURCE_H
