// The page's resolution from its file or from its text lines: smeared along
// itself, a line of text is a band as thick as its glyphs' ink is high.
#include "page_resolution.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace pgorient_host {
namespace {

// Body text in Chinese and Japanese is set in 10.5 pt (the Chinese size 5,
// the default of Japanese word processors), so a page is taken to have the
// resolution at which its most common line is that size.
constexpr double kBodyPoints = 10.5;
constexpr double kPointsPerInch = 72;
// The share of the em that a line of CJK text covers with ink across the
// line, from the top of its highest glyph to the foot of its lowest (its
// ideographs, brackets, ascenders and descenders): measured from 0.88 to
// 0.97 in the common Chinese and Japanese faces, 0.93 in their middle.
constexpr double kInkShareOfEm = 0.93;

// Estimates are kept to the range in which pages are scanned or shown.
constexpr int kLeastEstimate = 40;
constexpr int kMostEstimate = 2400;
// A stored screen value agrees with the text when the estimate is within
// this factor of it: so close to the truth are 99 estimates in 100 on pages
// of running text, 95 on thresholded photos and tables of figures too.
constexpr double kScreenAgreement = 1.25;

// The page is halved until it holds this many pixels: an A4 page at 300 dpi
// is measured at 150, where its lines are about 20 pixels thick.
constexpr int64_t kMostWorkPixels = 3000000;
// Lines thinner than this on a halved page are measured again at the scale
// above, for their pixels would be too coarse a unit.
constexpr int kLeastPreciseThickness = 12;
// Runs shorter than this are strokes, specks and rules, never a line.
constexpr int kLeastRun = 4;
// A band across a line has white on both sides of at least this share of
// its thickness: the gaps between lines. The stripes that smearing across
// lines makes of a grid of glyphs are parted only by the narrower gaps
// between glyphs.
constexpr double kLeastGap = 0.2;
// The first smear reaches this share of the long side either way, wide
// enough for any line; the second reaches a few thicknesses of the line
// found, so that each band stands for the glyphs around it.
constexpr int kFirstReachDivisor = 16;
constexpr int kReachInThicknesses = 3;
// Runs down the columns as long as this are rules, frames and borders; they
// are taken out before the rows are smeared, so as not to join the lines
// they cross. The first measure takes out only very long ones.
constexpr int kFirstLongestDivisor = 8;
constexpr int kLongestInThicknesses = 3;
// Runs within this factor of a length count towards it when the most common
// length is sought, which takes in the spread of lines' thickness.
constexpr double kPeakSpread = 1.15;
// The most common thickness counts only when its runs add up to this many
// thicknesses of line length: a few glyphs, not a speck or one mark.
constexpr double kLeastSupport = 8;

constexpr l_uint32 kLeftBit = 0x80000000u;

// Calls visit(x) for each set bit of the word that holds pixels 32 * w on,
// from the left (the host is built with GCC or Clang).
template <typename Visit>
void ForEachBit(l_uint32 word, int w, Visit visit) {
  while (word != 0) {
    const int b = __builtin_clz(word);
    word &= ~(kLeftBit >> b);
    visit(32 * w + b);
  }
}

// Blackens, in a row of words, every pixel within reach of a black one.
// padded holds the row with zero words on both sides, as many as a shift
// by reach crosses, plus one.
void SpreadRow(std::vector<l_uint32>& row, std::vector<l_uint32>& padded, int reach,
               l_uint32 lastMask) {
  const size_t words = row.size();
  const size_t pad = (padded.size() - words) / 2;
  for (int done = 0; done < reach;) {
    const int step = std::min(done + 1, reach - done);  // each step doubles the reach
    const size_t skip = static_cast<size_t>(step / 32);
    const int bits = step % 32;
    std::copy(row.begin(), row.end(), padded.begin() + static_cast<ptrdiff_t>(pad));
    const l_uint32* middle = padded.data() + pad;
    for (size_t w = 0; w < words; ++w) {
      const l_uint32* from = middle + w;
      l_uint32 spread = (*(from - skip) >> bits) | (*(from + skip) << bits);
      if (bits != 0)
        spread |= (*(from - skip - 1) << (32 - bits)) | (*(from + skip + 1) >> (32 - bits));
      row[w] |= spread;
    }
    row.back() &= lastMask;
    done += step;
  }
}

// The runs across lines by length.
struct RunTally {
  std::vector<uint32_t> counts;  // [n]: runs n pixels long

