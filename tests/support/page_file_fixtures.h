// Image files built byte by byte for the tests of the tool's page reading:
// TIFF files of any number of pages whose chain can be cut or looped, and
// headers that declare more pixels than their files hold.
#ifndef PGORIENT_TESTS_SUPPORT_PAGE_FILE_FIXTURES_H
#define PGORIENT_TESTS_SUPPORT_PAGE_FILE_FIXTURES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pgorient_test_pages {

struct TiffPage {
  uint32_t width = 8;
  uint32_t height = 8;
  uint16_t compression = 1;  // none
  uint16_t bitsPerSample = 1;
  uint16_t samplesPerPixel = 1;
  uint16_t photometric = 0;   // white is zero
  std::vector<uint8_t> data;  // the one strip as stored
};

// A white 1-bit page, stored uncompressed.
TiffPage WhiteTiffPage(uint32_t width, uint32_t height);

struct TiffBytes {
  std::vector<uint8_t> bytes;
  std::vector<size_t> directories;  // each page's directory offset
  std::vector<size_t> links;        // where each directory's next-page link lies
};

// A classic TIFF, little-endian unless bigEndian, each page's data followed
// by its directory.
TiffBytes MakeTiff(const std::vector<TiffPage>& pages, bool bigEndian = false);

// Stores value at offset in the file's byte order.
void PutTiffLong(TiffBytes& tiff, size_t offset, uint32_t value);

// A PNG of the given header, a few bytes of image data and its end: its
// header passes, its pixels are missing.
std::vector<uint8_t> PngWithHeaderOnly(uint32_t width, uint32_t height, uint8_t bitDepth,
                                       uint8_t colourType);

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace pgorient_test_pages

#endif  // PGORIENT_TESTS_SUPPORT_PAGE_FILE_FIXTURES_H
