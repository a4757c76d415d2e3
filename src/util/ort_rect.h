// Small rules about OrtRect shared by the samplers and the scoring.
#ifndef PGORIENT_UTIL_ORT_RECT_H
#define PGORIENT_UTIL_ORT_RECT_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient {

inline bool IsDegenerate(const OrtRect& r) { return r.left == r.right || r.top == r.bottom; }

// Clamps r to the page 0..width-1 x 0..height-1. Returns false when nothing of
// r lies on the page (including an inverted r); r is then left unchanged.
inline bool ClampToPage(OrtRect* r, int32_t width, int32_t height) {
  OrtRect c = *r;
  if (c.left < 0) c.left = 0;
  if (c.top < 0) c.top = 0;
  if (c.right > width - 1) c.right = width - 1;
  if (c.bottom > height - 1) c.bottom = height - 1;
  if (c.left > c.right || c.top > c.bottom) return false;
  *r = c;
  return true;
}

}  // namespace pgorient

#endif
