// Pixel reads and black-pixel counts of single rows and columns of the 1-bit
// page for the sampling scanners.
#ifndef PGORIENT_SAMPLING_LINE_INK_H
#define PGORIENT_SAMPLING_LINE_INK_H

#include <cstdint>

#include "util/bit_mask.h"

namespace pgorient {

// Pixel (x, y) of a 1-bit row table, MSB first; true when black.
inline bool IsPageBlack(const uint8_t* const* rows, int32_t x, int32_t y) {
  return (rows[y][x >> 3] & BitMask[x & 7]) != 0;
}

// Black pixels of one line, counted until limit is reached: row `line` over
// columns from..to-1 (alongRow 1) or column `line` over rows from..to-1
// (alongRow 0). Every pixel read must lie on the page; only the bytes that
// hold pixels of the line are read.
int32_t CountLineInk(const uint8_t* const* rows, int32_t alongRow, int32_t line, int32_t from,
                     int32_t to, int32_t limit);

}  // namespace pgorient

#endif
