// PickZoneSample and SelectZoneLine: the caller's text zones ranked by area,
// each cut down to one text line between blank gaps.
#include "sampling/zone_sample.h"

#include <cstddef>
#include <cstdlib>

#include "sampling/column_ink.h"
#include "sampling/line_ink.h"
#include "sampling/resolution_length.h"
#include "state/ort_state.h"
#include "util/allocator.h"
#include "util/ort_rect.h"

namespace pgorient {

namespace {

constexpr uint8_t kHorizontalZone = 0;
constexpr uint8_t kVerticalZone = 1;

struct ZoneCandidate {
  int32_t index;
  int64_t area;  // of the zone clamped to the page, so it never overflows
};

// Largest area first; equal areas keep the caller's order.
int CompareCandidates(const void* a, const void* b) {
  const ZoneCandidate* x = static_cast<const ZoneCandidate*>(a);
  const ZoneCandidate* y = static_cast<const ZoneCandidate*>(b);
  if (x->area != y->area) return x->area > y->area ? -1 : 1;
  if (x->index != y->index) return x->index < y->index ? -1 : 1;
  return 0;
}

// The part of a zone that lies on the page; false when there is none.
bool ZoneOnPage(const OrtZone& zone, OrtRect* rect) {
  *rect = zone.rect;
  return ClampToPage(rect, ortState.param.width, ortState.param.height);
}

}  // namespace

int32_t PickZoneSample(OrtRect* samples, const OrtZone* zones, int32_t zoneCount, int32_t attempt) {
  if (zoneCount < 0) return 4;
  if (zoneCount == 0) return 2;
  if (static_cast<uint64_t>(zoneCount) > SIZE_MAX / sizeof(ZoneCandidate)) return 4;
  ZoneCandidate* candidates = static_cast<ZoneCandidate*>(
      OrtMalloc(static_cast<std::size_t>(zoneCount) * sizeof(ZoneCandidate)));
  if (candidates == nullptr) return 4;

  int32_t n = 0;
  for (int32_t i = 0; i < zoneCount; ++i) {
    const uint8_t kind = zones[i].kind;
    OrtRect rect;
    if (kind != kHorizontalZone && kind != kVerticalZone) continue;
    // A zone with nothing on the page is passed over like one never sampled.
    if (!ZoneOnPage(zones[i], &rect)) continue;
    const int64_t area = (static_cast<int64_t>(rect.right) - rect.left) *
                         (static_cast<int64_t>(rect.bottom) - rect.top);
    candidates[n++] = ZoneCandidate{i, area};
  }
  if (n == 0) {
    OrtFree(candidates);
    return 2;
  }
  std::qsort(candidates, static_cast<std::size_t>(n), sizeof(ZoneCandidate), CompareCandidates);

  if (attempt < 0) attempt = 0;
  int32_t chosen;
  int32_t lineNo;
  if (attempt < n) {
    chosen = candidates[attempt].index;
    lineNo = 1;
  } else {
    // Past the first lines of all zones: further lines of the largest zone.
    chosen = candidates[0].index;
    const int64_t wanted = static_cast<int64_t>(attempt) - n + 2;
    lineNo = wanted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wanted);
  }
  OrtFree(candidates);

  OrtRect rect;
  ZoneOnPage(zones[chosen], &rect);
  const int32_t horizontal = zones[chosen].kind == kHorizontalZone ? 1 : 0;
  samples[horizontal != 0 ? 0 : 1] = rect;
  samples[horizontal != 0 ? 1 : 0] = OrtRect{0, 0, 0, 0};
  return SelectZoneLine(samples, horizontal, lineNo);
}

int32_t SelectZoneLine(OrtRect* samples, int32_t horizontal, int32_t lineNo) {
  OrtRect* band = horizontal != 0 ? &samples[0] : &samples[1];
  OrtRect zone = *band;
  if (!ClampToPage(&zone, ortState.param.width, ortState.param.height)) return 1;
  const int32_t xRes = ortState.param.xRes;
  const int32_t yRes = ortState.param.yRes;
  const int32_t minInk = ResolutionLength32(xRes, 15);
  const int32_t gapLen = ResolutionLength32(yRes, 10);
  const int64_t maxWidth = 2 * ResolutionLength(xRes, 200);
  const int32_t minThick = ResolutionLength32(yRes, 23);
  const int32_t l = zone.left;
  const int32_t t = zone.top;
  const int32_t r = zone.right;
  const int32_t b = zone.bottom;

  // Horizontal zones: rows top down, counted over columns l..r-1. Vertical
  // zones: columns from the right down to l+1, counted over rows t..b-1.
  const int32_t begin = horizontal != 0 ? t : r;
  const int32_t end = horizontal != 0 ? b : l;
  const int32_t step = horizontal != 0 ? 1 : -1;
  const int32_t from = horizontal != 0 ? l : t;
  const int32_t to = horizontal != 0 ? r : b;

  // Columns are counted many at a time as the walk reaches them.
  ColumnInk columns{};
  if (horizontal == 0) StartColumnInk(&columns, ortState.workRows, from, to, l + 1, r, minInk, -1);

  int32_t k = lineNo;
  int32_t blank = 0;
  int32_t inkSince = 0;  // ink lines since the last gap
  bool seenInk = false;
  int32_t prev = begin;
  int32_t cur = begin;
  int32_t line = begin;
  for (; step > 0 ? line < end : line > end; line += step) {
    const int32_t count = horizontal != 0
                              ? CountLineInk(ortState.workRows, 1, line, from, to, minInk)
                              : CountColumnInk(&columns, line);
    if (count >= minInk) {
      seenInk = true;
      // A lone ink line after a gap does not end it.
      if (++inkSince >= 2) blank = 0;
      continue;
    }
    if (!seenInk) continue;
    if (++blank != gapLen) continue;
    --k;
    inkSince = 0;
    if (k == 0) {
      if (horizontal != 0) {
        *band = OrtRect{l, cur, r, line};
        return band->bottom - band->top <= minThick ? 1 : 0;
      }
      const int32_t width = cur - line - 1;
      if ((width < 0 ? -static_cast<int64_t>(width) : width) <= maxWidth) {
        *band = OrtRect{line, t, cur, b - 1};
        return band->right - band->left <= minThick ? 1 : 0;
      }
      k = 1;  // too wide for one column: take the next one instead
    }
    if (k > 0) {
      prev = cur;
      cur = line;
    }
  }

  // The lines ran out: the wanted line is still open (k 1), or the zone has
  // fewer lines and the last complete one is taken.
  if (horizontal != 0) {
    *band = k == 1 ? OrtRect{l, cur, r, line - 1} : OrtRect{l, prev, r, cur};
    return band->bottom - band->top <= minThick ? 1 : 0;
  }
  *band = k == 1 ? OrtRect{line + 1, t, cur, b - 1} : OrtRect{cur, t, prev, b - 1};
  return band->right - band->left <= minThick ? 1 : 0;
}

}  // namespace pgorient
