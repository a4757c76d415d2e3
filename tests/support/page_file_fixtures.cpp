// TIFF directories with the eight tags a strip page needs, PNG chunks with
// their CRCs.
#include "page_file_fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pgorient_test_pages {
namespace {

// Builds small TIFF and PNG files in memory and moves byte vectors to and from disk. Writer
// appends numbers in a chosen byte order, and both formats are assembled with it. MakeTiff also
// returns the offsets of its directories and links, which can be passed to PutTiffLong to redirect
// the page chain afterwards.
class Writer {
 public:
  explicit Writer(bool bigEndian) : bigEndian_(bigEndian) {}
  void Number(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
      // For the value 0x0102 in two bytes, big-endian shifts by 8 then 0 and stores 01 02;
      // little-endian shifts by 0 then 8 and stores 02 01. Bits above the width are dropped.
      const int shift = 8 * (bigEndian_ ? width - 1 - i : i);
      bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
  }
  std::vector<uint8_t> bytes;

 private:
  bool bigEndian_;
};

constexpr uint16_t kShort = 3, kLong = 4;

// Bitwise CRC-32 of the bytes from the given offset to the end. Negating the low bit gives a mask
// of all ones or zero, so the polynomial is applied only when that bit is set.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Writer length(true);
  length.Number(data.size(), 4);
  png.insert(png.end(), length.bytes.begin(), length.bytes.end());
  // The CRC covers the type and data but not the length, so its start is noted here.
  const size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Writer crc(true);
  crc.Number(Crc32(png, typeAt), 4);
  png.insert(png.end(), crc.bytes.begin(), crc.bytes.end());
}

}  // namespace

TiffPage WhiteTiffPage(uint32_t width, uint32_t height) {
  TiffPage page;
  page.width = width;
  page.height = height;
  // Rows are padded to whole bytes: width 10 and height 3 give 2 * 3 = 6 bytes.
  page.data.assign(static_cast<size_t>((width + 7) / 8) * height, 0);
  return page;
}

TiffBytes MakeTiff(const std::vector<TiffPage>& pages, bool bigEndian) {
  Writer out(bigEndian);
  out.bytes = {static_cast<uint8_t>(bigEndian ? 'M' : 'I'),
               static_cast<uint8_t>(bigEndian ? 'M' : 'I')};
  out.Number(42, 2);
  out.Number(0, 4);  // the first directory's offset, set below
  TiffBytes tiff;
  // The header's link lies at 4, after two byte-order marks and the two bytes of 42.
  size_t previousLink = 4;
  for (const TiffPage& page : pages) {
    const size_t dataAt = out.bytes.size();
    out.bytes.insert(out.bytes.end(), page.data.begin(), page.data.end());
    if (out.bytes.size() % 2 == 1) out.bytes.push_back(0);  // directories start on a word
    const size_t directory = out.bytes.size();
    // TIFF wants tags in ascending order, so a new entry must go in its sorted place. Rows per
    // strip equals the page height, which makes the data a single strip.
    const struct {
      uint16_t tag, type;
      uint32_t value;
    } entries[] = {{256, kLong, page.width},
                   {257, kLong, page.height},
                   {258, kShort, page.bitsPerSample},
                   {259, kShort, page.compression},
                   {262, kShort, page.photometric},
                   {273, kLong, static_cast<uint32_t>(dataAt)},
                   {277, kShort, page.samplesPerPixel},
                   {278, kLong, page.height},
                   {279, kLong, static_cast<uint32_t>(page.data.size())}};
    out.Number(std::size(entries), 2);
    for (const auto& entry : entries) {
      out.Number(entry.tag, 2);
      out.Number(entry.type, 2);
      out.Number(1, 4);
      // A short sits in the first two bytes of the four-byte value field in either byte order, so
      // the padding follows it.
      if (entry.type == kShort) {
        out.Number(entry.value, 2);
        out.Number(0, 2);
      } else {
        out.Number(entry.value, 4);
      }
    }
    tiff.directories.push_back(directory);
    // Taken before the link is written, so it is the link's own offset. The link stays 0, ending
    // the chain, unless another page follows.
    tiff.links.push_back(out.bytes.size());
    out.Number(0, 4);
    // The previous link, or the header, points here.
    Writer link(bigEndian);
    // For one 8 x 8 page the data lies at 8 and the directory at 16, so 16 is stored at offset 4.
    // The next link is at 16 + 2 + 9 * 12 = 126.
    link.Number(directory, 4);
    std::copy(link.bytes.begin(), link.bytes.end(),
              out.bytes.begin() + static_cast<std::ptrdiff_t>(previousLink));
    previousLink = tiff.links.back();
  }
  tiff.bytes = std::move(out.bytes);
  return tiff;
}

void PutTiffLong(TiffBytes& tiff, size_t offset, uint32_t value) {
  // The byte order is read back from the file's first mark. The four bytes at the offset must
  // already exist, as they are overwritten in place.
  Writer link(tiff.bytes[0] == 'M');
  link.Number(value, 4);
  std::copy(link.bytes.begin(), link.bytes.end(),
            tiff.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::vector<uint8_t> PngWithHeaderOnly(uint32_t width, uint32_t height, uint8_t bitDepth,
                                       uint8_t colourType) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Writer header(true);
  header.Number(width, 4);
  header.Number(height, 4);
  header.bytes.insert(header.bytes.end(), {bitDepth, colourType, 0, 0, 0});
  PngChunk(png, "IHDR", header.bytes);
  PngChunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00});  // the start of a deflate stream
  PngChunk(png, "IEND", {});
  return png;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers both open and
  // write.
  if (!file) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
}

}  // namespace pgorient_test_pages
