// The header checks: the pixel limit, and the least bytes a format needs.
#include "page_checks.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

namespace {

using pgorient_tools::CheckPageHeader;
using pgorient_tools::PageHeader;
using pgorient_tools::ReadLimits;

// Builds a header from plain numbers, with no image behind it. tiffCompression matters to the TIFF
// cases and stays 0 for the others.
PageHeader Header(int format, int width, int height, int bits, int samples,
                  uint32_t tiffCompression = 0) {
  PageHeader header;
  header.format = format;
  header.width = width;
  header.height = height;
  header.bitsPerSample = bits;
  header.samplesPerPixel = samples;
  header.tiffCompression = tiffCompression;
  return header;
}

TEST(PageChecksTest, RefusesPagesOverTheLimitOrMoreThanTheirFileHolds) {
  // The A3 page has 278436976 pixels, just under the default limit of 300000000.
  const ReadLimits limits;  // A3 at 1200 dpi passes: 14032 x 19843
  // Several cases sit right at a boundary. The PNG of 12000 x 12000 with four samples decodes to
  // 576000000 bytes; divided by 1032 and rounded up that is 558140, the size accepted here. The
  // PNM needs 1000 x 1000 x 3 = 3000000 bytes and is refused with one less. The 1-bit TIFF with
  // compression 1 needs 1000000 / 8 = 125000 and is refused at 124999.
  const struct {
    PageHeader header;
    size_t fileBytes;
    const char* says;  // nullptr: accepted
  } cases[] = {
      {Header(IFF_PNG, 14032, 19843, 1, 1), 1 << 20, nullptr},
      {Header(IFF_PNG, 100000, 100000, 1, 1), 1 << 20, "more than the 300000000"},
      {Header(IFF_JFIF_JPEG, 60000, 60000, 8, 1), 1 << 20, "more than the 300000000"},
      // deflate gives at most 1032 bytes for one
      {Header(IFF_PNG, 12000, 12000, 8, 4), 74, "more than its 74 bytes can hold"},
      {Header(IFF_PNG, 12000, 12000, 8, 4), 576000000 / 1032 + 1, nullptr},
      {Header(IFF_PNM, 1000, 1000, 8, 3), 2999999, "bytes can hold"},
      {Header(IFF_PNM, 1000, 1000, 8, 3), 3000000, nullptr},
      {Header(IFF_TIFF, 1000, 1000, 1, 1, 1), 124999, "bytes can hold"},
      {Header(IFF_TIFF, 1000, 1000, 8, 1, 32773), 1000000 / 64 - 1, "bytes can hold"},
      // G4 and JPEG code a blank page in next to nothing
      {Header(IFF_TIFF, 10000, 10000, 1, 1, 4), 200, nullptr},
      {Header(IFF_JFIF_JPEG, 10000, 10000, 8, 3), 200, nullptr},
      {Header(IFF_PNG, 0, 10, 8, 1), 100, "header is damaged"},
  };
  for (const auto& c : cases) {
    const std::string error = CheckPageHeader(c.header, c.fileBytes, limits, "page.x");
    const std::string shown = std::to_string(c.header.width) + "x" +
                              std::to_string(c.header.height) + " in " +
                              std::to_string(c.fileBytes);
    if (c.says == nullptr) {
      // An empty string means that the page is accepted.
      EXPECT_EQ(error, "") << shown;
    } else {
      // The message has to open with the name passed in, followed by a space.
      EXPECT_EQ(error.rfind("page.x ", 0), 0u) << shown << ": " << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << shown << ": " << error;
    }
  }
}

TEST(PageChecksTest, TheLimitIsTheCallersAndTextNumbersNeedACharacterEach) {
  ReadLimits small;
  small.maxPixels = 100;
  // 10 x 10 is exactly the limit of 100 and passes; 10 x 11 is over it. The 1000 bytes are ample
  // for both, so the pixel limit alone decides.
  EXPECT_EQ(CheckPageHeader(Header(IFF_PNG, 10, 10, 8, 1), 1000, small, "p"), "");
  EXPECT_NE(CheckPageHeader(Header(IFF_PNG, 10, 11, 8, 1), 1000, small, "p"), "");
  PageHeader ascii = Header(IFF_PNM, 100, 100, 8, 3);
  ascii.asciiPnm = true;
  // 100 x 100 pixels of three samples are 30000 numbers, so 29999 characters are one too few.
  EXPECT_NE(CheckPageHeader(ascii, 29999, ReadLimits(), "p"), "");
  EXPECT_EQ(CheckPageHeader(ascii, 30000, ReadLimits(), "p"), "");
}

}  // namespace
