// Pixel-by-pixel line counts and margin trimming for the differential tests.
#include "reference_line_ink.h"

#include <initializer_list>

namespace pgorient_test {

namespace {

// Counts black pixels along rows and columns one at a time, both for a single line and for
// trimming a rectangle's margins. Every pixel goes through one bit test in which the high bit is
// the leftmost pixel: x 10 is byte 1, mask 0x20. The trimmer runs one closing loop twice, on rows
// for top and bottom and then on columns for left and right, both times over bounds taken from the
// untrimmed rectangle. Coordinates are not checked against the page, so callers must keep them
// inside it.
bool Black(const uint8_t* const* rows, int32_t x, int32_t y) {
  return (rows[y][x >> 3] & (0x80u >> (x & 7))) != 0;
}

struct Side {
  int32_t cursor;
  bool active;
  int32_t count;
};

// alongRow 1: the cursors are rows counted over columns from..to-1; 0:
// columns counted over rows from..to-1.
void ClosePair(const uint8_t* const* rows, int32_t alongRow, Side* first, Side* last, int32_t from,
               int32_t to, int32_t minInk) {
  // Both sides may step in the same pass, so the cursors can cross: 10 and 11 become 11 and 10,
  // which ends the loop.
  while ((first->active || last->active) && first->cursor < last->cursor) {
    for (int32_t i = from; i < to; ++i) {
      const bool firstWants = first->active && first->count < minInk;
      const bool lastWants = last->active && last->count < minInk;
      if (!firstWants && !lastWants) break;
      const int32_t x0 = alongRow != 0 ? i : first->cursor;
      const int32_t y0 = alongRow != 0 ? first->cursor : i;
      const int32_t x1 = alongRow != 0 ? i : last->cursor;
      const int32_t y1 = alongRow != 0 ? last->cursor : i;
      if (firstWants && Black(rows, x0, y0)) ++first->count;
      if (lastWants && Black(rows, x1, y1)) ++last->count;
    }
    for (Side* s : {first, last}) {
      if (!s->active) continue;
      if (s->count < minInk) {
        s->cursor += s == first ? 1 : -1;
        // Each line has to reach minInk by itself, so no ink is carried over to the next one.
        s->count = 0;
      } else {
        s->active = false;
      }
    }
  }
}

}  // namespace

int32_t ReferenceCountLineInk(const uint8_t* const* rows, int32_t alongRow, int32_t line,
                              int32_t from, int32_t to, int32_t limit) {
  int32_t count = 0;
  for (int32_t i = from; i < to && count < limit; ++i) {
    if (alongRow != 0 ? Black(rows, i, line) : Black(rows, line, i)) ++count;
  }
  return count;
}

void ReferenceTrimMargins(const uint8_t* const* rows, OrtRect* rect, int32_t minInk) {
  const OrtRect e = *rect;
  Side top{e.top + 32, true, 0};
  Side bottom{e.bottom - 33, true, 0};
  ClosePair(rows, 1, &top, &bottom, e.left + 32, e.right - 32, minInk);
  Side left{e.left + 32, true, 0};
  Side right{e.right - 32, true, 0};
  ClosePair(rows, 0, &left, &right, e.top + 32, e.bottom - 32, minInk);
  *rect = OrtRect{left.cursor, top.cursor, right.cursor, bottom.cursor};
}

}  // namespace pgorient_test
