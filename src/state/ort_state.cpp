// Storage of the single analysis state block.
#include "state/ort_state.h"

#include <cstddef>

namespace pgorient {

OrtState ortState;

static_assert(offsetof(OrtState, vertRect) == offsetof(OrtState, horzRect) + sizeof(OrtRect),
              "vertRect follows horzRect: the two form the samples pair");

}  // namespace pgorient
