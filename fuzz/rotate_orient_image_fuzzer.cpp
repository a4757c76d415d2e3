// Fuzzer of RotateOrientImage: every destination pixel against the plain
// per-pixel turn, nothing written past a row's last byte, nothing at all for
// input it turns down, the source untouched and the inverse turn restoring it.
//
// Input, read with FuzzedDataProvider (integers from the end, bytes from the
// front):
//   u8  geometry   0..2: W and H of 1 to 2^k pixels, k in 0..10 each;
//                  3: W and H any values, so that they may be 0 or less
//                  (values above 0 are folded into 1..2048)
//   u8  depth      below 250: 1, 8 or 24 by depth % 3; else bitCount is the
//                  next int32, whatever it holds
//   u8  turn       below 240: rotation 1 + turn % 3; else the next int32
//   u8  nulls      255: null record, 254: null srcRows, 253: null dstRows
//   u8  k, int32 W, u8 k, int32 H   (geometry 0..2; two int32 for geometry 3)
//   u8  junk       the source's padding bits and the destination's bytes
//                  before the call
//   the remaining bytes, repeated: the source's pixel bytes (row after row);
//   none leaves the source white.
// H is halved until source and destination take 2 MB at most.
// Source rows are separate blocks of exactly their pixel bytes, destination
// rows their pixel bytes and a guard; every row table holds exactly its rows,
// so that AddressSanitizer sees any access past them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_allocator.h"
#include "fuzz_check.h"
#include "pgorient/pgorient.h"
#include "turn_reference.h"

namespace pgorient_fuzz {

using pgorient_test::PixelAt;
using pgorient_test::RowBytes;
using pgorient_test::TurnSource;
namespace {

constexpr int64_t kMaxBytes = 1 << 21;
constexpr int32_t kGuard = 8;
constexpr uint8_t kGuardByte = 0xA5;

// A row-table image: rows of rowBytes pixel bytes and guard bytes after them.
struct TableImage {
  TableImage(int32_t rowCount, int64_t pixelBytes, int32_t guard, uint8_t fill)
      : count(rowCount),
        rowBytes(pixelBytes),
        guardBytes(guard),
        table(new uint8_t*[static_cast<size_t>(rowCount)]) {
    for (int32_t r = 0; r < count; ++r) {
      storage.emplace_back(new uint8_t[static_cast<size_t>(rowBytes + guardBytes)]);
      table[static_cast<size_t>(r)] = storage.back().get();
      std::memset(Row(r), fill, static_cast<size_t>(rowBytes));
      std::memset(Row(r) + rowBytes, kGuardByte, static_cast<size_t>(guardBytes));
    }
  }

  bool GuardsIntact() const {
    for (int32_t r = 0; r < count; ++r) {
      for (int32_t g = 0; g < guardBytes; ++g) {
        if (Row(r)[rowBytes + g] != kGuardByte) return false;
      }
    }
    return true;
  }

  uint8_t* Row(int32_t r) const { return table[static_cast<size_t>(r)]; }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> all;
    for (int32_t r = 0; r < count; ++r) all.insert(all.end(), Row(r), Row(r) + rowBytes);
    return all;
  }

  int32_t count;
  int64_t rowBytes;
  int32_t guardBytes;
  std::unique_ptr<uint8_t*[]> table;
  std::vector<std::unique_ptr<uint8_t[]>> storage;
};

struct TurnCase {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitCount = 1;
  int32_t rotation = 1;
  uint8_t nulls = 0;
  uint8_t junk = 0;
};

int32_t SideLength(FuzzedDataProvider& in) {
  const int32_t k = in.ConsumeIntegralInRange<int32_t>(0, 10);
  return in.ConsumeIntegralInRange<int32_t>(1, 1 << k);
}

TurnCase ReadCase(FuzzedDataProvider& in) {
  TurnCase c;
  const uint8_t geometry = in.ConsumeIntegral<uint8_t>() % 4;
  const uint8_t depth = in.ConsumeIntegral<uint8_t>();
  const uint8_t turn = in.ConsumeIntegral<uint8_t>();
  c.nulls = in.ConsumeIntegral<uint8_t>();
  static const int32_t kDepths[] = {1, 8, 24};
  c.bitCount = depth < 250 ? kDepths[depth % 3] : in.ConsumeIntegral<int32_t>();
  c.rotation = turn < 240 ? 1 + turn % 3 : in.ConsumeIntegral<int32_t>();
  if (geometry < 3) {
    c.width = SideLength(in);
    c.height = SideLength(in);
  } else {
    // Any value, positive ones folded into a size that can be allocated.
    c.width = in.ConsumeIntegral<int32_t>();
    c.height = in.ConsumeIntegral<int32_t>();
    if (c.width > 0) c.width = 1 + (c.width - 1) % 2048;
    if (c.height > 0) c.height = 1 + (c.height - 1) % 2048;
  }
  c.junk = in.ConsumeIntegral<uint8_t>();
  return c;
}

bool Supported(const TurnCase& c) {
  return (c.bitCount == 1 || c.bitCount == 8 || c.bitCount == 24) && c.rotation >= 1 &&
         c.rotation <= 3 && c.width > 0 && c.height > 0;
}

// Fills the source's pixel bytes from the input; the bits of a 1-bit row
// past its last pixel get junk, which no destination pixel may show.
void FillSource(TableImage& src, const TurnCase& c, const std::vector<uint8_t>& pixels) {
  size_t next = 0;
  for (int32_t r = 0; r < src.count; ++r) {
    for (int64_t b = 0; b < src.rowBytes; ++b) {
      src.Row(r)[b] = pixels.empty() ? 0 : pixels[next++ % pixels.size()];
    }
    const int32_t spare = static_cast<int32_t>(src.rowBytes * 8 - int64_t{c.width} * c.bitCount);
    if (c.bitCount == 1 && spare > 0) {
      uint8_t& last = src.Row(r)[src.rowBytes - 1];
      const uint8_t padMask = static_cast<uint8_t>((1u << spare) - 1);
      last = static_cast<uint8_t>((last & ~padMask) | (c.junk & padMask));
    }
  }
}

int32_t Rotate(int32_t width, int32_t height, int32_t bitCount, int32_t rotation,
               const uint8_t* const* srcRows, uint8_t* const* dstRows) {
  RotateParam param;
  std::memset(&param, 0, sizeof param);  // the padding too, for the byte check
  param.width = width;
  param.height = height;
  param.bitCount = bitCount;
  param.srcRows = srcRows;
  param.dstRows = dstRows;
  param.rotation = rotation;
  uint8_t before[sizeof param];
  std::memcpy(before, &param, sizeof param);
  ArmAllocator(0, 0, false);
  const int32_t result = RotateOrientImage(&param);
  FUZZ_CHECK(result == 0);
  FUZZ_CHECK(Allocations() == 0);
  FUZZ_CHECK(std::memcmp(&param, before, sizeof param) == 0);
  return result;
}

// Every destination pixel comes from its source pixel under the turn, and a
// 1-bit row's bits past its last pixel are 0.
void CheckTurn(const TableImage& src, const TableImage& dst, const TurnCase& c) {
  const int32_t rows = c.rotation == 2 ? c.height : c.width;
  const int32_t pixels = c.rotation == 2 ? c.width : c.height;
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < pixels; ++j) {
      int32_t sr = 0;
      int32_t sp = 0;
      TurnSource(c.width, c.height, c.rotation, i, j, &sr, &sp);
      FUZZ_CHECK(PixelAt(dst.Row(i), c.bitCount, j) == PixelAt(src.Row(sr), c.bitCount, sp));
    }
    if (c.bitCount == 1 && pixels % 8 != 0) {
      const uint8_t last = dst.Row(i)[dst.rowBytes - 1];
      FUZZ_CHECK((last & ((1u << (8 - pixels % 8)) - 1)) == 0);
    }
  }
}

