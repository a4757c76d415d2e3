// GlyphReadingRecognizer: blobs by flood fill, matched against the glyph.
#include "glyph_reader.h"

#include <array>
#include <vector>

#include "glyph_page.h"
#include "scripted_host.h"

namespace pgorient_test {

namespace {

// Scans the request image row by row, grows each unvisited black pixel into a connected blob, and
// compares the blob's box with four prepared turns of the glyph. The label array of RequestImage
// links the steps: pixels marked by Fill are skipped by Seen, so a blob is judged once. Fill must
// come before MatchGlyph, which needs the finished box. The call is logged in the shared Host()
// before scanning, and matches leave through ReportCharacter.
constexpr int32_t kUprightBase = 10;
constexpr int32_t kTurnedDistance = 200;

using GlyphGrid = std::array<bool, kGlyphSide * kGlyphSide>;

size_t Cell(int32_t x, int32_t y) { return static_cast<size_t>(y * kGlyphSide + x); }

// Turn t is built from turn t - 1, so the index counts clockwise quarter turns. With a side of 28,
// new (0, 0) takes old (0, 27): the lower left corner moves to the upper left.
std::array<GlyphGrid, 4> GlyphTurns() {
  std::array<GlyphGrid, 4> turns{};
  for (int32_t y = 0; y < kGlyphSide; ++y) {
    for (int32_t x = 0; x < kGlyphSide; ++x) turns[0][Cell(x, y)] = UprightGlyphPixel(x, y);
  }
  // Clockwise: new (x, y) is old (y, side - 1 - x).
  for (size_t t = 1; t < 4; ++t) {
    for (int32_t y = 0; y < kGlyphSide; ++y) {
      for (int32_t x = 0; x < kGlyphSide; ++x) {
        turns[t][Cell(x, y)] = turns[t - 1][Cell(y, kGlyphSide - 1 - x)];
      }
    }
  }
  return turns;
}

struct Blob {
  int32_t left, top, right, bottom;
};

class RequestImage {
 public:
  // label_ is sized through Size(), so width_ and height_ must stay declared before it.
  explicit RequestImage(const RecogRequest& r)
      : width_(r.width), height_(r.height), rows_(r.rows), label_(Size(), 0) {}

  bool Black(int32_t x, int32_t y) const { return (rows_[y][x >> 3] & (0x80 >> (x & 7))) != 0; }

  // Fills the blob at (x, y), 8-connected, and gives its box.
  Blob Fill(int32_t x0, int32_t y0) {
    Blob b = {x0, y0, x0, y0};
    std::vector<std::array<int32_t, 2>> stack = {{x0, y0}};
    // Marked when pushed, not when popped, so a pixel enters the stack only once.
    label_[Index(x0, y0)] = 1;
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      if (x < b.left) b.left = x;
      if (x > b.right) b.right = x;
      if (y < b.top) b.top = y;
      if (y > b.bottom) b.bottom = y;
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t nx = x + dx;
          const int32_t ny = y + dy;
          // The bounds test must precede Index and Black, which do no checking of their own.
          if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
          if (label_[Index(nx, ny)] != 0 || !Black(nx, ny)) continue;
          label_[Index(nx, ny)] = 1;
          stack.push_back({nx, ny});
        }
      }
    }
    return b;
  }

  bool Seen(int32_t x, int32_t y) const { return label_[Index(x, y)] != 0; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

 private:
  size_t Size() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int32_t width_;
  int32_t height_;
  uint8_t* const* rows_;
  std::vector<uint8_t> label_;
};

// The quarter turn of the glyph that the blob shows, or -1.
int32_t MatchGlyph(const RequestImage& image, const Blob& b) {
  static const std::array<GlyphGrid, 4> turns = GlyphTurns();
  // The exact size test also keeps the pixel reads below inside the blob's box, and so inside the
  // image.
  if (b.right - b.left + 1 != kGlyphSide || b.bottom - b.top + 1 != kGlyphSide) return -1;
  for (int32_t t = 0; t < 4; ++t) {
    bool same = true;
    for (int32_t y = 0; y < kGlyphSide && same; ++y) {
      for (int32_t x = 0; x < kGlyphSide && same; ++x) {
        same = image.Black(b.left + x, b.top + y) == turns[static_cast<size_t>(t)][Cell(x, y)];
      }
    }
    if (same) return t;
  }
  return -1;
}

}  // namespace

int32_t GlyphReadingRecognizer(RecogRequest* request) {
  Host().recogCalls.push_back(RecogCall{request->width, request->height, request->direction});
  RequestImage image(*request);
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      if (!image.Black(x, y) || image.Seen(x, y)) continue;
      const Blob blob = image.Fill(x, y);
      const int32_t turn = MatchGlyph(image, blob);
      // The distance varies with position: a box at left 30, top 12 gives 10 + 42 % 7 = 10, and
      // one pixel further right gives 11.
      if (turn == 0) ReportCharacter(request, kUprightBase + (blob.left + blob.top) % 7);
      if (turn > 0) ReportCharacter(request, kTurnedDistance);
    }
  }
  return 0;
}

}  // namespace pgorient_test
