// COrtImage::EraseRuleLines: records the long black runs along the text
// direction, then clears those that span most of a line.
#include <cstring>

#include "image/dib.h"
#include "util/allocator.h"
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

// Follows the black runs over the scanned lines in order, a run carrying
// across the end of a line, and records those longer than minLength. Lines
// come as 1-bit rows, MSB first, so that white stretches and solid ink are
// passed a word or a byte at a time.
class RunScanner {
 public:
  RunScanner(CRecordArray<RunPoint>* runs, int64_t minLength) : runs_(runs), min_(minLength) {}

  // False when memory runs out.
  bool Scan(const uint8_t* bits, int32_t length, int32_t line) {
    int32_t pos = 0;
    while (pos < length) {
      const int32_t left = length - pos;
      const uint8_t* const at = bits + (pos >> 3);
      if (runLength_ == 0 && left >= 64) {
        uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        if (word == 0) {
          pos += 64;
          continue;
        }
      }
      const uint8_t byte = *at;
      if (left >= 8 && byte == 0) {
        if (!White(pos, line)) return false;
        pos += 8;
        continue;
      }
      if (left >= 8 && byte == 0xFF) {
        if (runLength_ == 0) start_ = RunPoint{pos, line};
        runLength_ += 8;
        pos += 8;
        continue;
      }
      const int32_t end = pos + (left < 8 ? left : 8);
      for (int32_t bit = 0; pos < end; ++pos, ++bit) {
        if ((byte & BitMask[bit]) != 0) {
          if (runLength_ == 0) start_ = RunPoint{pos, line};
          ++runLength_;
        } else if (!White(pos, line)) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  // A white pixel at pos ends the open run, if any.
  bool White(int32_t pos, int32_t line) {
    // Only an open run counts, even should the threshold be negative.
    const bool record = runLength_ > 0 && runLength_ > min_;
    runLength_ = 0;
    if (!record) return true;
    return runs_->Append(start_) >= 0 && runs_->Append(RunPoint{pos, line}) >= 0;
  }

  CRecordArray<RunPoint>* runs_;
  int64_t min_;
  int64_t runLength_ = 0;
  RunPoint start_{0, 0};
};

// Bits of eight rows of one byte column turned into eight columns of eight
// bits: out[c] holds column c's pixels, the top row in the MSB.
inline void Transpose8(const uint8_t in[8], uint8_t out[8]) {
  uint64_t x = 0;
  for (int r = 0; r < 8; ++r) x = (x << 8) | in[r];
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  x ^= t ^ (t << 28);
  for (int c = 0; c < 8; ++c) out[c] = static_cast<uint8_t>(x >> (56 - 8 * c));
}

// Columns are scanned as rows of a transposed copy, eight columns at a
// time; a sample this tall or shorter keeps the copy on the stack.
constexpr int32_t kStackColumnBytes = 4096;

bool ScanColumns(const uint8_t* const* rows, int32_t width, int32_t length, RunScanner* scanner) {
  const int32_t lineBytes = (length + 7) / 8;
  uint8_t onStack[kStackColumnBytes];
  uint8_t* lines = onStack;
  const int64_t bytes = int64_t{8} * lineBytes;
  if (bytes > kStackColumnBytes) {
    lines = static_cast<uint8_t*>(OrtMalloc(static_cast<std::size_t>(bytes)));
    if (lines == nullptr) return false;
  }
  bool ok = true;
  for (int32_t column = 0; column < width && ok; column += 8) {
    const int32_t byte = column >> 3;
    for (int32_t k = 0; k < lineBytes; ++k) {
      uint8_t in[8];
      uint8_t out[8];
      for (int32_t r = 0; r < 8; ++r) {
        const int32_t y = 8 * k + r;
        in[r] = y < length ? rows[y][byte] : 0;
      }
      Transpose8(in, out);
      for (int32_t c = 0; c < 8; ++c) lines[c * lineBytes + k] = out[c];
    }
    for (int32_t c = 0; c < 8 && column + c < width && ok; ++c)
      ok = scanner->Scan(lines + c * lineBytes, length, column + c);
  }
  if (lines != onStack) OrtFree(lines);
  return ok;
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
  RunScanner scanner(&runs, 2 * threshold);
  bool ok = true;
  if (byRows) {
    for (int32_t line = 0; line < lineCount && ok; ++line)
      ok = scanner.Scan(rows[line], lineLength, line);
  } else {
    ok = ScanColumns(rows, width, lineLength, &scanner);
  }
  if (!ok) {
    runs.Release();
    return 0;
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
