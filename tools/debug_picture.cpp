// Drawing the debug picture with Leptonica's boxes and bitmap font.
#include "debug_picture.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "atomic_output.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;
using pgorient_host::TracedSample;

struct BmfDeleter {
  void operator()(L_Bmf* bmf) const { bmfDestroy(&bmf); }
};
using BmfPtr = std::unique_ptr<L_Bmf, BmfDeleter>;

struct Colour {
  l_uint8 r, g, b;
  // Leptonica keeps red in the top byte of a 32-bit pixel and blue above the lowest one, so
  // kAccepted packs to 0x00A00000.
  l_uint32 Packed() const {
    return (static_cast<l_uint32>(r) << 24) | (static_cast<l_uint32>(g) << 16) |
           (static_cast<l_uint32>(b) << 8);
  }
};

// The legend in DrawDebugPicture names these colours in words; change both together.
constexpr Colour kContentBox{40, 90, 230};
constexpr Colour kAccepted{0, 160, 0};
constexpr Colour kRejected{220, 30, 30};
constexpr Colour kLineAccepted{0, 150, 150};
constexpr Colour kLineRejected{230, 130, 0};
constexpr Colour kText{0, 0, 0};

PixPtr Checked(Pix* pix) {
  if (pix == nullptr) throw std::runtime_error("Out of memory for the debug picture.");
  return PixPtr(pix);
}

// Maps page coordinates to the picture: scaled, then moved down by top. Right and bottom edges
// belong to the rectangle, so 100 to 299 is 200 pixels wide, or 100 at scale 0.5. A side is at
// least 1 pixel even when scaling would make it vanish.
void DrawBox(Pix* picture, const OrtRect& rect, double scale, int top, int width, Colour colour) {
  const int x = static_cast<int>(rect.left * scale);
  const int y = static_cast<int>(rect.top * scale) + top;
  const int w = std::max(1, static_cast<int>((rect.right - rect.left + 1) * scale));
  const int h = std::max(1, static_cast<int>((rect.bottom - rect.top + 1) * scale));
  pgorient_host::BoxPtr box(boxCreate(x, y, w, h));
  pixRenderBoxArb(picture, box.get(), width, colour.r, colour.g, colour.b);
}

// Scores above 254.9 stand for no score and print as a dash; others are rounded, so 83.4 gives 83.
std::string ScoreText(double score) {
  if (score > 254.9) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.0f", score);
  return text;
}

// For example #3 41/200/-/97 for sample 3, the scores being those at 0 to 3 clockwise quarter
// turns; fallback lines begin with L.
std::string Label(const TracedSample& sample) {
  std::string text = (sample.line ? "L" : "#") + std::to_string(sample.number) + " ";
  for (int i = 0; i < 4; ++i) text += (i ? "/" : "") + ScoreText(sample.scores[i]);
  return text;
}

std::string Headline(const pgorient_host::SampleTrace& trace,
                     const pgorient_host::PageOutcome& outcome) {
  int accepted = 0, lines = 0;
  for (const TracedSample& sample : trace.samples()) {
    accepted += sample.accepted ? 1 : 0;
    lines += sample.line ? 1 : 0;
  }
  char text[256];
  if (outcome.decided)
    std::snprintf(text, sizeof text, "code %d: turn %d deg clockwise", outcome.orientation,
                  90 * outcome.orientation);
  else
    std::snprintf(text, sizeof text, "not decided (status %d)", outcome.status);
  char detail[256];
  std::snprintf(detail, sizeof detail,
                "  -  %zu samples, %d accepted, %d fallback lines, thresholds %s",
                trace.samples().size(), accepted, lines,
                (trace.thresholdMode() & 0xFFFF) != 0 ? "first (70/50/130)" : "second (28/20/50)");
  return std::string(text) + detail;
}

}  // namespace

