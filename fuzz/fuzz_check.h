// FUZZ_CHECK: a property of the fuzzed call; a failure names itself and aborts,
// so that libFuzzer keeps the input and a replay run fails. RecordBytes: a
// caller's record byte for byte, padding included.
#ifndef PGORIENT_FUZZ_FUZZ_CHECK_H
#define PGORIENT_FUZZ_FUZZ_CHECK_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pgorient/pgorient.h"

#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

namespace pgorient_fuzz {

using RecordBytes = std::array<uint8_t, sizeof(OrientParam)>;

inline RecordBytes BytesOf(const OrientParam& param) {
  RecordBytes bytes;
  std::memcpy(bytes.data(), &param, sizeof param);
  return bytes;
}

// What the record's bytes must be after a call that wrote orientation.
inline RecordBytes WithOrientation(RecordBytes bytes, int32_t orientation) {
  std::memcpy(bytes.data() + offsetof(OrientParam, orientation), &orientation, sizeof orientation);
  return bytes;
}

}  // namespace pgorient_fuzz

#endif
