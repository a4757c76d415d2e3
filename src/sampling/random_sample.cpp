// PickRandomSample and FindLineBand: square search windows hopping over the
// content box, each profiled for one text line or column between two gaps.
#include "sampling/random_sample.h"

#include <limits>

#include "sampling/column_ink.h"
#include "sampling/line_ink.h"
#include "sampling/resolution_length.h"
#include "sampling/text_block.h"
#include "state/ort_state.h"
#include "util/ort_rect.h"
#include "util/random.h"

namespace pgorient {

namespace {

constexpr int32_t kMaxSeed = 32767;
// A gap row holding fewer black pixels than this may open a band; one
// holding more than this may not close it.
constexpr int32_t kCleanGapInk = 5;
constexpr int32_t kMaxTries = 12;
constexpr int32_t kMaxWraps = 5;

// What a scan of the window's rows (or columns) tells about its gaps: the
// longest gap an ink line closes, the number of gaps, and the lines at which
// the gaps on both sides of one text line reached gapLen lines (0 if none).
struct GapProfile {
  int32_t maxGap = 0;
  int32_t gaps = 0;
  int32_t bandStart = 0;
  int32_t bandEnd = 0;
};

// Scans lines begin, begin + step, ... up to end (excluded), each counted over
// from..to-1 up to minInk: rows when alongRow is 1, columns when 0.
GapProfile ProfileGaps(int32_t alongRow, int32_t begin, int32_t end, int32_t step, int32_t from,
                       int32_t to, int32_t minInk, int32_t gapLen) {
  GapProfile p;
  // Columns are counted many at a time; the walk covers begin toward end.
  ColumnInk columns{};
  if (alongRow == 0) {
    StartColumnInk(&columns, ortState.workRows, from, to, step > 0 ? begin : end + 1,
                   step > 0 ? end - 1 : begin, minInk, step);
  }
  bool seenInk = false;
  int32_t run = 0;
  int32_t sum = 0;
  int32_t first = 0;
  for (int32_t line = begin; step > 0 ? line < end : line > end; line += step) {
    const int32_t count = alongRow != 0 ? CountLineInk(ortState.workRows, 1, line, from, to, minInk)
                                        : CountColumnInk(&columns, line);
    if (count >= minInk) {
      seenInk = true;
      run = 0;
      if (sum >= p.maxGap) p.maxGap = sum;
      sum = 0;
      continue;
    }
    if (!seenInk) continue;  // blank lines before the first ink belong to no gap
    ++run;
    if (run == gapLen) {
      ++p.gaps;
      sum += gapLen;
      if (count < kCleanGapInk && first == 0) {
        first = p.gaps;
        p.bandStart = line;
      }
    } else if (run > gapLen) {
      ++sum;
    }
    if (p.bandEnd == 0 && first != 0 && p.gaps == first + 1) {
      if (count > kCleanGapInk) {
        first = 0;  // seek the band's start again from the next gap on
      } else {
        p.bandEnd = line;
      }
    }
  }
  return p;
}

void ClearSamples() {
  ortState.horzRect = OrtRect{0, 0, 0, 0};
  ortState.vertRect = OrtRect{0, 0, 0, 0};
}

int32_t SaturateToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

OrtRect ToOrtRect(const SearchWindow& w) {
  return OrtRect{SaturateToInt32(w.left), SaturateToInt32(w.top), SaturateToInt32(w.right),
                 SaturateToInt32(w.bottom)};
}

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// One window-long stretch of a box side of boxLength from boxStart, chosen by
// seed: one of n - 1 window places when n windows fit, else a half of it.
void PickStretch(int32_t seed, int32_t boxStart, int64_t boxLength, int64_t winLength,
                 int64_t* first, int64_t* last) {
  const int64_t n = boxLength / winLength;
  if (n > 2) {
    *first = boxStart + ((seed + static_cast<int64_t>(boxStart)) % (n - 1)) * boxLength / n;
    *last = *first + winLength;
  } else {
    const int64_t odd = seed % 2;
    *first = boxStart + odd * boxLength / 2;
    *last = boxStart + boxLength / 2 + odd * boxLength / 2;
  }
}

// The direct sample of a content box smaller than the search window: a
// window-high stretch of a narrow box, or a window-wide stretch of a low one.
int32_t SampleSmallBox(int32_t seed, const OrtRect& box, int64_t boxW, int64_t boxH, int64_t winW,
                       int64_t winH) {
  ClearSamples();
  SearchWindow candidate{box.left, box.top, box.right, box.bottom};
  const int32_t horizontal = boxW < winW ? 0 : 1;
  if (horizontal == 0) {
    PickStretch(seed, box.top, boxH, winH, &candidate.top, &candidate.bottom);
  } else {
    PickStretch(seed, box.left, boxW, winW, &candidate.left, &candidate.right);
  }
  // An inverted box (a page without print) leaves nothing on the page.
  OrtRect rect = ToOrtRect(candidate);
  if (ClampToPage(&rect, ortState.param.width, ortState.param.height)) {
    (horizontal != 0 ? ortState.horzRect : ortState.vertRect) = rect;
    if (IsTextBlock(horizontal) != 0) return 0;
  }
  ClearSamples();
  return 1;
}

}  // namespace

int32_t FindLineBand(OrtRect window) {
  // A hop of the search may carry the window past the page.
  if (!ClampToPage(&window, ortState.param.width, ortState.param.height)) {
    ClearSamples();
    return 2;
  }
  const int32_t l = window.left;
  const int32_t t = window.top;
  const int32_t r = window.right;
  const int32_t b = window.bottom;
  const int32_t xRes = ortState.param.xRes;
  const int32_t yRes = ortState.param.yRes;
  const int32_t minInk = ResolutionLength32(xRes, 15);
  const int32_t gapLen = ResolutionLength32(yRes, 10);
  // The resolutions cross here: row gaps are limited by Rx, column gaps by Ry.
  const int32_t maxGapRows = ResolutionLength32(xRes, 160);
  const int32_t maxGapCols = ResolutionLength32(yRes, 160);
  const int32_t minBand = ResolutionLength32(xRes, 21);

  const GapProfile a = ProfileGaps(1, t, b, 1, l, r, minInk, gapLen);
  const GapProfile bCols = ProfileGaps(0, r, l, -1, t, b, minInk, gapLen);

  if (a.maxGap > maxGapRows || bCols.maxGap > maxGapCols || (a.gaps < 2 && bCols.gaps < 2)) {
    ClearSamples();
    return 2;
  }
  if (a.maxGap > bCols.maxGap) {
    const int32_t c = a.bandStart;
    const int32_t d = a.bandEnd;
    if (a.gaps < 2 || d - c <= minBand || c == 0 || d == 0) {
      ClearSamples();
      return 2;
    }
    ortState.horzRect = OrtRect{l, c, r, d};
    if (IsTextBlock(1) != 0) {
      ortState.vertRect = OrtRect{0, 0, 0, 0};
      return 0;
    }
    ClearSamples();
    return 2;
  }
  if (a.maxGap < bCols.maxGap) {
    const int32_t h = bCols.bandStart;
    const int32_t o = bCols.bandEnd;
    if (bCols.gaps < 2 || h - o <= minBand || h == 0 || o == 0) {
      ClearSamples();
      return 2;
    }
    ortState.horzRect = OrtRect{0, 0, 0, 0};
    ortState.vertRect = OrtRect{o, t, h, b};
    if (IsTextBlock(0) != 0) return 1;
    ClearSamples();
    return 2;
  }
  ClearSamples();
  return 2;
}

SearchWindow FirstSearchWindow(int32_t seed) {
  const OrtRect& box = ortState.contentBox;
  const int64_t winW = ResolutionLength(ortState.param.xRes, 400);
  const int64_t winH = ResolutionLength(ortState.param.yRes, 400);
  const int64_t boxW = static_cast<int64_t>(box.right) - box.left;
  const int64_t boxH = static_cast<int64_t>(box.bottom) - box.top;
  const int64_t cx = box.left + boxW * seed / kMaxSeed;
  const int64_t cy = box.top + boxH * seed / kMaxSeed;
  SearchWindow w{cx - winW / 2, cy - winH / 2, cx + winW / 2, cy + winH / 2};
  if (w.left < box.left) {
    w.left = box.left;
    w.right = w.left + winW;
  }
  if (w.top < box.top) {
    w.top = box.top;
    w.bottom = w.top + winH;
  }
  if (w.right > box.right) {
    w.right = box.right;
    w.left = w.right - winW;
  }
  if (w.bottom > box.bottom) {
    // One row higher than the right side's counterpart.
    w.bottom = static_cast<int64_t>(box.bottom) - 1;
    w.top = box.bottom - winH - 1;
  }
  return w;
}

int32_t PickRandomSample(int32_t seed) {
  const OrtRect box = ortState.contentBox;
  const int64_t winW = ResolutionLength(ortState.param.xRes, 400);
  const int64_t winH = ResolutionLength(ortState.param.yRes, 400);
  // Seeds come from the generator, 0 to 32767; resolutions below 1 dpi are
  // refused before sampling and would leave no window to divide by.
  if (seed < 0 || seed > kMaxSeed || winW < 1 || winH < 1) {
    ClearSamples();
    return 1;
  }
  const int64_t boxW = static_cast<int64_t>(box.right) - box.left;
  const int64_t boxH = static_cast<int64_t>(box.bottom) - box.top;
  if (boxW < winW || boxH < winH) return SampleSmallBox(seed, box, boxW, boxH, winW, winH);

  SearchWindow w = FirstSearchWindow(seed);
  const int64_t stepX = boxW * 4 / 25;
  int64_t stepY = boxH * 4 / 25;
  OrtSrand(static_cast<uint32_t>(seed));
  int32_t tries = 0;
  int32_t wrapX = 0;
  int32_t wrapY = 0;
  for (;;) {
    if (FindLineBand(ToOrtRect(w)) != 2) return 0;

    const int64_t dy = (OrtRand() % 4 + 1) * stepY;
    const int64_t dx = (OrtRand() % 4 + 1) * stepX;
    w.left += dx;
    w.right += dx;
    w.top += dy;
    w.bottom += dy;
    if (w.right > box.right && w.bottom > box.bottom) {
      // Out at the bottom right: restart at the bottom left and climb.
      ++wrapX;
      w.left = box.left + (OrtRand() % 5) * stepX / 5;
      w.right = w.left + winW;
      ++wrapY;
      w.bottom = box.bottom - (OrtRand() % 5) * Abs64(stepY) / 5;
      w.top = w.bottom - winH;
      if (stepY > 0) stepY = -stepY;
    } else if (w.right > box.right) {
      ++wrapX;
      w.left = box.left + (OrtRand() % 5) * stepX / 5;
      w.right = w.left + winW;
    } else if (w.bottom > box.bottom) {
      ++wrapY;
      w.top = box.top + (OrtRand() % 5) * stepY / 5;
      w.bottom = w.top + winH;
    }
    if (w.top < box.top) {
      stepY = Abs64(stepY);
      ++wrapY;
      w.top = box.top + (OrtRand() % 5) * stepY / 5;
      w.bottom = w.top + winH;
    }
    if (tries > kMaxTries || wrapX > kMaxWraps || wrapY > kMaxWraps) {
      ClearSamples();
      return 1;
    }
    ++tries;
  }
}

}  // namespace pgorient
