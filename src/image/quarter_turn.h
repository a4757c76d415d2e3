// TurnQuarterClockwise: turns a bitmap one quarter turn clockwise in place.
#ifndef PGORIENT_IMAGE_QUARTER_TURN_H
#define PGORIENT_IMAGE_QUARTER_TURN_H

#include <cstdint>

#include "image/dib.h"

namespace pgorient {

// 0 when turned, PGORIENT_STATUS_NO_MEMORY (image untouched) when memory runs out.
int32_t TurnQuarterClockwise(COrtImage* image);

}  // namespace pgorient

#endif
