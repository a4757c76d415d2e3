// FuzzPage and DrawPage: the fuzzed page and the operations that draw it.
#include "fuzz_page.h"

#include <algorithm>
#include <cstring>

namespace pgorient_fuzz {

// Holds a 1-bit page as separately allocated rows and paints it from fuzzer input, most
// significant bit leftmost. DrawPage reads a short list of operations and turns each into calls of
// Fill, Noise or PutBytes, which write through Row(). The last two can overwrite the bits past a
// row's last pixel, so RestorePadding puts the junk back before they return. For width 10 a row
// takes 2 bytes and padMask_ is 0x3F, the six spare low bits; a width divisible by 8 gives mask 0.
FuzzPage::FuzzPage(int32_t width, int32_t height, uint8_t padJunk)
    : width_(width),
      height_(height),
      rowBytes_((width + 7) / 8),
      padMask_(static_cast<uint8_t>(width % 8 == 0 ? 0 : 0xFF >> (width % 8))),
      padJunk_(padJunk),
      table_(new const uint8_t*[static_cast<size_t>(height)]) {
  for (int32_t y = 0; y < height_; ++y) {
    storage_.emplace_back(new uint8_t[static_cast<size_t>(rowBytes_)]());
    // The pointer stays valid while storage_ grows, because growing moves the unique_ptrs and not
    // the blocks they own.
    table_[static_cast<size_t>(y)] = storage_.back().get();
    RestorePadding(y);
  }
}

// Padding bits are copied too, so a write that touches only them still shows in a comparison.
std::vector<uint8_t> FuzzPage::Snapshot() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(rowBytes_) * static_cast<size_t>(height_));
  for (const auto& row : storage_) bytes.insert(bytes.end(), row.get(), row.get() + rowBytes_);
  return bytes;
}

// Needs a width of at least 1, since it indexes rowBytes_ - 1. With mask 0x3F and junk 0xFF, a
// last byte of 0xC0 becomes 0xFF.
void FuzzPage::RestorePadding(int32_t y) {
  uint8_t& last = Row(y)[rowBytes_ - 1];
  last = static_cast<uint8_t>((last & ~padMask_) | (padJunk_ & padMask_));
}

// All four edges are inclusive. They are clipped as 64-bit values before narrowing; a rectangle
// wholly off the page ends up with l > r or t > b and draws nothing.
void FuzzPage::Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t ink) {
  const int32_t l = static_cast<int32_t>(std::max<int64_t>(left, 0));
  const int32_t t = static_cast<int32_t>(std::max<int64_t>(top, 0));
  const int32_t r = static_cast<int32_t>(std::min<int64_t>(right, width_ - 1));
  const int32_t b = static_cast<int32_t>(std::min<int64_t>(bottom, height_ - 1));
  if (l > r || t > b) return;
  for (int32_t y = t; y <= b; ++y) {
    uint8_t* const row = Row(y);
    // Each pass handles the part of the span within one byte. For l = 3, r = 12 the masks are
    // 0x1F, then 0xF8, and x goes 3, 8, 13.
    for (int32_t x = l; x <= r;) {
      const int32_t byte = x >> 3;
      const int32_t first = x & 7;
      const int32_t last = std::min(7, first + (r - x));
      const uint8_t mask = static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
      if (ink == 1) row[byte] = static_cast<uint8_t>(row[byte] | mask);
      if (ink == 0) row[byte] = static_cast<uint8_t>(row[byte] & ~mask);
      if (ink == 2) row[byte] = static_cast<uint8_t>(row[byte] ^ mask);
      x += last - first + 1;
    }
    RestorePadding(y);
  }
}

// Only sets pixels, roughly density out of 256 of them; density 0 sets none. The low seed bit is
// forced to 1, so seeds 4 and 5 draw the same noise.
void FuzzPage::Noise(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t seed,
                     uint8_t density) {
  const int32_t l = static_cast<int32_t>(std::max<int64_t>(left, 0));
  const int32_t t = static_cast<int32_t>(std::max<int64_t>(top, 0));
  const int32_t r = static_cast<int32_t>(std::min<int64_t>(right, width_ - 1));
  const int32_t b = static_cast<int32_t>(std::min<int64_t>(bottom, height_ - 1));
  uint32_t state = seed | 1u;
  // A bounded number of pixels keeps every input quick.
  int64_t budget = int64_t{1} << 20;
  for (int32_t y = t; y <= b && budget > 0; ++y) {
    // Charged per whole row before drawing it, so the last row is finished even if it overruns:
    // rows 2000 pixels wide stop after 525.
    budget -= r - l + 1;
    uint8_t* const row = Row(y);
    for (int32_t x = l; x <= r; ++x) {
      state = state * 1664525u + 1013904223u;
      if ((state >> 24) < density)
        row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | 0x80 >> (x & 7));
    }
    RestorePadding(y);
  }
}

