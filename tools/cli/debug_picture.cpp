// Drawing the debug picture with Leptonica's boxes and bitmap font.
#include "debug_picture.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

// A sample as the picture shows it: what the host recorded of it and where
// it was cut.
struct TracedSample {
  int number = 0;
  bool line = false;
  // False when the trace cannot place the sample. rect then stays zero and must not be drawn; the
  // scores and verdict still count in the headline.
  bool found = false;
  OrtRect rect{};
  pgorient_host::Scores scores{};
  bool accepted = false;
};

// Joins the two records by position: entry i of lastSamples belongs to place i of the trace, and i
// is also the number printed in the label.
std::vector<TracedSample> Traced(const SampleTrace& trace,
                                 const pgorient_host::PageOutcome& outcome) {
  std::vector<TracedSample> traced;
  for (size_t i = 0; i < outcome.lastSamples.size(); ++i) {
    const pgorient_host::RecordedSample& recorded = outcome.lastSamples[i];
    TracedSample sample;
    sample.number = static_cast<int>(i);
    sample.line = recorded.line;
    const std::optional<OrtRect> rect = trace.Located(i);
    sample.found = rect.has_value();
    if (rect) sample.rect = *rect;
    sample.scores = recorded.scores;
    sample.accepted = recorded.accepted;
    traced.push_back(sample);
  }
  return traced;
}

struct BmfDeleter {
  // bmfDestroy wants the address of a pointer so that it can null it; here that is only the
  // parameter, a copy of the one the unique_ptr held.
  void operator()(L_Bmf* bmf) const { bmfDestroy(&bmf); }
};
using BmfPtr = std::unique_ptr<L_Bmf, BmfDeleter>;

struct Colour {
  l_uint8 r, g, b;
  // Leptonica's 32-bit pixel has red in the top byte, then green, then blue, with the lowest byte
  // left 0. kAccepted, with green 160, packs to 0x00a00000.
  l_uint32 Packed() const {
    return (static_cast<l_uint32>(r) << 24) | (static_cast<l_uint32>(g) << 16) |
           (static_cast<l_uint32>(b) << 8);
  }
};

constexpr Colour kContentBox{40, 90, 230};
constexpr Colour kAccepted{0, 160, 0};
constexpr Colour kRejected{220, 30, 30};
constexpr Colour kLineAccepted{0, 150, 150};
constexpr Colour kLineRejected{230, 130, 0};
constexpr Colour kText{0, 0, 0};

Colour ColourOf(const TracedSample& sample) {
  if (sample.line) return sample.accepted ? kLineAccepted : kLineRejected;
  return sample.accepted ? kAccepted : kRejected;
}

// Takes ownership of a new Pix, or throws for the null by which Leptonica reports failure, so that
// the drawing steps need no tests of their own.
PixPtr Checked(Pix* pix) {
  if (pix == nullptr) throw std::runtime_error("Out of memory for the debug picture.");
  return PixPtr(pix);
}

// rect is in page pixels with both edges included, hence the + 1: left 100 and right 199 at scale
// 0.5 give x 50 and width 50. top is added after scaling because the band above the page is in
// picture pixels.
void DrawBox(Pix* picture, const OrtRect& rect, double scale, int top, int width, Colour colour) {
  const int x = static_cast<int>(rect.left * scale);
  const int y = static_cast<int>(rect.top * scale) + top;
  // A very small sample could scale to a width of 0; one pixel keeps it visible.
  const int w = std::max(1, static_cast<int>((rect.right - rect.left + 1) * scale));
  const int h = std::max(1, static_cast<int>((rect.bottom - rect.top + 1) * scale));
  pgorient_host::BoxPtr box(boxCreate(x, y, w, h));
  pixRenderBoxArb(picture, box.get(), width, colour.r, colour.g, colour.b);
}

std::string ScoreText(double score) {
  // Shown as the dash that the legend explains as "none".
  if (score > 254.9) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.0f", score);
  return text;
}

