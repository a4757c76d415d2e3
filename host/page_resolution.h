// DecidePageResolution: the resolution a page is handed to the library with,
// the one its file stores or one measured from the page's own text.
#ifndef PGORIENT_HOST_PAGE_RESOLUTION_H
#define PGORIENT_HOST_PAGE_RESOLUTION_H

#include "leptonica_handles.h"

namespace pgorient_host {

enum class ResolutionSource {
  kFile,       // the value the file stores
  kEstimated,  // measured from the page's text
  kAssumed,    // neither a usable stored value nor text to measure: 300
};

// "file", "estimated" or "assumed", as the tool's output names them.
const char* ResolutionSourceName(ResolutionSource source);

// The resolution a page without a usable stored value or text to measure is
// taken to have.
constexpr int kAssumedDpi = 300;

// The resolutions a page can have. A stored value outside them is an aspect
// ratio or junk: it counts as none.
constexpr int kLeastUsableDpi = 50;
constexpr int kMostUsableDpi = 4800;
bool IsUsableResolution(int dpi);

struct PageResolution {
  int xDpi = kAssumedDpi;
  int yDpi = kAssumedDpi;
  ResolutionSource source = ResolutionSource::kAssumed;
};

// True for the values screens, cameras and image editors write whatever the
// page's scale (72, 96, 120, 144, 192 and the like), which say nothing about
// how large the page's text was.
bool IsScreenResolution(int dpi);

// The resolution at which the body text of page (1 bit deep, black 1) would
// be 10.5 pt, from the most common thickness of its text lines, horizontal
// or vertical, in any quarter turn; 0 when the page holds too little text
// to measure. A page larger than 3 million pixels is measured on a copy
// halved until it is not, which gives the same answer in all four turns
// when the page's sides divide by the halving. Throws
// std::invalid_argument when the page is not 1 bit deep.
int EstimateTextResolution(const Pix* page);

// The resolution to give the library for page, whose file stores storedXDpi
// by storedYDpi (0 when it stores none; a value IsUsableResolution refuses
// counts as none). A stored value other than a screen value is kept without
// reading the page. A screen value is kept when the page's text agrees with
// it within a quarter, or has too little text to tell; otherwise, and when
// nothing is stored, the estimate is used, or 300 for a page without text
// to measure.
PageResolution DecidePageResolution(const Pix* page, int storedXDpi, int storedYDpi);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_RESOLUTION_H
