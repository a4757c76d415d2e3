// FindContentBox: the page's printed area, found by closing in from a fixed
// margin until each side meets a line holding enough ink.
#include "sampling/content_box.h"

#include "sampling/column_ink.h"
#include "sampling/line_ink.h"
#include "sampling/resolution_length.h"
#include "state/ort_state.h"

namespace pgorient {

namespace {

constexpr int32_t kMargin = 32;

// Moves *first forward and *last backward one line per pass, in lockstep,
// until each stops on a line that holds ink or the two meet. Whether a line
// holds ink does not depend on the other cursor, so each side asks only
// about its own lines, in the order the passes reach them.
template <typename FirstInked, typename LastInked>
void CloseIn(int32_t* first, int32_t* last, FirstInked firstInked, LastInked lastInked) {
  bool firstActive = true;
  bool lastActive = true;
  while ((firstActive || lastActive) && *first < *last) {
    if (firstActive) {
      if (firstInked(*first)) {
        firstActive = false;
      } else {
        ++*first;
      }
    }
    if (lastActive) {
      if (lastInked(*last)) {
        lastActive = false;
      } else {
        --*last;
      }
    }
  }
}

}  // namespace

void TrimMargins(const uint8_t* const* rows, OrtRect* rect, int32_t minInk) {
  const OrtRect entry = *rect;
  // Rows are counted over columns left + 32 .. right - 33.
  const int32_t rowFrom = entry.left + kMargin;
  const int32_t rowTo = entry.right - kMargin;
  const auto rowInked = [&](int32_t y) {
    return CountLineInk(rows, 1, y, rowFrom, rowTo, minInk) >= minInk;
  };
  // The bottom cursor starts one row higher than the top one's mirror image.
  int32_t top = entry.top + kMargin;
  int32_t bottom = entry.bottom - kMargin - 1;
  CloseIn(&top, &bottom, rowInked, rowInked);

  // Columns are counted over the entry rectangle's rows, not the trimmed ones.
  int32_t left = entry.left + kMargin;
  int32_t right = entry.right - kMargin;
  ColumnInk leftInk;
  ColumnInk rightInk;
  StartColumnInk(&leftInk, rows, entry.top + kMargin, entry.bottom - kMargin, left, right, minInk,
                 1);
  StartColumnInk(&rightInk, rows, entry.top + kMargin, entry.bottom - kMargin, left, right, minInk,
                 -1);
  CloseIn(
      &left, &right, [&](int32_t x) { return CountColumnInk(&leftInk, x) >= minInk; },
      [&](int32_t x) { return CountColumnInk(&rightInk, x) >= minInk; });

  *rect = OrtRect{left, top, right, bottom};
}

void FindContentBox() {
  ortState.workRows = ortState.param.pageRows;
  OrtRect rect{0, 0, ortState.param.width - 1, ortState.param.height - 1};
  TrimMargins(ortState.workRows, &rect, ResolutionLength32(ortState.param.xRes, 15));
  ortState.contentBox = rect;
}

}  // namespace pgorient
