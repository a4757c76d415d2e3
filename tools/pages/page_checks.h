// The tool's checks of a page before and after decoding: its size from the
// header against the pixel limit and against what the file can hold.
#ifndef PGORIENT_TOOLS_PAGE_CHECKS_H
#define PGORIENT_TOOLS_PAGE_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace pgorient_tools {

// An A3 page at 1200 dpi has 278 million pixels.
constexpr uint64_t kDefaultMaxPixels = 300000000;

struct ReadLimits {
  uint64_t maxPixels = kDefaultMaxPixels;  // per page
};

// What a page's header declares, as Leptonica's header readers give it.
struct PageHeader {
  int format = 0;                // Leptonica's IFF_ code of the file
  uint32_t tiffCompression = 0;  // a TIFF page's Compression tag
  int width = 0;
  int height = 0;
  int bitsPerSample = 0;
  int samplesPerPixel = 0;
  bool asciiPnm = false;  // PBM/PGM/PPM with numbers in text (P1 to P3)
};

// Counts of pixels, samples or values, held at UINT64_MAX rather than wrapped.
inline uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}
inline uint64_t SaturatingSum(uint64_t a, uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Empty when the page may be decoded, else the sentence that says why not;
// subject names the page ("scan.png", "Page 3 of book.tif").
std::string CheckPageHeader(const PageHeader& header, size_t fileBytes, const ReadLimits& limits,
                            const std::string& subject);

// Empty when width x height is within the limit, else the sentence that says so.
std::string CheckPixelCount(int64_t width, int64_t height, const ReadLimits& limits,
                            const std::string& subject);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PAGE_CHECKS_H
