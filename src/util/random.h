// The library's own pseudo-random generator: the classic linear congruential
// srand/rand pair with values 0 to 32767, identical on every platform and
// independent of the host's use of the C library's rand().
#ifndef PGORIENT_UTIL_RANDOM_H
#define PGORIENT_UTIL_RANDOM_H

#include <cstdint>

namespace pgorient {

void OrtSrand(uint32_t seed);
int32_t OrtRand();  // 0 to 32767

}  // namespace pgorient

#endif
