// Runs counted a word at a time: the ink's pixels and the pixels that
// start a run (ink with no ink to their left).
#include "stroke_width.h"

#include <bitset>
#include <cstdint>

namespace pgorient_host {

double MeanInkRun(const Pix* page) {
  Pix* pix = const_cast<Pix*>(page);  // Leptonica takes no const pages
  const l_int32 width = pixGetWidth(pix), height = pixGetHeight(pix), wpl = pixGetWpl(pix);
  const l_uint32* data = pixGetData(pix);
  const l_int32 fullWords = width / 32;
  const l_uint32 lastMask = width % 32 ? ~0u << (32 - width % 32) : 0u;
  uint64_t ink = 0, runs = 0;
  for (l_int32 y = 0; y < height; y += 4) {
    const l_uint32* row = data + static_cast<size_t>(y) * static_cast<size_t>(wpl);
    l_uint32 left = 0;  // the pixel before the word, in its top bit
    for (l_int32 w = 0; w < wpl; ++w) {
      const l_uint32 word = w < fullWords ? row[w] : row[w] & lastMask;  // no padding bits
      ink += std::bitset<32>(word).count();
      runs += std::bitset<32>(word & ~((word >> 1) | left)).count();
      left = (word & 1u) << 31;
    }
  }
  return runs == 0 ? 0.0 : static_cast<double>(ink) / static_cast<double>(runs);
}

}  // namespace pgorient_host
