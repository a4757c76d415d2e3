// COrtImage::EraseRuleLines: records the long black runs along the text
// direction, then clears those that span most of a line.
#include "image/dib.h"
#include "util/bit_mask.h"
#include "util/record_array.h"

namespace pgorient {

namespace {

// A position along a scanned line and the index of that line.
struct RunPoint {
  int32_t pos;
  int32_t line;
};

// The byte and mask of the pixel at pos on line, lines being rows or columns.
inline uint8_t* PixelByte(uint8_t* const* rows, bool alongRows, int32_t pos, int32_t line,
                          uint8_t* mask) {
  const int32_t x = alongRows ? pos : line;
  const int32_t y = alongRows ? line : pos;
  *mask = BitMask[x & 7];
  return rows[y] + (x >> 3);
}

}  // namespace

int32_t COrtImage::EraseRuleLines(int32_t alongRows) {
  if (rows == nullptr || width <= 0 || height <= 0) return 1;
  const bool byRows = alongRows != 0;
  // The last row is never scanned, in either direction.
  const int32_t lineCount = byRows ? height - 1 : width;
  const int32_t lineLength = byRows ? width : height - 1;
  const int64_t threshold = static_cast<int64_t>(byRows ? yRes : xRes) * 23 / 300;

  CRecordArray<RunPoint> runs;
  int64_t runLength = 0;  // carries across the end of a line
  RunPoint start{0, 0};
  for (int32_t line = 0; line < lineCount; ++line) {
    for (int32_t pos = 0; pos < lineLength; ++pos) {
      uint8_t mask = 0;
      const uint8_t* const pixel = PixelByte(rows, byRows, pos, line, &mask);
      if ((*pixel & mask) != 0) {
        if (runLength == 0) start = RunPoint{pos, line};
        ++runLength;
        continue;
      }
      // Only an open run counts, even should the threshold be negative.
      if (runLength > 0 && runLength > 2 * threshold) {
        const RunPoint end{pos, line};
        if (runs.Append(start) < 0 || runs.Append(end) < 0) {
          runs.Release();
          return 0;
        }
      }
      runLength = 0;
    }
  }
  runs.ShrinkToFit();

  const int64_t eraseLength = static_cast<int64_t>(lineLength) * 80 / 100;
  for (int32_t k = 0; k + 1 < runs.count; k += 2) {
    const RunPoint first = runs.data[k];
    const RunPoint last = runs.data[k + 1];
    if (static_cast<int64_t>(last.pos) - first.pos <= eraseLength) continue;
    for (int32_t pos = first.pos; pos < last.pos; ++pos) {
      uint8_t mask = 0;
      uint8_t* const pixel = PixelByte(rows, byRows, pos, first.line, &mask);
      *pixel = static_cast<uint8_t>(*pixel & ~mask);
    }
  }
  runs.Release();
  return 1;
}

}  // namespace pgorient
