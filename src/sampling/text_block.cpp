// IsTextBlock: projection profiles of a sample rectangle, judged by the inked
// extents, the nearly white positions across the band and the ink density.
#include "sampling/text_block.h"

#include <cstddef>
#include <cstring>

#include "sampling/line_ink.h"
#include "sampling/resolution_length.h"
#include "state/ort_state.h"
#include "util/allocator.h"
#include "util/ort_rect.h"

namespace pgorient {

namespace {

// A line holding one or two full lines adds that many black pixels to nearly
// every position; three or more say the block is no text block of lines.
constexpr int32_t kMaxFullLines = 2;
constexpr int32_t kMaxDensity = 80;
constexpr int32_t kMinGaps = 2;

// First and last index of values[0..n-1] above limit, as offsets; when none
// is, first = n - 1 and last = 0.
void InkedExtent(const int32_t* values, int32_t n, int32_t limit, int32_t* first, int32_t* last) {
  *first = n - 1;
  *last = 0;
  bool any = false;
  for (int32_t i = 0; i < n; ++i) {
    if (values[i] <= limit) continue;
    if (!any) *first = i;
    *last = i;
    any = true;
  }
}

// Black pixels of row over columns first..last, each one also counted in
// counts[x - first]; white bytes are passed eight at a time.
int32_t AddRowInk(const uint8_t* row, int32_t first, int32_t last, int32_t* counts) {
  const int32_t firstByte = first >> 3;
  const int32_t lastByte = last >> 3;
  int32_t total = 0;
  for (int32_t k = firstByte; k <= lastByte; ++k) {
    if (k > firstByte && k + 8 <= lastByte) {
      uint64_t word = 0;
      std::memcpy(&word, row + k, sizeof word);
      if (word == 0) {
        k += 7;
        continue;
      }
    }
    uint32_t byte = row[k];
    if (k == firstByte) byte &= 0xFFu >> (first & 7);
    if (k == lastByte) byte &= 0xFFu << (7 - (last & 7));
    if ((byte & 0xFFu) == 0) continue;
    for (int32_t bit = 0; bit < 8; ++bit) {
      if ((byte & (0x80u >> bit)) == 0) continue;
      ++counts[8 * k - first + bit];
      ++total;
    }
  }
  return total;
}

}  // namespace

int32_t IsTextBlock(int32_t horizontal) {
  OrtRect rect = horizontal != 0 ? ortState.horzRect : ortState.vertRect;
  if (!ClampToPage(&rect, ortState.param.width, ortState.param.height)) return 0;

  // u runs along the text lines, v across them.
  const int32_t u0 = horizontal != 0 ? rect.left : rect.top;
  const int32_t u1 = horizontal != 0 ? rect.right : rect.bottom;
  const int32_t v0 = horizontal != 0 ? rect.top : rect.left;
  const int32_t v1 = horizontal != 0 ? rect.bottom : rect.right;
  const int32_t minInk = ResolutionLength32(ortState.param.xRes, 15);
  const int32_t minExtent =
      ResolutionLength32(horizontal != 0 ? ortState.param.yRes : ortState.param.xRes, 23);
  const int64_t fullLength = static_cast<int64_t>(u1 - u0) * 95 / 100;

  // The clamped rectangle is at most the page wide, so the counts fit 32
  // bits. Across a vertical band's lines the counts per line come from the
  // rows as well, so that the page is read a row at a time.
  const int32_t positions = u1 - u0 + 1;
  const int32_t lines = v1 - v0 + 1;
  const int64_t slots = static_cast<int64_t>(positions) + (horizontal != 0 ? 0 : lines);
  if (static_cast<uint64_t>(slots) > SIZE_MAX / sizeof(int32_t)) return 0;
  const std::size_t bytes = static_cast<std::size_t>(slots) * sizeof(int32_t);
  int32_t* posCount = static_cast<int32_t*>(OrtMalloc(bytes));
  if (posCount == nullptr) return 0;
  std::memset(posCount, 0, bytes);
  int32_t* lineCounts = posCount + positions;
  const uint8_t* const* rows = ortState.workRows;
  if (horizontal == 0) {
    for (int32_t u = u0; u <= u1; ++u) posCount[u - u0] = AddRowInk(rows[u], v0, v1, lineCounts);
  }

  int32_t fullLines = 0;
  int64_t total = 0;
  int32_t vMin = v1;
  int32_t vMax = v0;
  bool anyInkedLine = false;
  for (int32_t v = v0; v <= v1; ++v) {
    const int32_t lineCount =
        horizontal != 0 ? AddRowInk(rows[v], u0, u1, posCount) : lineCounts[v - v0];
    if (lineCount > minInk) {
      if (!anyInkedLine) vMin = v;
      vMax = v;
      anyInkedLine = true;
    }
    if (lineCount >= fullLength) ++fullLines;
    total += lineCount;
  }
  if (fullLines > kMaxFullLines) fullLines = 0;

  int32_t first = 0;
  int32_t last = 0;
  InkedExtent(posCount, positions, minInk, &first, &last);
  const int32_t uMin = u0 + first;
  const int32_t uMax = u0 + last;
  int32_t gapCount = 0;
  for (int32_t u = uMin; u < uMax; ++u) {
    if (posCount[u - u0] < fullLines + 2) ++gapCount;
  }
  OrtFree(posCount);

  const int32_t vSpan = vMax - vMin;  // negative when no line is inked
  if ((vSpan < 0 ? -vSpan : vSpan) < minExtent) return 0;
  if (uMax - uMin < minExtent) return 0;
  const int32_t inkedPositions = uMax - uMin - gapCount;
  if (inkedPositions == 0) return 0;
  // A band of a single inked line (possible only below 14 dpi across the
  // lines) has no area to measure the density by.
  const int64_t area = static_cast<int64_t>(inkedPositions) * vSpan;
  if (area == 0) return 0;
  const int64_t density = total * 100 / area;
  if (density > kMaxDensity) return 0;
  return gapCount < kMinGaps ? 0 : 1;
}

}  // namespace pgorient
