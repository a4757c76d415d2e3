// Ink by local contrast: a pixel is ink where it is darker than its
// neighbourhood by a share that shrinks as the neighbourhood varies more.
#ifndef PGORIENT_TOOLS_LOCAL_CONTRAST_H
#define PGORIENT_TOOLS_LOCAL_CONTRAST_H

#include "leptonica_handles.h"

namespace pgorient_tools {

// The ink of gray (8 bits, no colormap) in 1 bit, black set: a pixel darker
// than m * (1 - share * (1 - s / 128)), where m and s are the mean and the
// standard deviation of the square of 2 * half + 1 pixels a side around it,
// the page mirrored at its edges. Null when out of memory, when gray is
// not 8 bits deep or when half is below 1 or above 65536.
pgorient_host::PixPtr LocalContrastInk(Pix* gray, int half, double share);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_LOCAL_CONTRAST_H
