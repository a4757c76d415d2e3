// Eight row bytes as one 64-bit word, independent of the host's byte order:
// big-endian (the first byte on top, so pixel 0 of a 1-bit row is the top
// bit) and little-endian (the first byte at the bottom); and the four-byte
// move that carries a 24-bit pixel.
#ifndef PGORIENT_IMAGE_PIXEL_WORDS_H
#define PGORIENT_IMAGE_PIXEL_WORDS_H

#include <cstdint>
#include <cstring>

namespace pgorient {

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__

inline uint64_t LoadLittleEndian64(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline void StoreLittleEndian64(uint8_t* bytes, uint64_t word) {
  std::memcpy(bytes, &word, sizeof word);
}

inline uint64_t LoadBigEndian64(const uint8_t* bytes) {
  return __builtin_bswap64(LoadLittleEndian64(bytes));
}

inline void StoreBigEndian64(uint8_t* bytes, uint64_t word) {
  StoreLittleEndian64(bytes, __builtin_bswap64(word));
}

#else

inline uint64_t LoadLittleEndian64(const uint8_t* bytes) {
  uint64_t word = 0;
  for (int b = 7; b >= 0; --b) word = word << 8 | bytes[b];
  return word;
}

inline void StoreLittleEndian64(uint8_t* bytes, uint64_t word) {
  for (int b = 0; b < 8; ++b) bytes[b] = static_cast<uint8_t>(word >> (8 * b));
}

inline uint64_t LoadBigEndian64(const uint8_t* bytes) {
  uint64_t word = 0;
  for (int b = 0; b < 8; ++b) word = word << 8 | bytes[b];
  return word;
}

inline void StoreBigEndian64(uint8_t* bytes, uint64_t word) {
  for (int b = 0; b < 8; ++b) bytes[b] = static_cast<uint8_t>(word >> (56 - 8 * b));
}

#endif

// A 24-bit pixel moved as four bytes: the fourth is read from the source
// pixel's row and written over the first byte of the next destination pixel,
// so callers use it only where both belong to their rows and that pixel is
// written afterwards.
inline void CopyPixelAndOneByte(const uint8_t* src, uint8_t* dst) {
  uint32_t bytes;
  std::memcpy(&bytes, src, sizeof bytes);
  std::memcpy(dst, &bytes, sizeof bytes);
}

}  // namespace pgorient

#endif
