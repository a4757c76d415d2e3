// Black-pixel counts of single rows and columns, stopping at a limit.
#include "sampling/line_ink.h"

namespace pgorient {

int32_t CountLineInk(const uint8_t* const* rows, int32_t alongRow, int32_t line, int32_t from,
                     int32_t to, int32_t limit) {
  int32_t count = 0;
  if (alongRow != 0) {
    for (int32_t x = from; x < to && count < limit; ++x) {
      if (IsPageBlack(rows, x, line)) ++count;
    }
  } else {
    for (int32_t y = from; y < to && count < limit; ++y) {
      if (IsPageBlack(rows, line, y)) ++count;
    }
  }
  return count;
}

}  // namespace pgorient