PixPtr DrawDebugPicture(Pix* page, const pgorient_host::SampleTrace& trace,
                        const pgorient_host::PageOutcome& outcome, int maxSide) {
  const int width = static_cast<int>(pixGetWidth(page));
  const int height = static_cast<int>(pixGetHeight(page));
  // Shrinks so that the longer side becomes maxSide and does not enlarge: 3500 pixels with 1400
  // give 0.4.
  const double scale = std::min(1.0, static_cast<double>(maxSide) / std::max(width, height));
  const float s = static_cast<float>(scale);
  // pixScaleToGray takes factors below 1 only, so a page kept at full size is converted instead.
  PixPtr gray = scale < 1.0 ? Checked(pixScaleToGray(page, s))
                            : Checked(pixConvert1To8(nullptr, page, 255, 0));
  PixPtr colour = Checked(pixConvertTo32(gray.get()));
  // A white band above the page for the decision.
  const int band = 64;
  // The band goes on top, so everything placed by page coordinates below adds it to y.
  PixPtr picture = Checked(pixAddBorderGeneral(colour.get(), 0, 0, band, 0, 0xffffff00));
  // Either font may be null: without small the labels are left out, without large the header
  // lines, and the boxes are drawn all the same.
  BmfPtr small(bmfCreate(nullptr, 6));
  BmfPtr large(bmfCreate(nullptr, 8));

  DrawBox(picture.get(), trace.contentBox(), scale, band, 1, kContentBox);
  std::vector<OrtRect> labelled;  // a rectangle sampled again gets its label lower down
  for (const TracedSample& sample : trace.samples()) {
    if (!sample.found) continue;
    int repeats = 0;
    // Counts earlier samples with the same top left corner. The third sample at one place has
    // repeats 2, so its label goes two lines down instead of over the first.
    for (const OrtRect& r : labelled)
      repeats += r.left == sample.rect.left && r.top == sample.rect.top ? 1 : 0;
    labelled.push_back(sample.rect);
    const Colour c = sample.line ? (sample.accepted ? kLineAccepted : kLineRejected)
                                 : (sample.accepted ? kAccepted : kRejected);
    DrawBox(picture.get(), sample.rect, scale, band, 2, c);
    if (small) {
      const int x = static_cast<int>(sample.rect.left * scale);
      // Three pixels above the box; the clamp in the call keeps labels of boxes at the page's top
      // out of the band: a top of 0 gives 61, raised to 74.
      const int y = static_cast<int>(sample.rect.top * scale) + band - 3 +
                    (small ? small->lineheight : 12) * repeats;
      pixSetTextline(picture.get(), small.get(), Label(sample).c_str(), c.Packed(), std::max(0, x),
                     std::max(band + 10, y), nullptr, nullptr);
    }
  }
  if (large) {
    const std::string headline = Headline(trace, outcome);
    pixSetTextline(picture.get(), large.get(), headline.c_str(), kText.Packed(), 6, 18, nullptr,
                   nullptr);
    // Samples without a rectangle were skipped above, so their number is given here.
    int unfound = 0;
    for (const TracedSample& sample : trace.samples()) unfound += sample.found ? 0 : 1;
    std::string legend =
        "#n: sample n, Ln: fallback line n, with its scores at 0/1/2/3 clockwise quarter turns "
        "(lower is better, - none)";
    if (unfound > 0) legend += "; " + std::to_string(unfound) + " samples not located";
    const std::string colours =
        "green: accepted sample, red: rejected sample, cyan: accepted line, orange: rejected "
        "line, blue: content box";
    L_Bmf* font = small ? small.get() : large.get();
    pixSetTextline(picture.get(), font, legend.c_str(), kText.Packed(), 6, 36, nullptr, nullptr);
    pixSetTextline(picture.get(), font, colours.c_str(), kText.Packed(), 6, 52, nullptr, nullptr);
  }
  return picture;
}

void WriteDebugPicture(Pix* page, const pgorient_host::SampleTrace& trace,
                       const pgorient_host::PageOutcome& outcome, const std::string& path) {
  // The band comes on top of the 1400 pixel limit. picture keeps ownership and must outlive the
  // write, as pages holds just a plain pointer.
  PixPtr picture = DrawDebugPicture(page, trace, outcome, 1400);
  std::vector<Pix*> pages = {picture.get()};
  WritePagesAtomically(pages, path, true);
}

}  // namespace pgorient_tools
