// Array samples to Leptonica pixels and to RotateOrientImage's row tables,
// through their strides, so that no array needs to be made contiguous first.
#include "array_pages.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "page_source.h"
#include "pgorient/pgorient.h"

namespace py = pybind11;

namespace pgorient_python {
namespace {

using pgorient_host::PixPtr;
using pgorient_tools::InputError;

// Gives text such as "uint8 of shape (480, 640, 3)" for the error messages; a single axis gets
// Python's trailing comma, as in "(5,)".
std::string Described(const py::array& image) {
  std::string shape;
  for (py::ssize_t axis = 0; axis < image.ndim(); ++axis)
    shape += (axis == 0 ? "" : ", ") + std::to_string(image.shape(axis));
  if (image.ndim() == 1) shape += ",";
  return py::str(image.dtype()).cast<std::string>() + " of shape (" + shape + ")";
}

// Strides count bytes and may be negative, as in a flipped array, so the offset must stay signed.
uint8_t Sample(const ImageView& view, int32_t y, int32_t x, int32_t c) {
  return view.data[y * view.rowStride + x * view.pixelStride + c * view.channelStride];
}

// Row tables in one buffer: rows of bytesPerRow bytes.
struct PackedRows {
  // rows points into bytes, which starts out all zero. Moving the struct keeps the pointers good
  // because the vector's buffer moves along; a copy's rows would still point into the original's
  // buffer.
  PackedRows(int32_t rowCount, size_t rowBytes)
      : bytesPerRow(rowBytes), bytes(rowBytes * static_cast<size_t>(rowCount)) {
    for (int32_t y = 0; y < rowCount; ++y)
      rows.push_back(bytes.data() + bytesPerRow * static_cast<size_t>(y));
  }
  size_t bytesPerRow;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
};

// Rounds up to whole bytes: 10 pixels of 1 bit give 17 / 8 = 2. Widening before the multiplication
// keeps a wide 24-bit row from overflowing int.
size_t RowBytes(int32_t width, int bitCount) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 7) / 8;
}

// The view as rows of 1 (True set), 8 or 24 bits.
PackedRows Packed(const ImageView& view, int bitCount) {
  PackedRows packed(view.height, RowBytes(view.width, bitCount));
  for (int32_t y = 0; y < view.height; ++y) {
    uint8_t* row = packed.rows[static_cast<size_t>(y)];
    for (int32_t x = 0; x < view.width; ++x) {
      if (view.bits) {
        // Only set pixels are written, which relies on the buffer starting at zero. Pixel 10 is
        // mask 0x20 in byte 1.
        if (Sample(view, y, x, 0) != 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        continue;
      }
      uint8_t* pixel = row + static_cast<size_t>(x) * static_cast<size_t>(view.channels);
      for (int32_t c = 0; c < view.channels; ++c) pixel[c] = Sample(view, y, x, c);
    }
  }
  return packed;
}

}  // namespace

// Checks type and shape before anything is read, then borrows the array's memory without copying
// it, so the array must outlive the view.
ImageView ViewOf(const py::array& image) {
  const py::dtype type = image.dtype();
  const bool bits = type.kind() == 'b';
  const bool bytes = type.kind() == 'u' && type.itemsize() == 1;
  const py::ssize_t channels = image.ndim() == 3 ? image.shape(2) : 1;
  // A third axis of length 1 counts as gray and is the only one bool arrays may have.
  const bool shaped =
      image.ndim() == 2 ||
      (image.ndim() == 3 && (channels == 1 || (!bits && (channels == 3 || channels == 4))));
  if (!(bits || bytes) || !shaped)
    throw InputError(
        "An image array must hold bool or uint8 samples, height x width or height x width x 1, 3 "
        "or 4 (gray, RGB, RGBA; bool only gray), not " +
        Described(image) + ".");
  const py::ssize_t height = image.shape(0), width = image.shape(1);
  if (height == 0 || width == 0)
    throw InputError("The image array is empty: " + Described(image) + ".");
  constexpr py::ssize_t kMost = std::numeric_limits<int32_t>::max();
  if (height > kMost || width > kMost)
    throw InputError("The image array is too large for pgorient: " + Described(image) + ".");
  ImageView view;
  view.data = static_cast<const uint8_t*>(image.data());
  view.height = static_cast<int32_t>(height);
  view.width = static_cast<int32_t>(width);
  view.channels = static_cast<int32_t>(channels);
  view.bits = bits;
  view.rowStride = image.strides(0);
  view.pixelStride = image.strides(1);
  // A two-dimensional array has no channel axis; the stride of 0 goes with channel index 0, the
  // only one used then.
  view.channelStride = image.ndim() == 3 ? image.strides(2) : 0;
  return view;
}

