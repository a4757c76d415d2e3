// The random sample search over the content box.
#ifndef PGORIENT_SAMPLING_RANDOM_SAMPLE_H
#define PGORIENT_SAMPLING_RANDOM_SAMPLE_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient {

// 0: horzRect, 1: vertRect holds a band that passed IsTextBlock; 2: none.
int32_t FindLineBand(OrtRect window);
// 0: a sample is ready in ortState; 1: nothing found.
int32_t PickRandomSample(int32_t seed);

}  // namespace pgorient

#endif