// Sample numbers as runs: 0-3,5.
std::string NumberRuns(const std::vector<int>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size();) {
    // i to j is the longest run of consecutive numbers from i. Numbers 0, 1, 2, 3, 5 give "0-3,5",
    // while a run of just two, such as 4 and 5, is written "4,5".
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(numbers[i]);
    if (j > i) text += (j == i + 1 ? "," : "-") + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}

// The library often cuts the same window again: one mark and one label for
// every window with the same place, scores and verdict.
struct SampleMark {
  // Points into the vector given to Marks, which must outlive the marks and not grow while they
  // are in use.
  const TracedSample* sample;
  std::vector<int> numbers;
};

// Scores are compared exactly, since a window cut again is expected to repeat them. The sample
// number is left out, as it is what differs.
bool SameMark(const TracedSample& a, const TracedSample& b) {
  return a.line == b.line && a.accepted == b.accepted && a.rect.left == b.rect.left &&
         a.rect.top == b.rect.top && a.rect.right == b.rect.right &&
         a.rect.bottom == b.rect.bottom && a.scores == b.scores;
}

std::vector<SampleMark> Marks(const std::vector<TracedSample>& samples) {
  std::vector<SampleMark> marks;
  for (const TracedSample& sample : samples) {
    // Without a place there is nothing to draw; the legend says how many samples were left out
    // this way.
    if (!sample.found) continue;
    auto same = std::find_if(marks.begin(), marks.end(),
                             [&](const SampleMark& m) { return SameMark(*m.sample, sample); });
    if (same == marks.end()) {
      // The first sample stands for the whole group, as later ones differ only in number. Samples
      // come in ascending order, which NumberRuns needs to find its runs.
      marks.push_back({&sample, {sample.number}});
    } else {
      same->numbers.push_back(sample.number);
    }
  }
  return marks;
}

// For example "#0-3,5 12/-/40/31": samples 0 to 3 and 5, with scores for 0, 1, 2 and 3 quarter
// turns, the second of them none.
std::string Label(const SampleMark& mark) {
  std::string text = (mark.sample->line ? "L" : "#") + NumberRuns(mark.numbers) + " ";
  for (size_t i = 0; i < 4; ++i) text += (i ? "/" : "") + ScoreText(mark.sample->scores[i]);
  return text;
}

int TextWidth(L_Bmf* font, const std::string& text) {
  l_int32 width = 0;
  bmfGetStringWidth(font, text.c_str(), &width);
  return width;
}

