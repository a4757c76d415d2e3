// MeanInkRun: how thick a page's strokes are, from its rows.
#ifndef PGORIENT_HOST_STROKE_WIDTH_H
#define PGORIENT_HOST_STROKE_WIDTH_H

#include "leptonica_handles.h"

namespace pgorient_host {

// The mean length in pixels of the horizontal runs of ink on every fourth
// row of page (1 bit deep, black 1): about the width of its strokes, as
// most runs cross one. 0 for a page without ink on those rows.
double MeanInkRun(const Pix* page);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_STROKE_WIDTH_H
