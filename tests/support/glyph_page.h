// Synthetic pages for the driver tests: lines of an asymmetric F-like glyph,
// running horizontally or vertically, turned by counterclockwise quarter
// turns, with the rectangles of their text lines.
#ifndef PGORIENT_TESTS_SUPPORT_GLYPH_PAGE_H
#define PGORIENT_TESTS_SUPPORT_GLYPH_PAGE_H

#include <cstdint>
#include <vector>

#include "pgorient/pgorient.h"

namespace pgorient_test {

// The glyph's square box; no quarter turn of the glyph equals another.
constexpr int32_t kGlyphSide = 28;
// Pixel (x, y) of the upright glyph, 0 <= x, y < kGlyphSide.
bool UprightGlyphPixel(int32_t x, int32_t y);

// A 1-bit page, most significant bit first, set bit black. Move only: the
// row table points into the page's own buffer.
struct TestPage {
  TestPage() = default;
  TestPage(int32_t w, int32_t h);
  TestPage(const TestPage&) = delete;
  TestPage& operator=(const TestPage&) = delete;
  TestPage(TestPage&&) = default;
  TestPage& operator=(TestPage&&) = default;

  bool Get(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y);
  const uint8_t* const* Rows() const { return rows.data(); }

  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerRow = 0;
  std::vector<uint8_t> bits;
  std::vector<const uint8_t*> rows;
};

struct GlyphPage {
  TestPage page;
  std::vector<OrtRect> lines;  // the glyph boxes of each text line, inclusive
  bool vertical = false;       // text lines run top to bottom
};

// Glyphs 36 pixels apart along a line, lines 58 apart, 64 pixels of margin.
GlyphPage MakeGlyphPage(int32_t width, int32_t height, bool vertical);
// The page turned by quarter turns counterclockwise: its orientation code is
// turns % 4.
GlyphPage TurnCounterclockwise(const GlyphPage& upright, int32_t turns);

// A zone around lines first..last (inclusive) of the page, with a blank
// border of 12 pixels; kind 0 or 1 as the page's lines run.
OrtZone ZoneAroundLines(const GlyphPage& page, size_t first, size_t last);

}  // namespace pgorient_test

#endif
