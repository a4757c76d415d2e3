// numpy arrays as the pages pgorient reads and the images it turns: bool
// (True white), uint8 gray, RGB and RGBA, height x width (x channels).
#ifndef PGORIENT_PYTHON_ARRAY_PAGES_H
#define PGORIENT_PYTHON_ARRAY_PAGES_H

#include <pybind11/numpy.h>

#include <cstdint>

#include "leptonica_handles.h"

namespace pgorient_python {

// Where an image array's samples lie; strides in bytes.
struct ImageView {
  const uint8_t* data = nullptr;
  int32_t height = 0;
  int32_t width = 0;
  int32_t channels = 1;  // 1 gray, 3 RGB, 4 RGBA; bool images have 1
  bool bits = false;     // bool samples: True white, False black
  int64_t rowStride = 0;
  int64_t pixelStride = 0;
  int64_t channelStride = 0;
};

// The view of image, which must outlive it. Throws pgorient_tools::InputError
// with one sentence for an array that is not an image.
ImageView ViewOf(const pybind11::array& image);

// The view's pixels as a Leptonica page: 1 bit (black set), 8-bit gray, or
// 32-bit colour (with alpha for RGBA). Needs no Python: call it with the GIL
// released.
pgorient_host::PixPtr PixFromView(const ImageView& view);

// image turned quarterTurns (0 to 3) clockwise by RotateOrientImage: a new
// array of its dtype. bool, gray and RGB only; anything else throws
// pgorient_tools::InputError. The GIL is released while it turns.
pybind11::array TurnArray(const pybind11::array& image, int quarterTurns);

}  // namespace pgorient_python

#endif  // PGORIENT_PYTHON_ARRAY_PAGES_H
