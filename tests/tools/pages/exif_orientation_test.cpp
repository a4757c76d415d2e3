// A JPEG's Exif orientation found in either byte order and past other
// segments, anything damaged or unknown read as stored, and the pixels shown
// as a viewer shows them, through to the page the tool reads.
#include "exif_orientation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "page_source.h"

namespace {

using pgorient_host::PixPtr;
using Bytes = std::vector<uint8_t>;

// The casts keep only the low eight bits of each shift, so a value wider than 16 bits loses its
// upper part.
void Put16(Bytes& out, bool little, uint32_t v) {
  if (little) {
    out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  } else {
    out.insert(out.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
  }
}

// Both halves go through Put16, so the order of the halves has to follow the order of the bytes: 8
// becomes 08 00 00 00 little-endian and 00 00 00 08 big-endian.
void Put32(Bytes& out, bool little, uint32_t v) {
  Put16(out, little, little ? v & 0xFFFF : v >> 16);
  Put16(out, little, little ? v >> 16 : v & 0xFFFF);
}

// An Exif segment whose first directory holds one entry of tag, type and
// value after a tag that is not the orientation's.
Bytes ExifSegment(bool little, uint16_t tag, uint16_t type, uint16_t value,
                  uint32_t directory = 8) {
  Bytes tiff = {little ? uint8_t{'I'} : uint8_t{'M'}, little ? uint8_t{'I'} : uint8_t{'M'}};
  Put16(tiff, little, 42);
  // The offset counts from the start of the TIFF header, which is 8 bytes long, so 8 points at the
  // directory written next. Another value moves only the pointer: the entries stay where they are.
  Put32(tiff, little, directory);
  Put16(tiff, little, 2);
  for (const uint16_t entryTag : {uint16_t{0x010F}, tag}) {
    Put16(tiff, little, entryTag);
    Put16(tiff, little, entryTag == tag ? type : 2);
    Put32(tiff, little, 1);
    // A short fills the first two of the entry's four value bytes in either byte order, so the
    // padding comes after it.
    Put16(tiff, little, entryTag == tag ? value : 0);
    Put16(tiff, little, 0);
  }
  Put32(tiff, little, 0);
  Bytes segment = {0xFF, 0xE1};
  // JPEG lengths are big-endian whatever the TIFF inside uses. The length counts itself and the
  // six Exif bytes but not the marker: 38 bytes of TIFF give 46.
  Put16(segment, false, static_cast<uint32_t>(tiff.size() + 8));
  segment.insert(segment.end(), {'E', 'x', 'i', 'f', 0, 0});
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  return segment;
}

// The scan header is empty and no frame comes before it, so these bytes serve for walking the
// segments, not for decoding.
Bytes Jpeg(const std::vector<Bytes>& segments) {
  Bytes bytes = {0xFF, 0xD8};
  for (const Bytes& segment : segments) bytes.insert(bytes.end(), segment.begin(), segment.end());
  bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
  return bytes;
}

TEST(JpegExifOrientationTest, FindsTheTagInEitherByteOrderAndReadsTheRestAsStored) {
  const Bytes jfif = {0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0};
  Bytes cutShort = Jpeg({ExifSegment(true, 0x0112, 3, 6)});
  // The whole file is 56 bytes. At 30 the segment still declares its 46 bytes, but the data ends
  // inside the first entry, before the orientation's.
  cutShort.resize(30);
  // Damage and absence both expect 1, the value for pixels shown as stored. The entry of type 4
  // holds a little-endian 6 that would read the same as a long, so only its type can rule it out.
  const struct {
    const char* what;
    Bytes bytes;
    int orientation;
  } cases[] = {
      {"little-endian", Jpeg({ExifSegment(true, 0x0112, 3, 6)}), 6},
      {"big-endian", Jpeg({ExifSegment(false, 0x0112, 3, 8)}), 8},
      {"after a JFIF segment", Jpeg({jfif, ExifSegment(true, 0x0112, 3, 3)}), 3},
      {"no Exif", Jpeg({jfif}), 1},
      {"no orientation tag", Jpeg({ExifSegment(true, 0x0110, 3, 6)}), 1},
      {"an orientation Exif does not name", Jpeg({ExifSegment(true, 0x0112, 3, 9)}), 1},
      {"not a short", Jpeg({ExifSegment(true, 0x0112, 4, 6)}), 1},
      {"its directory past the segment", Jpeg({ExifSegment(true, 0x0112, 3, 6, 4000)}), 1},
      {"cut short", cutShort, 1},
      {"not a JPEG", Bytes{0x89, 'P', 'N', 'G'}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pgorient_tools::JpegExifOrientation(c.bytes.data(), c.bytes.size()), c.orientation)
        << c.what;
}

// Pixel (x, y) of the shown image is pixel at(x, y) of the stored one,
// 3 x 2 pixels stored at 300 x 150 dpi.
TEST(ApplyExifOrientationTest, ShowsThePixelsAsAViewerDoes) {
  constexpr int kWidth = 3, kHeight = 2;
  PixPtr stored(pixCreate(kWidth, kHeight, 8));
  // The values run 1 2 3 over 4 5 6, all different and none 0, so a pixel in the wrong place
  // cannot match by chance.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixSetPixel(stored.get(), x, y, static_cast<l_uint32>(1 + x + kWidth * y));
  pixSetResolution(stored.get(), 300, 150);
  using At = std::function<std::pair<int, int>(int, int)>;
  // With orientation 6 the shown image is 2 x 3: its (0, 0) comes from stored (0, 1), which is 4,
  // and its rows read 4 1, 5 2, 6 3, a quarter turn clockwise.
  const struct {
    int orientation;
    At at;
  } cases[] = {
      {1, [](int x, int y) { return std::make_pair(x, y); }},
      {2, [](int x, int y) { return std::make_pair(kWidth - 1 - x, y); }},
      {3, [](int x, int y) { return std::make_pair(kWidth - 1 - x, kHeight - 1 - y); }},
      {4, [](int x, int y) { return std::make_pair(x, kHeight - 1 - y); }},
      {5, [](int x, int y) { return std::make_pair(y, x); }},
      {6, [](int x, int y) { return std::make_pair(y, kHeight - 1 - x); }},
      {7, [](int x, int y) { return std::make_pair(kWidth - 1 - y, kHeight - 1 - x); }},
      {8, [](int x, int y) { return std::make_pair(kWidth - 1 - y, x); }},
  };
  for (const auto& c : cases) {
    const PixPtr shown = pgorient_tools::ApplyExifOrientation(stored.get(), c.orientation);
    ASSERT_TRUE(shown) << c.orientation;
    // Orientations 5 to 8 swap the axes, so width and height change places and the two resolutions
    // go with them.
    const bool turned = c.orientation >= 5;
    ASSERT_EQ(pixGetWidth(shown.get()), turned ? kHeight : kWidth) << c.orientation;
    ASSERT_EQ(pixGetHeight(shown.get()), turned ? kWidth : kHeight) << c.orientation;
    EXPECT_EQ(pixGetXRes(shown.get()), turned ? 150 : 300) << c.orientation;
    EXPECT_EQ(pixGetYRes(shown.get()), turned ? 300 : 150) << c.orientation;
    for (int y = 0; y < pixGetHeight(shown.get()); ++y)
      for (int x = 0; x < pixGetWidth(shown.get()); ++x) {
        l_uint32 got = 0, want = 0;
        const auto [sx, sy] = c.at(x, y);
        pixGetPixel(shown.get(), x, y, &got);
        // All eight cases read the same stored image, so the comparison also relies on the calls
        // leaving it unchanged.
        pixGetPixel(stored.get(), sx, sy, &want);
        EXPECT_EQ(got, want) << "orientation " << c.orientation << " at " << x << ", " << y;
      }
  }
}

// A photo stored on its side with orientation 6 comes to the tool upright
// and tall; the same JPEG without the segment as stored.
TEST(ApplyExifOrientationTest, TheToolReadsAJpegAsItIsShown) {
  PixPtr wide(pixCreate(40, 20, 8));
  pixSetAll(wide.get());
  l_uint8* data = nullptr;
  size_t size = 0;
  ASSERT_EQ(pixWriteMem(&data, &size, wide.get(), IFF_JFIF_JPEG), 0);
  // Leptonica allocated the buffer, so it is copied here and then released with lept_free.
  const Bytes plain(data, data + size);
  lept_free(data);
  Bytes tagged = plain;
  const Bytes exif = ExifSegment(false, 0x0112, 3, 6);
  // The segment goes in right after the two bytes of the start marker, ahead of everything the
  // encoder wrote.
  tagged.insert(tagged.begin() + 2, exif.begin(), exif.end());
  for (const auto& [bytes, width] : {std::make_pair(plain, 40), std::make_pair(tagged, 20)}) {
    const auto file = pgorient_tools::OpenPageBytes(bytes, "photo.jpg", {});
    const pgorient_tools::SourcePage page = file->Page(0);
    ASSERT_TRUE(page.error.empty()) << page.error;
    EXPECT_EQ(pixGetWidth(page.pixels.get()), width);
    // The sides add up to 60 either way: 40 x 20 as stored, 20 x 40 once turned.
    EXPECT_EQ(pixGetHeight(page.pixels.get()), 60 - width);
  }
}

}  // namespace