PixPtr PixFromView(const ImageView& view) {
  const int depth = view.bits ? 1 : view.channels == 1 ? 8 : 32;
  PixPtr pix(pixCreate(view.width, view.height, depth));
  if (!pix) throw std::runtime_error("Out of memory for the page.");
  // Marks the fourth sample as alpha; without this Leptonica treats a 32-bit image as plain RGB.
  if (view.channels == 4) pixSetSpp(pix.get(), 4);
  l_uint32* data = pixGetData(pix.get());
  const int wpl = pixGetWpl(pix.get());
  for (int32_t y = 0; y < view.height; ++y) {
    l_uint32* line = data + static_cast<ptrdiff_t>(y) * wpl;
    for (int32_t x = 0; x < view.width; ++x) {
      if (view.bits) {
        // A set bit is black in a 1-bit Pix, so False becomes black and True white. Packed does
        // the opposite and sets the bit for True, which does no harm there because TurnArray
        // unpacks with the same meaning.
        if (Sample(view, y, x, 0) == 0) SET_DATA_BIT(line, x);
      } else if (depth == 8) {
        SET_DATA_BYTE(line, x, Sample(view, y, x, 0));
      } else {
        const l_int32 alpha = view.channels == 4 ? Sample(view, y, x, 3) : 255;
        composeRGBAPixel(Sample(view, y, x, 0), Sample(view, y, x, 1), Sample(view, y, x, 2), alpha,
                         &line[x]);
      }
    }
  }
  return pix;
}

py::array TurnArray(const py::array& image, int quarterTurns) {
  const ImageView view = ViewOf(image);
  if (view.channels == 4)
    throw InputError("rotate turns bool, gray and RGB arrays, not RGBA ones (" + Described(image) +
                     ").");
  // An odd number of turns swaps the sides: 480 rows of 640 pixels become 640 rows of 480.
  const bool sideways = quarterTurns % 2 == 1;
  const int32_t outHeight = sideways ? view.width : view.height;
  const int32_t outWidth = sideways ? view.height : view.width;
  std::vector<py::ssize_t> shape = {outHeight, outWidth};
  // Keeps the input's number of axes, so a height x width x 1 array comes back with its last axis.
  if (image.ndim() == 3) shape.push_back(view.channels);
  py::array turned(image.dtype(), shape);
  uint8_t* out = static_cast<uint8_t*>(turned.mutable_data());
  const int bitCount = view.bits ? 1 : 8 * view.channels;
  const size_t outRowBytes = RowBytes(outWidth, bitCount);
  {
    // From here to the end of the block only raw pointers and C++ buffers are used. Python objects
    // must not be touched while the lock is released, which is why the view and the new array are
    // made beforehand.
    py::gil_scoped_release release;
    const PackedRows source = Packed(view, bitCount);
    // 8- and 24-bit rows are written straight into the new array, 1-bit
    // rows unpacked into it.
    PackedRows packedTarget(view.bits ? outHeight : 0, outRowBytes);
    // For bool arrays this is the complete table of packed rows; otherwise it is empty and the
    // loop below fills it with rows of the new array.
    std::vector<uint8_t*> targetRows = packedTarget.rows;
    for (int32_t y = 0; !view.bits && y < outHeight; ++y)
      targetRows.push_back(out + outRowBytes * static_cast<size_t>(y));
    // RotateOrientImage writes nothing for rotation 0, so an unturned image has to be copied here.
    if (quarterTurns == 0) {
      for (int32_t y = 0; y < outHeight; ++y)
        std::copy_n(source.rows[static_cast<size_t>(y)], outRowBytes,
                    targetRows[static_cast<size_t>(y)]);
    } else {
      RotateParam param{};
      param.width = view.width;
      param.height = view.height;
      param.bitCount = bitCount;
      // The packed copy gives the row table the function expects whatever the array's strides, and
      // it shares no memory with the destination, as the function requires.
      param.srcRows = source.rows.data();
      param.dstRows = targetRows.data();
      param.rotation = quarterTurns;
      RotateOrientImage(&param);
    }
    for (int32_t y = 0; view.bits && y < outHeight; ++y) {
      const uint8_t* row = targetRows[static_cast<size_t>(y)];
      // A bool array holds one byte per pixel, so the step here is outWidth, not the packed
      // outRowBytes. Pixel 10 is read from byte 1, shifted right by 5.
      uint8_t* outRow = out + static_cast<size_t>(outWidth) * static_cast<size_t>(y);
      for (int32_t x = 0; x < outWidth; ++x)
        outRow[x] = static_cast<uint8_t>((row[x / 8] >> (7 - x % 8)) & 1);
    }
  }
  return turned;
}

}  // namespace pgorient_python
