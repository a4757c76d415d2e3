// Pixel limits and the least number of bytes each format needs per pixel.
#include "page_checks.h"

#include <leptonica/allheaders.h>

#include <algorithm>

namespace pgorient_tools {
namespace {

// How many times smaller than the raw pixel bytes the file can be at best,
// or 0 where the format sets no bound (G3 and G4 code a blank line in a bit
// or two; JPEG with arithmetic coding and lossless WebP have no useful one).
uint64_t BestRatio(const PageHeader& header) {
  constexpr uint64_t kDeflate = 1032;  // deflate's largest ratio
  if (L_FORMAT_IS_TIFF(header.format)) {
    switch (header.tiffCompression) {
      case 1:  // none
        return 1;
      case 5:  // LZW: a 12-bit code stands for at most 4096 bytes
        return 4096;
      case 8:
      case 32946:
        return kDeflate;
      case 32773:  // PackBits: 2 bytes for a run of 128
        return 64;
      default:
        return 0;
    }
  }
  if (header.format == IFF_PNG) return kDeflate;
  if (header.format == IFF_PNM) return 1;
  return 0;
}

// The pixel bytes without compression, saturated at UINT64_MAX.
uint64_t RawBytes(const PageHeader& header) {
  const uint64_t bitsPerPixel =
      std::min<uint64_t>(static_cast<uint64_t>(header.bitsPerSample), 64) *
      std::min<uint64_t>(static_cast<uint64_t>(header.samplesPerPixel), 16);
  const uint64_t rowBytes = (static_cast<uint64_t>(header.width) * bitsPerPixel + 7) / 8;
  const uint64_t rows = static_cast<uint64_t>(header.height);
  return SaturatingProduct(rowBytes, rows);
}

}  // namespace

std::string CheckPageHeader(const PageHeader& header, size_t fileBytes, const ReadLimits& limits,
                            const std::string& subject) {
  if (header.width <= 0 || header.height <= 0 || header.bitsPerSample <= 0 ||
      header.samplesPerPixel <= 0)
    return subject + " cannot be decoded: its header is damaged.";
  std::string refused = CheckPixelCount(header.width, header.height, limits, subject);
  if (!refused.empty()) return refused;
  const uint64_t pixels =
      static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height);
  uint64_t least = 0;
  if (header.asciiPnm) {  // numbers in text take at least a character each
    const uint64_t samples = std::min<uint64_t>(static_cast<uint64_t>(header.samplesPerPixel), 16);
    least = SaturatingProduct(pixels, samples);
  } else if (BestRatio(header) > 0) {
    least = RawBytes(header) / BestRatio(header);
  }
  if (least > fileBytes)
    return subject + " declares " + std::to_string(header.width) + " x " +
           std::to_string(header.height) + " pixels, more than its " + std::to_string(fileBytes) +
           " bytes can hold: the file is cut short or damaged.";
  return {};
}

std::string CheckPixelCount(int64_t width, int64_t height, const ReadLimits& limits,
                            const std::string& subject) {
  const uint64_t across = static_cast<uint64_t>(width), down = static_cast<uint64_t>(height);
  if (down == 0 || across <= limits.maxPixels / down) return {};
  return subject + " is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels, more than the " + std::to_string(limits.maxPixels) +
         " pgorient reads (--max-pixels raises the limit).";
}

}  // namespace pgorient_tools