void FuzzPage::PutBytes(int32_t row, int32_t byteOffset, const std::vector<uint8_t>& bytes) {
  int64_t y = row;
  int64_t at = byteOffset;
  for (const uint8_t value : bytes) {
    // Wrapping waits for the next byte, so y still names the last row written when the loop ends.
    // With 3-byte rows, 5 bytes from offset 2 fill one, three and one byte of successive rows.
    if (at >= rowBytes_) {
      at = 0;
      ++y;
    }
    if (y >= height_) return;
    Row(static_cast<int32_t>(y))[at++] = value;
    if (at == rowBytes_) RestorePadding(static_cast<int32_t>(y));
  }
  // Covers a run that ends in mid-row; y can equal height_ when the caller starts below the page.
  if (y < height_) RestorePadding(static_cast<int32_t>(y));
}

namespace {

// Lines of glyph boxes: along x for a horizontal block, along y for a
// vertical one; a glyph is solid, or an outline with a stroke across.
void DrawTextBlock(FuzzPage& page, FuzzedDataProvider& in) {
  const int64_t left = in.ConsumeIntegralInRange<int32_t>(0, page.Width() - 1);
  const int64_t top = in.ConsumeIntegralInRange<int32_t>(0, page.Height() - 1);
  const int64_t right = left + in.ConsumeIntegralInRange<int32_t>(0, page.Width());
  const int64_t bottom = top + in.ConsumeIntegralInRange<int32_t>(0, page.Height());
  const bool vertical = in.ConsumeBool();
  const bool hollow = in.ConsumeBool();
  const int32_t pitch = in.ConsumeIntegralInRange<int32_t>(2, 160);
  const int32_t thickness = in.ConsumeIntegralInRange<int32_t>(1, pitch);
  const int32_t glyph = in.ConsumeIntegralInRange<int32_t>(2, 120);
  const int32_t gap = in.ConsumeIntegralInRange<int32_t>(0, 60);
  const int64_t across0 = vertical ? left : top;
  // Clipped to the page here, so the loops below draw only whole glyphs instead of cut ones.
  const int64_t across1 =
      std::min<int64_t>(vertical ? right : bottom, (vertical ? page.Width() : page.Height()) - 1);
  const int64_t along0 = vertical ? top : left;
  const int64_t along1 =
      std::min<int64_t>(vertical ? bottom : right, (vertical ? page.Height() : page.Width()) - 1);
  // Lines from 10 to 99 with pitch 30 and thickness 20 start at 10, 40 and 70. The minimum pitch
  // and glyph of 2 keep both loops advancing.
  for (int64_t a = across0; a + thickness - 1 <= across1; a += pitch) {
    for (int64_t g = along0; g + glyph - 1 <= along1; g += glyph + gap) {
      const int64_t x0 = vertical ? a : g;
      const int64_t y0 = vertical ? g : a;
      const int64_t x1 = vertical ? a + thickness - 1 : g + glyph - 1;
      const int64_t y1 = vertical ? g + glyph - 1 : a + thickness - 1;
      if (!hollow) {
        page.Fill(x0, y0, x1, y1, 1);
        continue;
      }
      page.Fill(x0, y0, x1, y0, 1);
      page.Fill(x0, y1, x1, y1, 1);
      page.Fill(x0, y0, x0, y1, 1);
      page.Fill(x1, y0, x1, y1, 1);
      // The middle stroke is horizontal for vertical blocks as well.
      page.Fill(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, 1);
    }
  }
}

}  // namespace

void DrawPage(FuzzPage& page, FuzzedDataProvider& in) {
  const int32_t operations = in.ConsumeIntegralInRange<int32_t>(0, 12);
  for (int32_t i = 0; i < operations; ++i) {
    const uint8_t op = in.ConsumeIntegral<uint8_t>() % 5;
    if (op == 0) {
      DrawTextBlock(page, in);
      continue;
    }
    // Starting at -8 or at the full width lets rectangles hang over or miss the page, which
    // exercises the clipping.
    const int64_t left = in.ConsumeIntegralInRange<int32_t>(-8, page.Width());
    const int64_t top = in.ConsumeIntegralInRange<int32_t>(-8, page.Height());
    const int64_t right = left + in.ConsumeIntegralInRange<int32_t>(0, page.Width());
    const int64_t bottom = top + in.ConsumeIntegralInRange<int32_t>(0, page.Height());
    if (op == 1) page.Fill(left, top, right, bottom, 1);  // bars and rule lines
    if (op == 2) page.Fill(left, top, right, bottom, 2);
    if (op == 3) {
      // Read in its own statement, because the order in which call arguments are evaluated is
      // unspecified and the same input must draw the same page.
      const uint32_t seed = in.ConsumeIntegral<uint32_t>();
      page.Noise(left, top, right, bottom, seed, in.ConsumeIntegral<uint8_t>());
    }
    if (op == 4) {
      const size_t count = in.ConsumeIntegralInRange<size_t>(0, 4096);
      const int32_t offset = in.ConsumeIntegralInRange<int32_t>(0, (page.Width() + 7) / 8 - 1);
      // PutBytes does not clip a negative row, so top is raised to 0 first.
      page.PutBytes(static_cast<int32_t>(std::max<int64_t>(top, 0)), offset,
                    in.ConsumeBytes<uint8_t>(count));
    }
  }
}

}  // namespace pgorient_fuzz
