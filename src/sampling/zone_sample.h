// Sample selection from the caller's zones, by area and line number.
#ifndef PGORIENT_SAMPLING_ZONE_SAMPLE_H
#define PGORIENT_SAMPLING_ZONE_SAMPLE_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient {

// samples: the horzRect/vertRect pair. 0 ready, 1 too thin, 2 no usable zone,
// 4 no memory.
int32_t PickZoneSample(OrtRect* samples, const OrtZone* zones, int32_t zoneCount, int32_t attempt);
// 0 band set, 1 band too thin.
int32_t SelectZoneLine(OrtRect* samples, int32_t horizontal, int32_t lineNo);

}  // namespace pgorient

#endif
