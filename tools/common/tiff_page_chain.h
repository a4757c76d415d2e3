// Following the chain of page directories in a TIFF file's bytes, so that a
// file cut short or damaged between its pages is told from one that ends.
#ifndef PGORIENT_TOOLS_TIFF_PAGE_CHAIN_H
#define PGORIENT_TOOLS_TIFF_PAGE_CHAIN_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pgorient_tools {

enum class TiffChainEnd {
  kComplete,  // the last directory points nowhere
  kCutShort,  // a directory lies beyond the end of the bytes, or only partly within
  kLoop,      // a directory points back to one already passed
  kNotTiff,   // no TIFF header (classic or BigTIFF, either byte order)
};

struct TiffPageChain {
  // The Compression tag of each directory found whole before the chain
  // ended (1, none, where the tag is missing).
  std::vector<uint32_t> compression;
  TiffChainEnd end = TiffChainEnd::kNotTiff;
  size_t pages() const { return compression.size(); }
};

// Walks the directories from the header on; reads nothing outside the bytes.
TiffPageChain WalkTiffPageChain(const uint8_t* bytes, size_t size);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_TIFF_PAGE_CHAIN_H
