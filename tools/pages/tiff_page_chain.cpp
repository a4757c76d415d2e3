// Classic TIFF directories are a 2-byte entry count, 12-byte entries and a
// 4-byte link; BigTIFF's are 8, 20 and 8 bytes.
#include "tiff_page_chain.h"

#include <unordered_set>

namespace pgorient_tools {
namespace {

// Walks the linked directories of a classic or BigTIFF file held in memory, recording the offset
// and compression of each, and can rewrite the header so that a chosen directory comes first. The
// header settles byte order and format; after that each directory is bounds-checked with Fits
// before Number reads it, since Number checks nothing itself. The offsets collected by the walk
// are what PointHeaderAtPage later writes back, in the file's own byte order and width.
class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size, bool bigEndian)
      : bytes_(bytes), size_(size), bigEndian_(bigEndian) {}

  bool Fits(uint64_t offset, uint64_t length) const {
    // Subtracting once offset is known to be within size_ avoids the wraparound that offset +
    // length could have: with size 100, offset 96 and length 8 fail because 8 > 4.
    return offset <= size_ && length <= size_ - offset;
  }

  // An unsigned number of width bytes at offset, which Fits.
  uint64_t Number(uint64_t offset, int width) const {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
      // Takes the most significant byte first in either order: little-endian 2A 00 reads index 1,
      // then index 0, giving 42.
      const uint64_t byte = bytes_[offset + static_cast<uint64_t>(bigEndian_ ? i : width - 1 - i)];
      value = (value << 8) | byte;
    }
    return value;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  bool bigEndian_;
};

constexpr uint64_t kCompressionTag = 259;
constexpr uint64_t kShort = 3;
constexpr uint64_t kLong = 4;

// The value of the Compression tag among a directory's entries, which lie
// within the bytes; values are left-justified in the entry's value field.
uint32_t Compression(const Reader& reader, uint64_t first, uint64_t entries, bool big) {
  const uint64_t entryWidth = big ? 20 : 12, valueAt = big ? 12 : 8;
  for (uint64_t i = 0; i < entries; ++i) {
    const uint64_t entry = first + i * entryWidth;
    if (reader.Number(entry, 2) != kCompressionTag) continue;
    const uint64_t type = reader.Number(entry + 2, 2);
    // Only two bytes are read here: a big-endian 5 is stored as 00 05 00 00, which as four bytes
    // would give 327680.
    if (type == kShort) return static_cast<uint32_t>(reader.Number(entry + valueAt, 2));
    if (type == kLong) return static_cast<uint32_t>(reader.Number(entry + valueAt, 4));
    // A tag of another type gives 0, which stays distinct from the 1 returned when the tag is
    // missing.
    return 0;
  }
  return 1;
}

}  // namespace

TiffPageChain WalkTiffPageChain(const uint8_t* bytes, size_t size) {
  TiffPageChain chain;
  if (size < 8 || bytes[0] != bytes[1] || (bytes[0] != 'I' && bytes[0] != 'M')) return chain;
  const Reader reader(bytes, size, bytes[0] == 'M');
  const uint64_t version = reader.Number(2, 2);
  const bool big = version == 43;
  if (version != 42 && !big) return chain;
  if (big && (size < 16 || reader.Number(4, 2) != 8 || reader.Number(6, 2) != 0)) return chain;

  chain.bigTiff = big;
  const int countWidth = big ? 8 : 2, entryWidth = big ? 20 : 12, linkWidth = big ? 8 : 4;
  uint64_t offset = big ? reader.Number(8, 8) : reader.Number(4, 4);
  std::unordered_set<uint64_t> seen;
  while (offset != 0) {
    if (!reader.Fits(offset, static_cast<uint64_t>(countWidth))) {
      chain.end = TiffChainEnd::kCutShort;
      return chain;
    }
    const uint64_t entries = reader.Number(offset, countWidth);
    // At most size, since Fits has passed, so size - linkAt below cannot wrap.
    const uint64_t linkAt = offset + static_cast<uint64_t>(countWidth);
    // entries is at most 2^64 - 1, so compare before multiplying.
    if (entries > (size - linkAt) / static_cast<uint64_t>(entryWidth) ||
        !reader.Fits(linkAt + entries * static_cast<uint64_t>(entryWidth),
                     static_cast<uint64_t>(linkWidth))) {
      chain.end = TiffChainEnd::kCutShort;
      return chain;
    }
    // Guarantees that the walk ends, as each round must add a new offset within the bytes: links
    // 8, 200, 8 give two directories and kLoop.
    if (!seen.insert(offset).second) {
      chain.end = TiffChainEnd::kLoop;
      return chain;
    }
    chain.directories.push_back({offset, Compression(reader, linkAt, entries, big)});
    offset = reader.Number(linkAt + entries * static_cast<uint64_t>(entryWidth), linkWidth);
  }
  // Also reached with no directories, when the header's first offset is 0.
  chain.end = TiffChainEnd::kComplete;
  return chain;
}

// Needs page < chain.pages(). Only the header field changes, so the chain's offsets stay valid and
// later calls can pick another page.
void PointHeaderAtPage(uint8_t* bytes, const TiffPageChain& chain, size_t page) {
  const bool bigEndian = bytes[0] == 'M';
  const int width = chain.bigTiff ? 8 : 4;
  uint8_t* field = bytes + (chain.bigTiff ? 8 : 4);
  const uint64_t offset = chain.directories[page].offset;
  for (int i = 0; i < width; ++i)
    field[bigEndian ? width - 1 - i : i] = static_cast<uint8_t>(offset >> (8 * i));
}

}  // namespace pgorient_tools
