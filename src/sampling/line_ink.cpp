// Black-pixel counts of single rows and columns, stopping at a limit. Rows
// are counted eight bytes at a time; a count may run past the limit inside a
// word, which the result hides.
#include "sampling/line_ink.h"

#include <cstring>

namespace pgorient {

namespace {

int32_t CountBits(uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555u);
  v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int32_t>((v * 0x0101010101010101u) >> 56);
}

int32_t CountRowInk(const uint8_t* row, int32_t from, int32_t to, int32_t limit) {
  const int32_t firstByte = from >> 3;
  const int32_t lastByte = (to - 1) >> 3;
  // The pixels of the partial first and last bytes that belong to the line.
  const uint8_t headMask = static_cast<uint8_t>(0xFFu >> (from & 7));
  const uint8_t tailMask = static_cast<uint8_t>(0xFFu << (7 - ((to - 1) & 7)));
  if (firstByte == lastByte) return CountBits(row[firstByte] & headMask & tailMask);

  int32_t count = CountBits(row[firstByte] & headMask);
  int32_t i = firstByte + 1;
  for (; i + 8 <= lastByte && count < limit; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, row + i, sizeof word);
    if (word != 0) count += CountBits(word);
  }
  for (; i < lastByte && count < limit; ++i) count += CountBits(row[i]);
  if (count < limit) count += CountBits(row[lastByte] & tailMask);
  return count;
}

}  // namespace

int32_t CountLineInk(const uint8_t* const* rows, int32_t alongRow, int32_t line, int32_t from,
                     int32_t to, int32_t limit) {
  if (from >= to || limit <= 0) return 0;
  if (alongRow != 0) {
    const int32_t count = CountRowInk(rows[line], from, to, limit);
    return count < limit ? count : limit;
  }
  const int32_t byte = line >> 3;
  const uint8_t mask = BitMask[line & 7];
  int32_t count = 0;
  for (int32_t y = from; y < to && count < limit; ++y) {
    if ((rows[y][byte] & mask) != 0) ++count;
  }
  return count;
}

}  // namespace pgorient
