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

// A search window in 64-bit page coordinates: the hops of the search may
// carry it past the content box and the page, which FindLineBand clamps.
struct SearchWindow {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
};

// The window PickRandomSample looks at first: centred on the content box's
// diagonal at seed / 32767 of its way, pushed back inside the box. Meaningful
// when the box is at least a window wide and high.
SearchWindow FirstSearchWindow(int32_t seed);

}  // namespace pgorient

#endif