  void Judge(int length, int before, int after) {
    if (length < kLeastRun || length >= static_cast<int>(counts.size())) return;
    if (std::min(before, after) < kLeastGap * length) return;
    ++counts[static_cast<size_t>(length)];
  }
};

// Follows one column of a smeared page from the top down and judges each
// black run once the white after it is known.
class RunFollower {
 public:
  void Black(int at, RunTally& tally) {
    if (pendingLength_ > 0) tally.Judge(pendingLength_, pendingBefore_, at - previousEnd_);
    pendingLength_ = 0;
    start_ = at;
  }
  // counted: whether the run is judged, or only bounds its neighbours' white.
  void White(int at, bool counted) {
    pendingLength_ = counted ? at - start_ : 0;
    pendingBefore_ = start_ == 0 ? kAtEdge : start_ - previousEnd_;
    previousEnd_ = at;
  }
  // A run still open at the end touches the edge and is not judged.
  void End(int at, RunTally& tally) {
    if (pendingLength_ > 0) tally.Judge(pendingLength_, pendingBefore_, at - previousEnd_);
  }

 private:
  static constexpr int kAtEdge = -(1 << 30);  // no white before a run at the edge

  int start_ = 0;          // first pixel of the last run
  int previousEnd_ = 0;    // pixel after the last run that ended
  int pendingLength_ = 0;  // the last run, waiting for the white after it
  int pendingBefore_ = 0;
};

// Tallies the runs down the columns of pix after each row was spread along
// by reach pixels either way: across each line that runs along the rows,
// the band of rows that hold ink near that point of the line. A run counts
// only in a column that holds ink of its own within it, so that the spread
// past a line's ends adds nothing, and white too, for a column of solid
// black is a bar, a border or a blot, not a line of text.
void TallyAcrossRowLines(Pix* pix, int reach, RunTally& tally) {
  const int width = static_cast<int>(pixGetWidth(pix));
  const int height = static_cast<int>(pixGetHeight(pix));
  const int wpl = static_cast<int>(pixGetWpl(pix));
  const l_uint32* data = pixGetData(pix);
  const l_uint32 lastMask = width % 32 == 0 ? ~0u : ~(~0u >> (width % 32));
  const auto words = static_cast<size_t>(wpl);
  std::vector<l_uint32> ink(words), spread(words), above(words, 0);
  std::vector<l_uint32> inked(words, 0), gapped(words, 0);  // over each open run
  std::vector<l_uint32> padded(words + 2 * (static_cast<size_t>(reach / 32) + 2), 0);
  std::vector<RunFollower> followers(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const l_uint32* line = data + static_cast<ptrdiff_t>(y) * wpl;
    std::copy(line, line + wpl, ink.begin());
    ink.back() &= lastMask;
    spread = ink;
    SpreadRow(spread, padded, reach, lastMask);
    for (size_t w = 0; w < words; ++w) {
      const l_uint32 word = spread[w];
      ForEachBit(word ^ above[w], static_cast<int>(w), [&](int x) {
        const l_uint32 bit = kLeftBit >> (x % 32);
        RunFollower& follower = followers[static_cast<size_t>(x)];
        if ((word & bit) != 0) {
          follower.Black(y, tally);
          inked[w] &= ~bit;
          gapped[w] &= ~bit;
        } else {
          follower.White(y, (inked[w] & gapped[w] & bit) != 0);
        }
      });
      inked[w] |= ink[w];
      gapped[w] |= word & ~ink[w];
      above[w] = word;
    }
  }
  for (RunFollower& follower : followers) follower.End(height, tally);
}

PixPtr Checked(Pix* pix) {
  if (pix == nullptr) throw std::runtime_error("Out of memory measuring the page's text.");
  return PixPtr(pix);
}

// Clears pixels from to to - 1 of a row.
void ClearBits(l_uint32* row, int from, int to) {
  for (int x = from; x < to;) {
    const int bit = x % 32;
    const int count = std::min(32 - bit, to - x);
    const l_uint32 ones = count == 32 ? ~0u : ((1u << count) - 1) << (32 - bit - count);
    row[x / 32] &= ~ones;
    x += count;
  }
}

// A copy of pix without its runs of longest pixels or more, along the rows
// or down the columns: rules, frames and borders, which would join the
// lines they cross or part them from their neighbours.
PixPtr WithoutLongRuns(Pix* pix, int longest) {
  PixPtr copy = Checked(pixCopy(nullptr, pix));
  const int width = static_cast<int>(pixGetWidth(pix));
  const int height = static_cast<int>(pixGetHeight(pix));
  const int wpl = static_cast<int>(pixGetWpl(pix));
  const l_uint32* data = pixGetData(pix);
  l_uint32* out = pixGetData(copy.get());
  const l_uint32 lastMask = width % 32 == 0 ? ~0u : ~(~0u >> (width % 32));
  auto word = [&](int y, int w) {
    if (y < 0 || y >= height) return 0u;  // white beyond the top and the bottom
    return data[static_cast<ptrdiff_t>(y) * wpl + w] & (w == wpl - 1 ? lastMask : ~0u);
  };
  std::vector<int> start(static_cast<size_t>(width), 0);
  for (int y = 0; y <= height; ++y) {
    int runStart = 0;
    l_uint32 left = 0;  // the pixel before the word, in its last bit
    for (int w = 0; w < wpl; ++w) {
      const l_uint32 here = word(y, w);
      ForEachBit(here ^ word(y - 1, w), w, [&](int x) {
        int& begun = start[static_cast<size_t>(x)];
        if ((here & (kLeftBit >> (x % 32))) != 0) {
          begun = y;
        } else if (y - begun >= longest) {
          for (int r = begun; r < y; ++r)
            out[static_cast<ptrdiff_t>(r) * wpl + w] &= ~(kLeftBit >> (x % 32));
        }
      });
      ForEachBit(here ^ ((here >> 1) | (left << 31)), w, [&](int x) {
        if ((here & (kLeftBit >> (x % 32))) != 0)
          runStart = x;
        else if (x - runStart >= longest)
          ClearBits(out + static_cast<ptrdiff_t>(y) * wpl, runStart, x);
      });
      left = here & 1u;
    }
    if (y < height && left != 0 && width - runStart >= longest)
      ClearBits(out + static_cast<ptrdiff_t>(y) * wpl, runStart, width);
  }
  return copy;
}

struct Peak {
  double thickness;  // pixels
  double support;    // runs that count towards it
};

// The run length most runs gather around, as the median of those within
// kPeakSpread of it; nothing when too few runs gather anywhere, or when
// they gather at the shortest lengths counted, which is no peak.
std::optional<Peak> FindPeak(const std::vector<uint32_t>& counts) {
  std::vector<double> total(counts.size() + 1, 0);  // [n]: runs shorter than n
  for (size_t n = 0; n < counts.size(); ++n) total[n + 1] = total[n] + counts[n];
  const int most = static_cast<int>(counts.size()) - 1;
  auto low = [](int n) { return static_cast<int>(std::ceil(n / kPeakSpread)); };
  auto high = [most](int n) {
    return std::min(most, static_cast<int>(std::floor(n * kPeakSpread)));
  };
  int best = 0;
  double bestSupport = 0;
  for (int n = kLeastRun; n <= most; ++n) {
    const double support =
        total[static_cast<size_t>(high(n)) + 1] - total[static_cast<size_t>(low(n))];
    if (support > bestSupport) {
      best = n;
      bestSupport = support;
    }
  }
  if (low(best) <= kLeastRun || bestSupport < kLeastSupport * best) return std::nullopt;
  // The median, read between whole lengths: runs of n pixels stand for the
  // lengths from n - 1/2 to n + 1/2, spread evenly.
  double below = 0;
  for (int n = low(best);; ++n) {
    const double here = counts[static_cast<size_t>(n)];
    if (below + here >= bestSupport / 2)
      return Peak{n - 0.5 + (bestSupport / 2 - below) / here, bestSupport};
    below += here;
  }
}

int LongSide(Pix* pix) { return static_cast<int>(std::max(pixGetWidth(pix), pixGetHeight(pix))); }

// The most common thickness of the lines of pix, of either direction;
// turned is pix turned a quarter.
std::optional<Peak> MeasureLines(Pix* pix, Pix* turned, int reach, int longest) {
  RunTally tally;
  tally.counts.assign(static_cast<size_t>(LongSide(pix) / 4) + 1, 0);
  for (Pix* image : {pix, turned})
    TallyAcrossRowLines(WithoutLongRuns(image, longest).get(), reach, tally);
  return FindPeak(tally.counts);
}

bool Agrees(int estimate, int stored) {
  const double ratio = static_cast<double>(estimate) / stored;
  return ratio <= kScreenAgreement && ratio >= 1 / kScreenAgreement;
}

}  // namespace

