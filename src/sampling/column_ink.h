// ColumnInk: black-pixel counts of page columns taken up to 64 neighbouring
// columns at a time, for scans that walk the columns in one direction.
#ifndef PGORIENT_SAMPLING_COLUMN_INK_H
#define PGORIENT_SAMPLING_COLUMN_INK_H

#include <cstdint>

namespace pgorient {

// A walk over the columns firstColumn..lastColumn, each counted over rows
// fromRow..toRow-1 up to limit. A column's byte is read once per row for all
// the columns of its block: the bytes from the asked column's byte on in the
// walk's direction, at most eight and none outside the walk's columns.
struct ColumnInk {
  const uint8_t* const* rows;
  int32_t fromRow;
  int32_t toRow;
  int32_t firstByte;
  int32_t lastByte;
  int32_t limit;
  int32_t direction;   // 1: the walk goes right, -1: left
  int32_t blockByte;   // the block's leftmost byte
  int32_t blockBytes;  // 0 before the first block
  int32_t nextRow;     // rows above it are in counts
  int32_t counts[64];  // per column of the block, from its left
};

void StartColumnInk(ColumnInk* ink, const uint8_t* const* rows, int32_t fromRow, int32_t toRow,
                    int32_t firstColumn, int32_t lastColumn, int32_t limit, int32_t direction);
// The black pixels of column x (within the walk's columns), at most limit:
// what a pixel-by-pixel count stopping at limit gives.
int32_t CountColumnInk(ColumnInk* ink, int32_t x);

}  // namespace pgorient

#endif
