// Lengths that scale with resolution: R * k / 300 pixels, truncated toward zero.
#ifndef PGORIENT_SAMPLING_RESOLUTION_LENGTH_H
#define PGORIENT_SAMPLING_RESOLUTION_LENGTH_H

#include <cstdint>

namespace pgorient {

// The product is formed in 64 bits: the same value as the 32-bit formula
// wherever that one does not overflow, and defined for every resolution.
inline int64_t ResolutionLength(int32_t res, int32_t perInchAt300) {
  return static_cast<int64_t>(res) * perInchAt300 / 300;
}

// For perInchAt300 <= 300 the length always fits 32 bits.
inline int32_t ResolutionLength32(int32_t res, int32_t perInchAt300) {
  return static_cast<int32_t>(ResolutionLength(res, perInchAt300));
}

}  // namespace pgorient

#endif
