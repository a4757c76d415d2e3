// OrtState: the library-wide analysis state through which the steps of one
// AutoOrient call share the page and their rectangles.
#ifndef PGORIENT_STATE_ORT_STATE_H
#define PGORIENT_STATE_ORT_STATE_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient {

struct OrtState {
  OrtRect contentBox;              // printed area of the page
  OrtRect horzRect;                // sample whose text lines run horizontally
  OrtRect vertRect;                // sample whose text lines run vertically
  OrientParam param;               // the caller's record; param.orientation is the result
  const uint8_t* const* workRows;  // the page's row table
};

// Zero-initialised static storage: no constructor runs when the library loads.
extern OrtState ortState;

// The horzRect/vertRect pair as the samplers and the scoring take it.
inline OrtRect* StateSamples() { return &ortState.horzRect; }

}  // namespace pgorient

#endif
