// Finding the orientation tag in a JPEG's Exif segment and applying it.
#include "exif_orientation.h"

#include <cstring>

namespace pgorient_tools {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// Reads the TIFF structure inside an Exif segment, in its own byte order;
// every read is checked against the segment's end.
class TiffReader {
 public:
  TiffReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool ReadOrder() {
    if (size_ < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I') {
      little_ = true;
    } else if (data_[0] != 'M' || data_[1] != 'M') {
      return false;
    }
    uint16_t magic = 0;
    return Short(2, &magic) && magic == 42;
  }

  bool Short(size_t at, uint16_t* value) const {
    if (at > size_ || size_ - at < 2) return false;
    *value = little_ ? static_cast<uint16_t>(data_[at] | data_[at + 1] << 8)
                     : static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]);
    return true;
  }

  bool Long(size_t at, uint32_t* value) const {
    uint16_t first = 0, second = 0;
    if (!Short(at, &first) || !Short(at + 2, &second)) return false;
    *value = little_ ? static_cast<uint32_t>(second) << 16 | first
                     : static_cast<uint32_t>(first) << 16 | second;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  bool little_ = false;
};

int OrientationInExif(const uint8_t* tiff, size_t size) {
  TiffReader reader(tiff, size);
  uint32_t directory = 0;
  uint16_t entries = 0;
  if (!reader.ReadOrder() || !reader.Long(4, &directory) || !reader.Short(directory, &entries))
    return 1;
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t entry = directory + 2 + 12 * static_cast<size_t>(i);
    uint16_t tag = 0, type = 0, value = 0;
    uint32_t count = 0;
    if (!reader.Short(entry, &tag) || !reader.Short(entry + 2, &type) ||
        !reader.Long(entry + 4, &count) || !reader.Short(entry + 8, &value))
      return 1;
    if (tag != kOrientationTag) continue;
    return type == kShortType && count == 1 && value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

}  // namespace

int JpegExifOrientation(const uint8_t* bytes, size_t size) {
  if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
  size_t at = 2;
  // The markers before the image data, each with its length; Exif is an
  // APP1 segment that opens with "Exif" and two zero bytes.
  while (at + 4 <= size && bytes[at] == 0xFF) {
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) break;  // end of image, start of scan
    const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length < 2 || length > size - at - 2) break;
    const uint8_t* segment = bytes + at + 4;
    const size_t segmentSize = length - 2;
    if (marker == 0xE1 && segmentSize >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0)
      return OrientationInExif(segment + 6, segmentSize - 6);
    at += 2 + length;
  }
  return 1;
}

pgorient_host::PixPtr ApplyExifOrientation(Pix* pix, int orientation) {
  pgorient_host::PixPtr shown;
  switch (orientation) {
    case 2:
      shown.reset(pixFlipLR(nullptr, pix));
      break;
    case 3:
      shown.reset(pixRotateOrth(pix, 2));
      break;
    case 4:
      shown.reset(pixFlipTB(nullptr, pix));
      break;
    case 5:  // across the main diagonal: a quarter turn clockwise, mirrored
    case 6:
    case 7:  // across the other diagonal: a quarter turn clockwise, upside down
      shown.reset(pixRotateOrth(pix, 1));
      if (shown && orientation == 5) pixFlipLR(shown.get(), shown.get());
      if (shown && orientation == 7) pixFlipTB(shown.get(), shown.get());
      break;
    case 8:
      shown.reset(pixRotateOrth(pix, 3));
      break;
    default:
      return pgorient_host::PixPtr(pixCopy(nullptr, pix));
  }
  if (shown && orientation >= 5) pixSetResolution(shown.get(), pixGetYRes(pix), pixGetXRes(pix));
  return shown;
}

}  // namespace pgorient_tools
