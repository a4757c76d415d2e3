// RotateOrientImage: the exported turn of a caller's image into rows the
// caller supplies.
#include "image/rotate_rows.h"
#include "pgorient/pgorient.h"

extern "C" PGORIENT_API int32_t RotateOrientImage(RotateParam* rotateParam) {
  // Null record or row tables: nothing to read or write, and the result is 0
  // on every path.
  if (rotateParam == nullptr) return 0;
  pgorient::RotateRows(rotateParam->srcRows, rotateParam->width, rotateParam->height,
                       rotateParam->bitCount, rotateParam->rotation, rotateParam->dstRows);
  return 0;
}