bool IsScreenResolution(int dpi) {
  // Screens count 72 or 96 pixels to the inch and scale in steps of a
  // quarter of 96 (120, 144, 168, 192, 240); 144 and 216 are also 72
  // doubled and tripled. Scanners offer none of these steps.
  return dpi >= 72 && dpi <= 240 && dpi % 24 == 0;
}

int EstimateTextResolution(const Pix* page) {
  Pix* source = const_cast<Pix*>(page);  // Leptonica's readers take non-const
  if (source == nullptr || pixGetDepth(source) != 1)
    throw std::invalid_argument("The page is not 1 bit deep.");
  // levels[k - 1] is the page halved k times; a halved pixel is black when
  // any of its four is, so thin strokes survive.
  std::vector<PixPtr> levels;
  auto level = [&](size_t k) { return k == 0 ? source : levels[k - 1].get(); };
  auto pixels = [](Pix* pix) { return static_cast<int64_t>(pixGetWidth(pix)) * pixGetHeight(pix); };
  while (pixels(level(levels.size())) > kMostWorkPixels)
    levels.push_back(Checked(pixReduceRankBinary2(level(levels.size()), 1, nullptr)));

  size_t k = levels.size();
  Pix* work = level(k);
  PixPtr turned = Checked(pixRotate90(work, 1));
  const int longSide = LongSide(work);
  std::optional<Peak> peak = MeasureLines(work, turned.get(), longSide / kFirstReachDivisor,
                                          longSide / kFirstLongestDivisor);
  if (!peak) return 0;
  double thickness = peak->thickness;
  if (thickness < kLeastPreciseThickness && k > 0) {
    work = level(--k);
    turned = Checked(pixRotate90(work, 1));
    thickness *= 2;
  }
  peak = MeasureLines(work, turned.get(),
                      static_cast<int>(std::lround(kReachInThicknesses * thickness)),
                      static_cast<int>(std::lround(kLongestInThicknesses * thickness)));
  if (!peak) return 0;
  // A run of n pixels covers n / f + (f - 1) / f pixels of the page halved
  // until f times smaller, on average over where it starts.
  const double scale = static_cast<double>(int64_t{1} << k);
  const double pagePixels = scale * peak->thickness - (scale - 1);
  const double dpi = pagePixels * kPointsPerInch / (kBodyPoints * kInkShareOfEm);
  return std::clamp(static_cast<int>(std::lround(dpi)), kLeastEstimate, kMostEstimate);
}

const char* ResolutionSourceName(ResolutionSource source) {
  switch (source) {
    case ResolutionSource::kFile:
      return "file";
    case ResolutionSource::kEstimated:
      return "estimated";
    case ResolutionSource::kAssumed:
      break;
  }
  return "assumed";
}

bool IsUsableResolution(int dpi) { return dpi >= kLeastUsableDpi && dpi <= kMostUsableDpi; }

PageResolution DecidePageResolution(const Pix* page, int storedXDpi, int storedYDpi) {
  const bool stored = IsUsableResolution(storedXDpi) && IsUsableResolution(storedYDpi);
  const PageResolution fromFile{storedXDpi, storedYDpi, ResolutionSource::kFile};
  const bool screen = IsScreenResolution(storedXDpi) || IsScreenResolution(storedYDpi);
  if (stored && !screen) return fromFile;
  const int estimate = EstimateTextResolution(page);
  if (estimate == 0)
    return stored ? fromFile : PageResolution{kAssumedDpi, kAssumedDpi, ResolutionSource::kAssumed};
  if (stored && Agrees(estimate, storedXDpi) && Agrees(estimate, storedYDpi)) return fromFile;
  return {estimate, estimate, ResolutionSource::kEstimated};
}

}  // namespace pgorient_host
