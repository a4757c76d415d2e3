// TurnQuarterClockwise: turns a sample into a fresh bitmap and adopts it, so
// the image is untouched when memory runs out.
#include "image/quarter_turn.h"

#include "image/rotate_rows.h"

namespace pgorient {

int32_t TurnQuarterClockwise(COrtImage* image) {
  // An image without pixels has nothing to turn.
  if (image == nullptr || image->rows == nullptr) return PGORIENT_STATUS_OK;
  CDib turned;
  if (turned.Create(image->height, image->width, image->bitCount) == 0) {
    return PGORIENT_STATUS_NO_MEMORY;
  }
  RotateRows(image->rows, image->width, image->height, image->bitCount, 1, turned.rows);
  image->Adopt(turned);
  return PGORIENT_STATUS_OK;
}

}  // namespace pgorient
