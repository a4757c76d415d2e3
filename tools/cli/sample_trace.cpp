// Finding the library's samples on the page from the requests.
#include "sample_trace.h"

#include <algorithm>
#include <climits>

namespace pgorient_tools {
namespace {

// Works out where samples were cut from a page and which box of the page holds its content.
// StartCall keeps the page rows and size, computes the box and forgets earlier finds; Shown then
// searches for each unturned sample and files the result under its number, which Located reads
// back. The page rows are kept as a bare pointer, so they must stay valid from StartCall through
// the last Shown of that call.
bool Black(const uint8_t* const* rows, int x, int y) {
  return (rows[y][x >> 3] & (0x80 >> (x & 7))) != 0;
}

int Popcount(unsigned value) { return __builtin_popcount(value); }

}  // namespace

bool LocateSample(const uint8_t* const* pageRows, int pageWidth, int pageHeight,
                  const uint8_t* const* sampleRows, int sampleWidth, int sampleHeight,
                  OrtRect& rect) {
  const int sampleBytes = (sampleWidth + 7) / 8;
  const int pageBytes = (pageWidth + 7) / 8;
  if (sampleHeight > pageHeight || sampleBytes > pageBytes || sampleHeight <= 0) return false;
  // The row with the most ink settles most candidates at once.
  int anchor = -1, most = 0;
  for (int r = 0; r < sampleHeight; ++r) {
    int ink = 0;
    for (int b = 0; b < sampleBytes; ++b) ink += Popcount(sampleRows[r][b]);
    if (ink > most) {
      most = ink;
      anchor = r;
    }
  }
  if (anchor < 0) return false;  // a blank sample could lie anywhere
  int bestX = -1, bestY = -1;
  long bestExtra = LONG_MAX;
  for (int y = 0; y + sampleHeight <= pageHeight; ++y) {
    for (int bx = 0; bx + sampleBytes <= pageBytes; ++bx) {
      const uint8_t* s = sampleRows[anchor];
      const uint8_t* p = pageRows[y + anchor] + bx;
      bool inside = true;
      // Each black pixel of the sample must be black on the page too: sample 0x50 fits page 0x58,
      // as 0x50 & ~0x58 is 0, with one pixel extra, whereas page 0x48 fails with 0x10 left over.
      for (int b = 0; b < sampleBytes && inside; ++b) inside = (s[b] & ~p[b]) == 0;
      if (!inside) continue;
      long extra = 0;
      for (int r = 0; r < sampleHeight && inside && extra < bestExtra; ++r)
        for (int b = 0; b < sampleBytes; ++b) {
          const unsigned sv = sampleRows[r][b], pv = pageRows[y + r][bx + b];
          if ((sv & ~pv) != 0) {
            inside = false;
            break;
          }
          extra += Popcount(pv & ~sv);
        }
      // A place that only ties with the best is dropped, so the topmost, then leftmost, wins. The
      // row loop may also have stopped early because extra had already reached the best.
      if (!inside || extra >= bestExtra) continue;
      bestExtra = extra;
      bestX = bx;
      bestY = y;
      if (extra == 0) break;
    }
    if (bestExtra == 0) break;
  }
  if (bestX < 0) return false;
  rect.left = bestX * 8;
  rect.top = bestY;
  rect.right = std::min(pageWidth - 1, bestX * 8 + sampleWidth - 1);
  rect.bottom = bestY + sampleHeight - 1;
  return true;
}

OrtRect ContentBoxOf(const uint8_t* const* rows, int width, int height, int xRes) {
  // Integer arithmetic: 300 dpi asks for 15 black pixels, 200 dpi for 10. The counts below stop as
  // soon as that many are found.
  const int minInk = xRes * 15 / 300;
  auto rowInk = [&](int y) {
    int n = 0;
    for (int x = 32; x < width - 32 && n < minInk; ++x) n += Black(rows, x, y) ? 1 : 0;
    return n >= minInk;
  };
  auto columnInk = [&](int x) {
    int n = 0;
    for (int y = 32; y < height - 32 && n < minInk; ++y) n += Black(rows, x, y) ? 1 : 0;
    return n >= minInk;
  };
  OrtRect box{32, 32, width - 33, height - 34};
  while (box.top < box.bottom && !rowInk(box.top)) ++box.top;
  while (box.bottom > box.top && !rowInk(box.bottom)) --box.bottom;
  while (box.left < box.right && !columnInk(box.left)) ++box.left;
  while (box.right > box.left && !columnInk(box.right)) --box.right;
  return box;
}

void SampleTrace::StartCall(const OrientParam& param) {
  pageRows_ = param.pageRows;
  width_ = param.width;
  height_ = param.height;
  contentBox_ = ContentBoxOf(param.pageRows, param.width, param.height, param.xRes);
  located_.clear();
}

void SampleTrace::Shown(const RecogRequest& request, size_t number,
                        const pgorient_host::RecordedSample& sample) {
  // Slots up to number are created empty, so Located gives nothing for a sample that was not
  // found.
  if (located_.size() <= number) located_.resize(number + 1);
  // A sample is located from its unturned image; a drawn line's place is known.
  if (sample.line) located_[number] = sample.lineRect;
  if (sample.line || sample.positions != 1 || request.rows == nullptr) return;
  OrtRect rect{};
  if (LocateSample(pageRows_, width_, height_, request.rows, request.width, request.height, rect))
    located_[number] = rect;
}

std::optional<OrtRect> SampleTrace::Located(size_t sample) const {
  return sample < located_.size() ? located_[sample] : std::nullopt;
}

}  // namespace pgorient_tools