void RunCase(const TurnCase& c, const std::vector<uint8_t>& pixels) {
  if (!Supported(c)) {
    // Whatever the record says, nothing is read past one row nor written.
    TableImage src(1, 8, 0, c.junk);
    TableImage dst(1, 8, kGuard, c.junk);
    const std::vector<uint8_t> before = dst.Bytes();
    Rotate(c.width, c.height, c.bitCount, c.rotation, src.table.get(), dst.table.get());
    FUZZ_CHECK(dst.Bytes() == before && dst.GuardsIntact());
    return;
  }
  const bool quarter = c.rotation != 2;
  TableImage src(c.height, RowBytes(c.width, c.bitCount), 0, 0);
  FillSource(src, c, pixels);
  const std::vector<uint8_t> source = src.Bytes();
  TableImage dst(quarter ? c.width : c.height, RowBytes(quarter ? c.height : c.width, c.bitCount),
                 kGuard, c.junk);

  if (c.nulls >= 253) {
    const uint8_t* const* srcRows = c.nulls == 254 ? nullptr : src.table.get();
    uint8_t* const* dstRows = c.nulls == 253 ? nullptr : dst.table.get();
    const std::vector<uint8_t> before = dst.Bytes();
    if (c.nulls == 255) {
      FUZZ_CHECK(RotateOrientImage(nullptr) == 0);
    } else {
      Rotate(c.width, c.height, c.bitCount, c.rotation, srcRows, dstRows);
    }
    FUZZ_CHECK(dst.Bytes() == before && dst.GuardsIntact());
    return;
  }

  Rotate(c.width, c.height, c.bitCount, c.rotation, src.table.get(), dst.table.get());
  FUZZ_CHECK(src.Bytes() == source);
  FUZZ_CHECK(dst.GuardsIntact());
  CheckTurn(src, dst, c);

  // The inverse turn restores every source pixel.
  const int32_t inverse = 4 - c.rotation;
  TableImage back(c.height, src.rowBytes, kGuard, static_cast<uint8_t>(~c.junk));
  Rotate(quarter ? c.height : c.width, quarter ? c.width : c.height, c.bitCount, inverse,
         dst.table.get(), back.table.get());
  FUZZ_CHECK(back.GuardsIntact());
  for (int32_t y = 0; y < c.height; ++y) {
    for (int32_t x = 0; x < c.width; ++x) {
      FUZZ_CHECK(PixelAt(back.Row(y), c.bitCount, x) == PixelAt(src.Row(y), c.bitCount, x));
    }
  }
}

}  // namespace
}  // namespace pgorient_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pgorient_fuzz;
  FuzzedDataProvider in(data, size);
  TurnCase c = ReadCase(in);
  const std::vector<uint8_t> pixels = in.ConsumeRemainingBytes<uint8_t>();
  if (Supported(c)) {
    // Keeps every input quick: the taller side gives way.
    const int64_t perRow = RowBytes(c.width, c.bitCount) + kGuard;
    while (perRow * c.height > kMaxBytes || RowBytes(c.height, c.bitCount) * c.width > kMaxBytes) {
      c.height /= 2;
    }
  }
  RunCase(c, pixels);
  return 0;
}
