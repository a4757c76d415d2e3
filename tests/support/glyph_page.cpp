// The glyph pages of the driver tests and their counterclockwise turns.
#include "glyph_page.h"

#include <algorithm>
#include <utility>

namespace pgorient_test {

namespace {
// Draws pages of identical glyphs in horizontal or vertical lines, turns them by quarter turns and
// builds zones around chosen lines. The rectangle of each line is recorded while drawing and
// turned together with the pixels, so tests know where the text lies without searching for it.
// Rectangle edges are inclusive throughout.
constexpr int32_t kStroke = 5;
constexpr int32_t kGlyphPitch = 36;
constexpr int32_t kLinePitch = 58;
constexpr int32_t kMargin = 64;
constexpr int32_t kZoneBorder = 12;

void DrawGlyph(TestPage& page, int32_t left, int32_t top) {
  for (int32_t y = 0; y < kGlyphSide; ++y) {
    for (int32_t x = 0; x < kGlyphSide; ++x) {
      if (UprightGlyphPixel(x, y)) page.Set(left + x, top + y);
    }
  }
}

// Counterclockwise: page pixel (x, y) goes to (y, width - 1 - x).
OrtRect TurnRect(const OrtRect& r, int32_t width) {
  // The old right edge becomes the new top: with width 100, {10, 20, 30, 40} turns into {20, 69,
  // 40, 89}.
  return OrtRect{r.top, width - 1 - r.right, r.bottom, width - 1 - r.left};
}
}  // namespace

bool UprightGlyphPixel(int32_t x, int32_t y) {
  // A stem on the left, a bar along the top and a shorter bar in the middle.
  return x < kStroke || y < kStroke || (y >= 12 && y < 12 + kStroke && x < 20);
}

TestPage::TestPage(int32_t w, int32_t h)
    : width(w),
      height(h),
      bytesPerRow((w + 7) / 8),
      bits(static_cast<size_t>(h) * static_cast<size_t>((w + 7) / 8), 0) {
  rows.resize(static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) {
    // Row pointers lead into this page's own bits, so bits must not be resized afterwards.
    rows[static_cast<size_t>(y)] =
        bits.data() + static_cast<size_t>(y) * static_cast<size_t>(bytesPerRow);
  }
}

bool TestPage::Get(int32_t x, int32_t y) const {
  return (rows[static_cast<size_t>(y)][x >> 3] & (0x80 >> (x & 7))) != 0;
}

void TestPage::Set(int32_t x, int32_t y) {
  bits[static_cast<size_t>(y) * static_cast<size_t>(bytesPerRow) + static_cast<size_t>(x >> 3)] |=
      static_cast<uint8_t>(0x80 >> (x & 7));
}

GlyphPage MakeGlyphPage(int32_t width, int32_t height, bool vertical) {
  GlyphPage g;
  g.page = TestPage(width, height);
  g.vertical = vertical;
  // Along: the direction in which a line runs; across: from line to line.
  const int32_t alongEnd = (vertical ? height : width) - kMargin;
  const int32_t acrossEnd = (vertical ? width : height) - kMargin;
  // A glyph is drawn only if it fits whole before the margin, so no line is cut off.
  for (int32_t across = kMargin; across + kGlyphSide <= acrossEnd; across += kLinePitch) {
    int32_t last = kMargin;
    for (int32_t along = kMargin; along + kGlyphSide <= alongEnd; along += kGlyphPitch) {
      if (vertical) {
        DrawGlyph(g.page, across, along);
      } else {
        DrawGlyph(g.page, along, across);
      }
      // Ends the line at its last glyph's final pixel, leaving out the pitch that follows.
      last = along + kGlyphSide - 1;
    }
    const int32_t acrossLast = across + kGlyphSide - 1;
    g.lines.push_back(vertical ? OrtRect{across, kMargin, acrossLast, last}
                               : OrtRect{kMargin, across, last, acrossLast});
  }
  return g;
}

GlyphPage TurnCounterclockwise(const GlyphPage& upright, int32_t turns) {
  GlyphPage g;
  g.page = TestPage(upright.page.width, upright.page.height);
  // Copies the pixels alone, so the new page keeps row pointers into its own buffer.
  std::copy(upright.page.bits.begin(), upright.page.bits.end(), g.page.bits.begin());
  g.lines = upright.lines;
  g.vertical = upright.vertical;
  // Four turns restore the page, so 5 turns act as 1.
  for (int32_t t = 0; t < turns % 4; ++t) {
    TestPage turned(g.page.height, g.page.width);
    for (int32_t y = 0; y < g.page.height; ++y) {
      for (int32_t x = 0; x < g.page.width; ++x) {
        if (g.page.Get(x, y)) turned.Set(y, g.page.width - 1 - x);
      }
    }
    // Needs the width from before this turn, so it must run before the page is replaced.
    for (OrtRect& r : g.lines) r = TurnRect(r, g.page.width);
    g.page = std::move(turned);
    g.vertical = !g.vertical;
  }
  return g;
}

OrtZone ZoneAroundLines(const GlyphPage& page, size_t first, size_t last) {
  OrtRect r = page.lines[first];
  // Takes in both first and last, which must be valid indices into lines.
  for (size_t i = first; i <= last; ++i) {
    const OrtRect& l = page.lines[i];
    if (l.left < r.left) r.left = l.left;
    if (l.top < r.top) r.top = l.top;
    if (l.right > r.right) r.right = l.right;
    if (l.bottom > r.bottom) r.bottom = l.bottom;
  }
  OrtZone zone = {};
  // The border of 12 is smaller than the margin of 64, so a zone around drawn lines stays on the
  // page.
  zone.rect = OrtRect{r.left - kZoneBorder, r.top - kZoneBorder, r.right + kZoneBorder,
                      r.bottom + kZoneBorder};
  zone.kind = page.vertical ? 1 : 0;
  return zone;
}

}  // namespace pgorient_test
