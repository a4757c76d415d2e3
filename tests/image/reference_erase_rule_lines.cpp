// The rule-line eraser one pixel at a time.
#include "reference_erase_rule_lines.h"

#include <cstddef>
#include <vector>

namespace pgorient_test {

namespace {

// Finds long black runs along rows or columns of a 1-bit image, then clears in place those
// spanning over 80 percent of a line; clearing waits until the scan ends, so it cannot change
// which runs are found.
struct Point {
  int32_t pos;
  int32_t line;
};

uint8_t* Pixel(uint8_t* const* rows, bool alongRows, int32_t pos, int32_t line, uint8_t* mask) {
  const int32_t x = alongRows ? pos : line;
  const int32_t y = alongRows ? line : pos;
  *mask = static_cast<uint8_t>(0x80 >> (x & 7));
  return rows[y] + (x >> 3);
}

}  // namespace

void ReferenceEraseRuleLines(uint8_t* const* rows, int32_t width, int32_t height, int32_t xRes,
                             int32_t yRes, bool alongRows) {
  if (width <= 0 || height <= 0) return;
  const int32_t lineCount = alongRows ? height - 1 : width;
  const int32_t lineLength = alongRows ? width : height - 1;
  const int64_t threshold = static_cast<int64_t>(alongRows ? yRes : xRes) * 23 / 300;
  std::vector<Point> runs;
  // Not reset at a line's end, so a run can carry on into the next line.
  int64_t runLength = 0;
  Point start{0, 0};
  for (int32_t line = 0; line < lineCount; ++line) {
    for (int32_t pos = 0; pos < lineLength; ++pos) {
      uint8_t mask = 0;
      if ((*Pixel(rows, alongRows, pos, line, &mask) & mask) != 0) {
        if (runLength == 0) start = Point{pos, line};
        ++runLength;
        continue;
      }
      // At resolution 300 the threshold is 23, so a run needs 47 pixels; the test against 0 keeps
      // out empty runs when the resolution is negative.
      if (runLength > 0 && runLength > 2 * threshold) {
        runs.push_back(start);
        runs.push_back(Point{pos, line});
      }
      runLength = 0;
    }
  }
  const int64_t eraseLength = static_cast<int64_t>(lineLength) * 80 / 100;
  for (std::size_t k = 0; k + 1 < runs.size(); k += 2) {
    // Only positions are compared: a run from 90 to 10 on the next line gives -80 and stays.
    if (static_cast<int64_t>(runs[k + 1].pos) - runs[k].pos <= eraseLength) continue;
    for (int32_t pos = runs[k].pos; pos < runs[k + 1].pos; ++pos) {
      uint8_t mask = 0;
      uint8_t* const pixel = Pixel(rows, alongRows, pos, runs[k].line, &mask);
      *pixel = static_cast<uint8_t>(*pixel & ~mask);
    }
  }
}

}  // namespace pgorient_test
