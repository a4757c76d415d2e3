// The text-block test one pixel at a time.
#include "reference_text_block.h"

#include <vector>

#include "sampling/resolution_length.h"
#include "util/ort_rect.h"

namespace pgorient_test {

// Projects the ink on both axes, u running along the text lines and v across them, so one loop
// serves both directions. Returns 1 only if the inked extent is large enough, not too dense and
// broken by at least two gap positions.
int32_t ReferenceIsTextBlock(const uint8_t* const* rows, int32_t width, int32_t height,
                             int32_t xRes, int32_t yRes, OrtRect rect, bool horizontal) {
  if (!pgorient::ClampToPage(&rect, width, height)) return 0;
  const int32_t u0 = horizontal ? rect.left : rect.top;
  const int32_t u1 = horizontal ? rect.right : rect.bottom;
  const int32_t v0 = horizontal ? rect.top : rect.left;
  const int32_t v1 = horizontal ? rect.bottom : rect.right;
  const int32_t minInk = pgorient::ResolutionLength32(xRes, 15);
  const int32_t minExtent = pgorient::ResolutionLength32(horizontal ? yRes : xRes, 23);
  // u1 - u0 is one less than the pixel count: over 0..399 a line is full from 379 black pixels.
  const int64_t fullLength = static_cast<int64_t>(u1 - u0) * 95 / 100;

  std::vector<int32_t> posCount(static_cast<size_t>(u1 - u0 + 1), 0);
  int32_t fullLines = 0;
  int64_t total = 0;
  int32_t vMin = v1;
  int32_t vMax = v0;
  bool anyInkedLine = false;
  for (int32_t v = v0; v <= v1; ++v) {
    int32_t lineCount = 0;
    for (int32_t u = u0; u <= u1; ++u) {
      const int32_t x = horizontal ? u : v;
      const int32_t y = horizontal ? v : u;
      if ((rows[y][x >> 3] & (0x80 >> (x & 7))) == 0) continue;
      ++lineCount;
      ++posCount[static_cast<size_t>(u - u0)];
    }
    if (lineCount > minInk) {
      if (!anyInkedLine) vMin = v;
      vMax = v;
      anyInkedLine = true;
    }
    if (lineCount >= fullLength) ++fullLines;
    total += lineCount;
  }
  // One or two full lines raise the gap limit below; three or more leave it at 2.
  if (fullLines > 2) fullLines = 0;

  // Crossed start values: if no position exceeds minInk, uMax - uMin is not positive.
  int32_t first = u1 - u0;
  int32_t last = 0;
  bool any = false;
  for (int32_t i = 0; i <= u1 - u0; ++i) {
    if (posCount[static_cast<size_t>(i)] <= minInk) continue;
    if (!any) first = i;
    last = i;
    any = true;
  }
  const int32_t uMin = u0 + first;
  const int32_t uMax = u0 + last;
  // With one full line the limit is 3, so a position holding 2 black pixels is still a gap.
  int32_t gapCount = 0;
  for (int32_t u = uMin; u < uMax; ++u)
    if (posCount[static_cast<size_t>(u - u0)] < fullLines + 2) ++gapCount;

  const int32_t vSpan = vMax - vMin;
  if ((vSpan < 0 ? -vSpan : vSpan) < minExtent) return 0;
  if (uMax - uMin < minExtent) return 0;
  const int32_t inkedPositions = uMax - uMin - gapCount;
  if (inkedPositions == 0) return 0;
  const int64_t area = static_cast<int64_t>(inkedPositions) * vSpan;
  if (area == 0) return 0;
  // Whole-number division: 8099 black pixels over an area of 10000 give 80 and pass, 8100 give 81
  // and fail.
  if (total * 100 / area > 80) return 0;
  return gapCount < 2 ? 0 : 1;
}

}  // namespace pgorient_test