// Words of text in lines no wider than width.
std::vector<std::string> Wrapped(L_Bmf* font, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t from = 0;
  while (from < text.size()) {
    // from stands on the space that begins a word, so the search starts one further on. The piece
    // keeps that space, and its width is measured along with the line.
    size_t to = text.find(' ', from + 1);
    if (to == std::string::npos) to = text.size();
    const std::string word = text.substr(from, to - from);
    // An empty line takes its word whatever the width, so a word wider than the picture gets a
    // line and is not held back for ever.
    if (!line.empty() && TextWidth(font, line + word) > width) {
      lines.push_back(line);
      line = word.substr(word.find_first_not_of(' '));
    } else {
      line += word;
    }
    from = to;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct Area {
  int x, y, w, h;
  // The right and bottom edges lie outside the area, so areas that only touch do not overlap: a
  // label 9 high at y 10 leaves y 19 free for the next.
  bool Overlaps(const Area& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// Where a label of w x h goes for a mark at box: above it, else inside its
// top, else below it, else lower down inside it, the first place that
// covers no label placed before; the last tried when all do.
Area PlaceLabel(const Area& box, int w, int h, int top, int pictureWidth, int pictureHeight,
                const std::vector<Area>& placed) {
  // Moves the label left when it would pass the right edge. A label wider than the picture starts
  // at 0, because the outer max wins.
  const int x = std::max(0, std::min(box.x, pictureWidth - w));
  std::vector<int> rows = {box.y - h - 1, box.y + 1, box.y + box.h + 1};
  // Adds the lower rows inside the box, one label height apart, while a whole label fits. A box at
  // y 100 with height 40 and labels 10 high gives the rows 89, 101, 141, 111, 121.
  for (int y = box.y + h + 1; y + h <= box.y + box.h; y += h) rows.push_back(y);
  Area area{x, top, w, h};
  for (int y : rows) {
    // Every row is kept between the band and the picture's bottom edge. The band's limit wins, so
    // a label is not put over the headline or legend.
    area.y = std::max(top, std::min(y, pictureHeight - h));
    if (std::none_of(placed.begin(), placed.end(),
                     [&](const Area& other) { return other.Overlaps(area); }))
      break;
  }
  return area;
}

std::string Headline(const std::vector<TracedSample>& samples,
                     const pgorient_host::PageOutcome& outcome, int32_t thresholdMode) {
  // Counts every recorded sample, including those not located and those that share a mark, so the
  // numbers can exceed the boxes seen.
  int accepted = 0, lines = 0;
  for (const TracedSample& sample : samples) {
    accepted += sample.accepted ? 1 : 0;
    lines += sample.line ? 1 : 0;
  }
  char text[256];
  if (outcome.decided)
    std::snprintf(text, sizeof text, "code %d: turn %d deg clockwise", outcome.orientation,
                  90 * outcome.orientation);
  else if (outcome.status == PGORIENT_STATUS_OK)
    std::snprintf(text, sizeof text, "not decided (status 0, but the votes do not agree)");
  else
    std::snprintf(text, sizeof text, "not decided (status %d)", outcome.status);
  char detail[256];
  // Only the low 16 bits of thresholdMode choose the wording; anything set above them has no
  // effect here.
  std::snprintf(detail, sizeof detail,
                "  -  %zu samples, %d accepted, %d fallback lines, thresholds %s", samples.size(),
                accepted, lines,
                (thresholdMode & 0xFFFF) != 0 ? "first (70/50/130)" : "second (28/20/50)");
  // decidedBy is joined on as a string, outside the fixed buffers, so its length is not cut.
  const std::string by = outcome.decided ? " (decided by the try " + outcome.decidedBy + ")" : "";
  return std::string(text) + by + detail;
}

}  // namespace

PixPtr DrawDebugPicture(Pix* page, const SampleTrace& trace,
                        const pgorient_host::PageOutcome& outcome, int32_t thresholdMode,
                        int maxSide) {
  const std::vector<TracedSample> samples = Traced(trace, outcome);
  const int width = static_cast<int>(pixGetWidth(page));
  const int height = static_cast<int>(pixGetHeight(page));
  // The page is never enlarged: a longer side of 2800 with maxSide 1400 gives 0.5, and a page that
  // already fits gives 1.
  const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(width, height));
  const float s = static_cast<float>(scale);
  // Both calls need a 1-bit page. pixScaleToGray takes only factors below 1, so a page at full
  // size is converted instead, with 0 becoming white (255) and 1 black (0).
  PixPtr gray = scale < 1.0 ? Checked(pixScaleToGray(page, s))
                            : Checked(pixConvert1To8(nullptr, page, 255, 0));
  PixPtr colour = Checked(pixConvertTo32(gray.get()));
  // With no folder named, Leptonica uses the bitmap fonts built into it, so no font files are
  // needed.
  BmfPtr small(bmfCreate(nullptr, 6));
  BmfPtr large(bmfCreate(nullptr, 8));
  if (!small || !large) throw std::runtime_error("Leptonica's bitmap font is not available.");
  // Read from the scaled image, because Leptonica's rounding need not match width * scale.
  const int pictureWidth = static_cast<int>(pixGetWidth(colour.get()));

  // A white band above the page for the decision and the legend, its lines
  // wrapped to the picture's width.
  int unfound = 0;
  for (const TracedSample& sample : samples) unfound += sample.found ? 0 : 1;
  std::string legend =
      "#n: sample n, Ln: fallback line n (n-m: the same window cut again), with its scores at "
      "0/1/2/3 clockwise quarter turns (lower is better, - none)";
  if (unfound > 0) legend += "; " + std::to_string(unfound) + " samples not located";
  legend +=
      ". Green: accepted sample, red: rejected sample, cyan: accepted line, orange: rejected "
      "line, blue: content box";
  // Text starts 6 pixels from the left, and the 12 taken off leaves the same margin on the right.
  const std::vector<std::string> headLines =
      Wrapped(large.get(), Headline(samples, outcome, thresholdMode), pictureWidth - 12);
  const std::vector<std::string> legendLines = Wrapped(small.get(), legend, pictureWidth - 12);
  // The band's height depends on how many lines the wrapping gave, so both texts are wrapped
  // before the border is added.
  const int band = 8 + static_cast<int>(headLines.size()) * large->lineheight +
                   static_cast<int>(legendLines.size()) * small->lineheight + 8;
  // Only the top gets a border, so page coordinates keep their x and move down by band, the offset
  // passed to each DrawBox and PlaceLabel below.
  PixPtr picture = Checked(pixAddBorderGeneral(colour.get(), 0, 0, band, 0, 0xffffff00));
  const int pictureHeight = static_cast<int>(pixGetHeight(picture.get()));
  int baseline = 4;
  for (const std::string& line : headLines) {
    baseline += large->lineheight;
    pixSetTextline(picture.get(), large.get(), line.c_str(), kText.Packed(), 6, baseline - 4,
                   nullptr, nullptr);
  }
  for (const std::string& line : legendLines) {
    baseline += small->lineheight;
    pixSetTextline(picture.get(), small.get(), line.c_str(), kText.Packed(), 6, baseline - 3,
                   nullptr, nullptr);
  }

  // Drawn first and thinner, so that sample boxes along its edge stay visible over it.
  DrawBox(picture.get(), trace.contentBox(), scale, band, 1, kContentBox);
  const std::vector<SampleMark> marks = Marks(samples);
  for (const SampleMark& mark : marks) {
    const TracedSample& sample = *mark.sample;
    DrawBox(picture.get(), sample.rect, scale, band, 2, ColourOf(sample));
  }
  // Labels after all boxes, so that no box is drawn over a label.
  std::vector<Area> placed;
  const int labelHeight = small->lineheight;
  for (const SampleMark& mark : marks) {
    const TracedSample& sample = *mark.sample;
    const std::string text = Label(mark);
    // The same scaling and shift as in DrawBox, so that the label is placed against the box as
    // drawn.
    const Area box{static_cast<int>(sample.rect.left * scale),
                   static_cast<int>(sample.rect.top * scale) + band,
                   static_cast<int>((sample.rect.right - sample.rect.left + 1) * scale),
                   static_cast<int>((sample.rect.bottom - sample.rect.top + 1) * scale)};
    const Area area = PlaceLabel(box, TextWidth(small.get(), text), labelHeight, band, pictureWidth,
                                 pictureHeight, placed);
    // Later labels avoid this one, so earlier marks have the first choice of place.
    placed.push_back(area);
    // pixSetTextline takes the baseline, while area.y is the label's top; hence the label height
    // is added, less 3 pixels.
    pixSetTextline(picture.get(), small.get(), text.c_str(), ColourOf(sample).Packed(), area.x,
                   area.y + labelHeight - 3, nullptr, nullptr);
  }
  return picture;
}

void WriteDebugPicture(Pix* page, const SampleTrace& trace,
                       const pgorient_host::PageOutcome& outcome, int32_t thresholdMode,
                       const std::string& path, const OutputPermission& permission) {
  // Drawn before the writer exists, so a failure in drawing leaves no temporary file to clear
  // away.
  PixPtr picture = DrawDebugPicture(page, trace, outcome, thresholdMode, 1400);
  PageFileWriter writer(path, 1, permission);
  writer.Add(picture.get());
  // Until this call the picture exists only under its temporary name.
  writer.Commit();
}

}  // namespace pgorient_tools
