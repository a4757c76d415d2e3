// CDib and COrtImage: creating, releasing and handing on a bottom-up pixel
// buffer addressed through a top-down table of row pointers.
#include "image/dib.h"

#include <cstddef>
#include <cstring>

#include "util/allocator.h"

namespace pgorient {

namespace {
constexpr int32_t kDefaultResolution = 300;
constexpr int32_t kPointerSize = static_cast<int32_t>(sizeof(uint8_t*));
}  // namespace

CDib::CDib()
    : width(0),
      height(0),
      bitCount(0),
      xRes(kDefaultResolution),
      yRes(kDefaultResolution),
      bits(nullptr),
      rows(nullptr),
      bytesPerRow(0),
      stride(0) {}

CDib::~CDib() { Release(); }

int32_t CDib::Create(int32_t newWidth, int32_t newHeight, int32_t newBitCount) {
  // A bitmap without pixels is no bitmap, and byte counts must stay within
  // signed 32 bits: refuse before anything is allocated.
  if (newWidth <= 0 || newHeight <= 0 || newBitCount <= 0) return 0;
  if (newWidth > (INT32_MAX - 31) / newBitCount) return 0;
  const int32_t rowBits = newWidth * newBitCount;
  const int32_t dwords = (rowBits + 31) / 32;
  if (dwords * 4 > INT32_MAX / newHeight) return 0;
  if (newHeight > INT32_MAX / kPointerSize) return 0;

  void* const buffer =
      OrtMalloc(static_cast<std::size_t>(newHeight) * static_cast<std::size_t>(dwords * 4));
  if (buffer == nullptr) return 0;
  bits = static_cast<uint8_t*>(buffer);
  bitCount = newBitCount;
  xRes = kDefaultResolution;
  yRes = kDefaultResolution;
  height = newHeight;
  bytesPerRow = (rowBits + 7) / 8;
  width = newWidth;
  stride = dwords * 4 < 4 ? 4 : dwords * 4;
  return BuildRowTable();
}

int32_t CDib::BuildRowTable() {
  // A table whose byte count would overflow is as impossible to get as one
  // the allocator refuses.
  if (height <= 0 || height > INT32_MAX / kPointerSize) return 0;
  void* const table = OrtMalloc(static_cast<std::size_t>(height) * sizeof(uint8_t*));
  if (table == nullptr) return 0;
  rows = static_cast<uint8_t**>(table);
  uint8_t* address = bits;
  for (int32_t r = height - 1; r >= 0; --r) {
    rows[r] = address;
    address += stride;
  }
  return 1;
}

void CDib::ClearPixels() {
  if (bits == nullptr) return;
  std::memset(bits, 0, static_cast<std::size_t>(height) * static_cast<std::size_t>(stride));
}

void CDib::Release() {
  OrtFree(bits);
  OrtFree(rows);
  bits = nullptr;
  rows = nullptr;
}

int32_t CDib::Adopt(CDib& source) {
  if (&source == this) return 1;
  Release();
  bits = source.bits;
  rows = source.rows;
  width = source.width;
  height = source.height;
  bitCount = source.bitCount;
  bytesPerRow = source.bytesPerRow;
  stride = source.stride;
  source.bits = nullptr;
  source.rows = nullptr;
  return 1;
}

COrtImage::COrtImage() : CDib(), dirFlag(0), orientIndex(0) {
  xRes = kDefaultResolution;
  yRes = kDefaultResolution;
}

COrtImage::~COrtImage() { Release(); }

}  // namespace pgorient
