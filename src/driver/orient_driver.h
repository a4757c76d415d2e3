// RunOrientDriver: the body of AutoOrient between entry and exit: set-up,
// sampling attempts, the fallback pass and the final decision.
#ifndef PGORIENT_DRIVER_ORIENT_DRIVER_H
#define PGORIENT_DRIVER_ORIENT_DRIVER_H

#include <cstdint>

namespace pgorient {

struct OrientOutcome {
  int32_t status;  // what AutoOrient returns
  bool earlyEnd;   // true: the caller's orientation becomes 0; false: it takes
                   // the result of ortState
};

// Works on ortState.param, which the entry has filled.
OrientOutcome RunOrientDriver(int32_t thresholdMode);

}  // namespace pgorient

#endif
