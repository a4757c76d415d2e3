// The word- and byte-wise rule-line eraser against its pixel-by-pixel
// reference on random samples: sizes from one pixel to past the height whose
// transposed columns still fit on the stack, runs of every length that end
// anywhere within a byte or carry across the end of a line, resolutions that
// make every run long enough or none, and padding bits that are black.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/dib.h"
#include "reference_erase_rule_lines.h"

namespace pgorient {
namespace {

int32_t Pick(std::mt19937* gen, int32_t lo, int32_t hi) {  // lo..hi inclusive
  return lo + static_cast<int32_t>((*gen)() % static_cast<uint32_t>(hi - lo + 1));
}

void Set(COrtImage* image, int32_t x, int32_t y) {
  image->rows[y][x >> 3] = static_cast<uint8_t>(image->rows[y][x >> 3] | (0x80 >> (x & 7)));
}

// Specks at a random density, then runs along rows or columns, some from a
// line's end into the next one, some within a few pixels of the length that
// is recorded (minLength).
void Paint(std::mt19937* gen, COrtImage* image, bool alongRows, int32_t minLength) {
  const int32_t w = image->width;
  const int32_t h = image->height;
  for (int32_t y = 0; y < h; ++y) {
    std::memset(image->rows[y], 0, static_cast<size_t>(image->stride));
    // Padding bits past the last pixel of the row: never pixels.
    if (w % 8 != 0) image->rows[y][w / 8] = static_cast<uint8_t>(0xFF >> (w % 8));
  }
  static constexpr uint32_t kDensityPerMille[] = {0, 5, 100, 500, 990};
  const uint32_t density = kDensityPerMille[(*gen)() % 5];
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if ((*gen)() % 1000 < density) Set(image, x, y);
  const int32_t lines = alongRows ? h : w;
  const int32_t length = alongRows ? w : h;
  for (int32_t s = Pick(gen, 0, 8); s > 0; --s) {
    int32_t line = Pick(gen, 0, lines - 1);
    int32_t pos = Pick(gen, 0, length - 1);
    const int32_t n0 =
        Pick(gen, 0, 1) == 0 ? Pick(gen, 1, 2 * length) : minLength + Pick(gen, -9, 9);
    for (int32_t n = n0; n > 0 && line < lines; --n) {
      Set(image, alongRows ? pos : line, alongRows ? line : pos);
      if (++pos == length) {
        pos = 0;
        ++line;
      }
    }
  }
}

std::vector<uint8_t> Pixels(const COrtImage& image) {
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < image.height; ++y)
    bytes.insert(bytes.end(), image.rows[y], image.rows[y] + image.bytesPerRow);
  return bytes;
}

TEST(EraseRuleLinesDifferential, MatchesThePixelByPixelEraser) {
  std::mt19937 gen(4242);
  for (int32_t index = 0; index < 600; ++index) {
    const bool tall = index % 50 == 0;
    const int32_t most = index % 2 == 0 ? 80 : 300;
    const int32_t w = tall ? Pick(&gen, 1, 20) : Pick(&gen, 1, most);
    const int32_t h = tall ? Pick(&gen, 4090, 4200) : Pick(&gen, 1, most);
    for (bool alongRows : {true, false}) {
      COrtImage image;
      ASSERT_EQ(image.Create(w, h, 1), 1);
      // Resolutions from negative to 600 dpi: the recorded length from none
      // to more than any line.
      image.xRes = Pick(&gen, -50, 600);
      image.yRes = Pick(&gen, -50, 600);
      const int64_t minLength = 2 * ((alongRows ? image.yRes : image.xRes) * 23 / 300);
      Paint(&gen, &image, alongRows, static_cast<int32_t>(minLength));
      std::vector<uint8_t> want = Pixels(image);
      std::vector<uint8_t*> wantRows;
      for (int32_t y = 0; y < h; ++y) wantRows.push_back(want.data() + y * image.bytesPerRow);
      pgorient_test::ReferenceEraseRuleLines(wantRows.data(), w, h, image.xRes, image.yRes,
                                             alongRows);
      ASSERT_EQ(image.EraseRuleLines(alongRows ? 1 : 0), 1);
      ASSERT_EQ(Pixels(image), want)
          << "sample " << index << " (" << w << " x " << h << "), resolution " << image.xRes
          << " x " << image.yRes << ", along " << (alongRows ? "rows" : "columns");
    }
  }
}

}  // namespace
}  // namespace pgorient
