// FindContentBox: the page's printed area, found by closing in from a fixed
// margin until each side meets a line holding enough ink.
#include "sampling/content_box.h"

#include "api/ort_state.h"
#include "sampling/line_ink.h"
#include "sampling/resolution_length.h"

namespace pgorient {

namespace {

constexpr int32_t kMargin = 32;

// One side of a pair of cursors that close in on each other.
struct TrimSide {
  int32_t cursor;
  bool active;
  int32_t count;

  bool Wants(int32_t minInk) const { return active && count < minInk; }
  // Ends a pass: a side without enough ink moves one line inward by step.
  void Settle(int32_t minInk, int32_t step) {
    if (!active) return;
    if (count < minInk) {
      cursor += step;
      count = 0;
    } else {
      active = false;
    }
  }
};

// Moves first (step +1) and last (step -1) toward each other, one line per
// pass; a line is counted over span from..to-1. alongRow 1: the cursors are
// rows and the lines rows; 0: columns.
void TrimPair(const uint8_t* const* rows, int32_t alongRow, TrimSide* first, TrimSide* last,
              int32_t from, int32_t to, int32_t minInk) {
  while ((first->active || last->active) && first->cursor < last->cursor) {
    for (int32_t i = from; i < to; ++i) {
      const bool firstWants = first->Wants(minInk);
      const bool lastWants = last->Wants(minInk);
      if (!firstWants && !lastWants) break;
      if (alongRow != 0) {
        if (firstWants && IsPageBlack(rows, i, first->cursor)) ++first->count;
        if (lastWants && IsPageBlack(rows, i, last->cursor)) ++last->count;
      } else {
        if (firstWants && IsPageBlack(rows, first->cursor, i)) ++first->count;
        if (lastWants && IsPageBlack(rows, last->cursor, i)) ++last->count;
      }
    }
    first->Settle(minInk, 1);
    last->Settle(minInk, -1);
  }
}

}  // namespace

void TrimMargins(const uint8_t* const* rows, OrtRect* rect, int32_t minInk) {
  const OrtRect entry = *rect;
  // The bottom cursor starts one row higher than the top one's mirror image.
  TrimSide top{entry.top + kMargin, true, 0};
  TrimSide bottom{entry.bottom - kMargin - 1, true, 0};
  TrimPair(rows, 1, &top, &bottom, entry.left + kMargin, entry.right - kMargin, minInk);

  // Columns are counted over the entry rectangle's rows, not the trimmed ones.
  TrimSide left{entry.left + kMargin, true, 0};
  TrimSide right{entry.right - kMargin, true, 0};
  TrimPair(rows, 0, &left, &right, entry.top + kMargin, entry.bottom - kMargin, minInk);

  *rect = OrtRect{left.cursor, top.cursor, right.cursor, bottom.cursor};
}

void FindContentBox() {
  ortState.workRows = ortState.param.pageRows;
  OrtRect rect{0, 0, ortState.param.width - 1, ortState.param.height - 1};
  TrimMargins(ortState.workRows, &rect, ResolutionLength32(ortState.param.xRes, 15));
  ortState.contentBox = rect;
}

}  // namespace pgorient
