// Rebuilding the library's samples, scores and verdicts from the requests.
#include "sample_trace.h"

#include <algorithm>
#include <climits>

#include "page_recognizer.h"

namespace pgorient_host {
namespace {

// For a sample, a lowest score up to clear passes on its lead alone, while one between clear and
// best must also stand apart from the other scores. margin is the lead both rules measure against.
struct Limits {
  double clear, margin, best;
};

// Bits above the low 16 are ignored, so mode 0x10000 gets the same limits as mode 0.
Limits LimitsOf(int32_t thresholdMode) {
  if ((thresholdMode & 0xFFFF) != 0) return {70, 50, 130};
  return {28, 20, 50};
}

// A position not read yet holds 255, and a reading whose mean is 255 counts the same. Two such
// positions leave too little to compare, so both acceptance tests refuse.
int Unscored(const double scores[4]) {
  int n = 0;
  for (int i = 0; i < 4; ++i) n += scores[i] > 254.9 ? 1 : 0;
  return n;
}

// The lowest score and its position, the first of equals.
int Lowest(const double scores[4], double& low) {
  low = 255.0;
  int at = 0;
  for (int i = 0; i < 4; ++i)
    if (scores[i] < low) {
      low = scores[i];
      at = i;
    }
  return at;
}

// A tie for the lowest score returns that same score, which makes the lead 0 and fails every
// margin.
double NextAfter(const double scores[4], int lowest) {
  double next = 255.0;
  for (int i = 0; i < 4; ++i)
    if (i != lowest) next = std::min(next, scores[i]);
  return next;
}

// Pixels are packed eight to a byte with the leftmost in the high bit: x = 10 tests mask 0x20 of
// byte 1.
bool Black(const uint8_t* const* rows, int x, int y) {
  return (rows[y][x >> 3] & (0x80 >> (x & 7))) != 0;
}

int Popcount(unsigned value) { return __builtin_popcount(value); }

}  // namespace

bool SampleScoresAccepted(const double scores[4], int32_t thresholdMode) {
  const Limits limits = LimitsOf(thresholdMode);
  if (Unscored(scores) >= 2) return false;
  double low = 0;
  const int lowest = Lowest(scores, low);
  // A clear low is settled here and never reaches the second rule. In mode 0, 20 with runner-up 45
  // passes (25 > 20), but 20 with 40 does not.
  if (low <= limits.clear) return NextAfter(scores, lowest) - low > limits.margin;
  double sorted[4] = {scores[0], scores[1], scores[2], scores[3]};
  std::sort(sorted, sorted + 4);
  const double a = sorted[0], b = sorted[1], c = sorted[2];
  // The first gap must beat the second by the margin. In mode 0, scores 40, 90, 100 give 50 - 10 =
  // 40 and pass; 40, 70, 95 give 30 - 25 = 5 and fail.
  return (b - a) - (c - b) >= limits.margin && a <= limits.best;
}

bool LineScoresAccepted(const double scores[4], int32_t thresholdMode) {
  const Limits limits = LimitsOf(thresholdMode);
  if (Unscored(scores) >= 2) return false;
  double low = 0;
  const int lowest = Lowest(scores, low);
  if (low > limits.best) return false;
  // Unlike the sample test, a lead equal to the margin is enough here and the third score plays no
  // part.
  return NextAfter(scores, lowest) - low >= limits.margin;
}

bool ScoresClear(const double scores[4], int32_t thresholdMode) {
  const Limits limits = LimitsOf(thresholdMode);
  double low = 0;
  const int lowest = Lowest(scores, low);
  return low <= limits.clear && NextAfter(scores, lowest) - low > limits.margin;
}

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
  // Only a row with ink can become the anchor, so -1 means there is no black pixel at all.
  if (anchor < 0) return false;  // a blank sample could lie anywhere
  int bestX = -1, bestY = -1;
  long bestExtra = LONG_MAX;
  for (int y = 0; y + sampleHeight <= pageHeight; ++y) {
    for (int bx = 0; bx + sampleBytes <= pageBytes; ++bx) {
      const uint8_t* s = sampleRows[anchor];
      const uint8_t* p = pageRows[y + anchor] + bx;
      bool inside = true;
      // A sample pixel that is black where the page is white rules the place out; the reverse is
      // allowed and counted below.
      for (int b = 0; b < sampleBytes && inside; ++b) inside = (s[b] & ~p[b]) == 0;
      if (!inside) continue;
      long extra = 0;
      // Counting stops once a place is no better than the best so far, so among equals the
      // topmost, then leftmost, wins.
      for (int r = 0; r < sampleHeight && inside && extra < bestExtra; ++r)
        for (int b = 0; b < sampleBytes; ++b) {
          const unsigned sv = sampleRows[r][b], pv = pageRows[y + r][bx + b];
          if ((sv & ~pv) != 0) {
            inside = false;
            break;
          }
          // With page byte 0xF0 and sample byte 0x30, two page pixels are missing from the sample,
          // so extra grows by 2.
          extra += Popcount(pv & ~sv);
        }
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
  // The last byte column can reach past the page edge: on a page 100 wide, a sample 8 wide at byte
  // 12 would end at 103 and is cut to 99.
  rect.right = std::min(pageWidth - 1, bestX * 8 + sampleWidth - 1);
  rect.bottom = bestY + sampleHeight - 1;
  return true;
}

OrtRect ContentBoxOf(const uint8_t* const* rows, int width, int height, int xRes) {
  // At 300 dpi this is 15 pixels, at 200 dpi 10. The counting loops stop as soon as they reach it.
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
  // Rows and columns are counted between the margins, not within the shrinking box, so the order
  // of the four sides does not matter. On a blank page top and left run to their opposite sides
  // and stop there.
  OrtRect box{32, 32, width - 33, height - 34};
  while (box.top < box.bottom && !rowInk(box.top)) ++box.top;
  while (box.bottom > box.top && !rowInk(box.bottom)) --box.bottom;
  while (box.left < box.right && !columnInk(box.left)) ++box.left;
  while (box.right > box.left && !columnInk(box.right)) --box.right;
  return box;
}

// Only the row pointers are kept, not the pixels, so the rows must outlive the Read calls that
// search them.
void SampleTrace::StartCall(const uint8_t* const* pageRows, int width, int height, int xRes,
                            int32_t thresholdMode) {
  pageRows_ = pageRows;
  width_ = width;
  height_ = height;
  thresholdMode_ = thresholdMode;
  contentBox_ = locate_ ? ContentBoxOf(pageRows, width, height, xRes) : OrtRect{};
  samples_.clear();
  // A line drawn but not read in the last call would otherwise label this call's first sample.
  pendingLine_ = false;
}

// The line waits in line_ until the next Read opens a sample from it. A second line drawn before
// that replaces the first.
void SampleTrace::LineDrawn(int zone, int lineIndex, const OrtRect& rect) {
  line_ = TracedSample{};
  line_.line = true;
  line_.zone = zone;
  line_.lineIndex = lineIndex;
  line_.rect = rect;
  line_.found = true;
  pendingLine_ = true;
}

void SampleTrace::Read(const RecogRequest& request, const std::vector<RecognizedSymbol>& symbols) {
  // A pending line opens a new sample even when the last one has fewer than four readings; that
  // one stays unaccepted.
  const bool starts = samples_.empty() || samples_.back().positions >= 4 || pendingLine_;
  if (starts) {
    TracedSample sample;
    if (pendingLine_) sample = line_;
    pendingLine_ = false;
    sample.number = static_cast<int>(samples_.size());
    sample.vertical = request.direction == 1;
    // Only the first of the four requests is searched for, since the later ones are turned. A
    // layout line already has its rectangle.
    if (!sample.line && locate_ && request.rows != nullptr)
      sample.found = LocateSample(pageRows_, width_, height_, request.rows, request.width,
                                  request.height, sample.rect);
    samples_.push_back(sample);
  }
  TracedSample& sample = samples_.back();
  if (sample.positions < 4) sample.scores[sample.positions] = MeanDistance(symbols);
  ++sample.positions;
  // The verdict is given once, when the fourth score is in.
  if (sample.positions == 4)
    sample.accepted = sample.line ? LineScoresAccepted(sample.scores, thresholdMode_)
                                  : SampleScoresAccepted(sample.scores, thresholdMode_);
}

}  // namespace pgorient_host
