// OrientThresholds: the acceptance limits of one AutoOrient call, chosen once
// from the low 16 bits of its thresholdMode.
#ifndef PGORIENT_DECIDE_ORIENT_THRESHOLDS_H
#define PGORIENT_DECIDE_ORIENT_THRESHOLDS_H

#include <cstdint>

namespace pgorient {

struct OrientThresholds {
  int32_t clearLimit;   // a best score up to this is judged by the runner-up margin alone
  int32_t marginLimit;  // how far the best position must stand out
  int32_t bestLimit;    // the worst best score a vote may still have
};

// Non-zero low 16 bits select the first set, zero the second; the high bits
// are not looked at.
inline OrientThresholds ChooseThresholds(int32_t thresholdMode) {
  if ((thresholdMode & 0xFFFF) != 0) return OrientThresholds{70, 50, 130};
  return OrientThresholds{28, 20, 50};
}

}  // namespace pgorient

#endif
