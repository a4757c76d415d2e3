// The printed area of the page: FindContentBox and its margin trimmer.
#ifndef PGORIENT_SAMPLING_CONTENT_BOX_H
#define PGORIENT_SAMPLING_CONTENT_BOX_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient {

void FindContentBox();
void TrimMargins(const uint8_t* const* rows, OrtRect* rect, int32_t minInk);

}  // namespace pgorient

#endif
