// The linear congruential generator behind OrtSrand and OrtRand.
#include "util/random.h"

namespace pgorient {

namespace {
uint32_t randomState = 1;
}

void OrtSrand(uint32_t seed) { randomState = seed; }

int32_t OrtRand() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int32_t>((randomState >> 16) & 0x7FFFu);
}

}  // namespace pgorient
