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

struct TiffDirectory {
  uint64_t offset = 0;
  uint32_t compression = 1;  // its Compression tag; 1 (none) where it is missing
};

struct TiffPageChain {
  std::vector<TiffDirectory> directories;  // those found whole before the chain ended
  TiffChainEnd end = TiffChainEnd::kNotTiff;
  bool bigTiff = false;
  size_t pages() const { return directories.size(); }
};

// Walks the directories from the header on; reads nothing outside the bytes.
TiffPageChain WalkTiffPageChain(const uint8_t* bytes, size_t size);

// Makes page the first page of bytes, the file chain was found in, by
// pointing its header there: a reader of page 0 then reads it at once,
// where reading page n would walk n directories.
void PointHeaderAtPage(uint8_t* bytes, const TiffPageChain& chain, size_t page);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_TIFF_PAGE_CHAIN_H
