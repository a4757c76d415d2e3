// Eight row bytes as one 64-bit word, independent of the host's byte order:
// big-endian (the first byte on top, so pixel 0 of a 1-bit row is the top
// bit) and little-endian. Compilers turn each into one load or store.
#ifndef PGORIENT_IMAGE_PIXEL_WORDS_H
#define PGORIENT_IMAGE_PIXEL_WORDS_H

#include <cstdint>

namespace pgorient {

inline uint64_t LoadBigEndian64(const uint8_t* bytes) {
  return static_cast<uint64_t>(bytes[0]) << 56 | static_cast<uint64_t>(bytes[1]) << 48 |
         static_cast<uint64_t>(bytes[2]) << 40 | static_cast<uint64_t>(bytes[3]) << 32 |
         static_cast<uint64_t>(bytes[4]) << 24 | static_cast<uint64_t>(bytes[5]) << 16 |
         static_cast<uint64_t>(bytes[6]) << 8 | static_cast<uint64_t>(bytes[7]);
}

inline void StoreBigEndian64(uint8_t* bytes, uint64_t word) {
  bytes[0] = static_cast<uint8_t>(word >> 56);
  bytes[1] = static_cast<uint8_t>(word >> 48);
  bytes[2] = static_cast<uint8_t>(word >> 40);
  bytes[3] = static_cast<uint8_t>(word >> 32);
  bytes[4] = static_cast<uint8_t>(word >> 24);
  bytes[5] = static_cast<uint8_t>(word >> 16);
  bytes[6] = static_cast<uint8_t>(word >> 8);
  bytes[7] = static_cast<uint8_t>(word);
}

inline void StoreLittleEndian64(uint8_t* bytes, uint64_t word) {
  bytes[0] = static_cast<uint8_t>(word);
  bytes[1] = static_cast<uint8_t>(word >> 8);
  bytes[2] = static_cast<uint8_t>(word >> 16);
  bytes[3] = static_cast<uint8_t>(word >> 24);
  bytes[4] = static_cast<uint8_t>(word >> 32);
  bytes[5] = static_cast<uint8_t>(word >> 40);
  bytes[6] = static_cast<uint8_t>(word >> 48);
  bytes[7] = static_cast<uint8_t>(word >> 56);
}

}  // namespace pgorient

#endif
