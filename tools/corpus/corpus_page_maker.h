// Page compositions of the evaluation corpus on top of the CJK renderer:
// sparse placement, figures, table rules and scan degradation, all driven
// by one seeded random source so that a corpus is the same on every run.
#ifndef PGORIENT_TOOLS_CORPUS_PAGE_MAKER_H
#define PGORIENT_TOOLS_CORPUS_PAGE_MAKER_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cjk_page_renderer.h"
#include "leptonica_handles.h"

namespace pgorient_tools {

// Draws from a fixed engine with its own reductions (the standard
// distributions differ between C++ libraries).
class CorpusRandom {
 public:
  explicit CorpusRandom(uint32_t seed) : engine_(seed) {}
  int Uniform(int low, int high);  // low to high inclusive
  double Real(double low, double high);
  bool Chance(double probability) { return Real(0, 1) < probability; }

 private:
  std::mt19937 engine_;
};

enum class Extra { kNone, kFigure, kTable };

struct Degradation {
  double skewDegrees = 0;  // turned about the centre, white brought in
  int blurRadius = 0;      // box blur half-width before the threshold, 0 for none
  int threshold = 128;     // gray level (0 black, 255 white) below which a pixel is black
  int specks = 0;          // random black dots
  int borderSide = -1;     // 0 left, 1 top, 2 right, 3 bottom; -1 for no dark strip
  int borderWidth = 0;     // pixels
};

// The text laid out with style, then moved by (dx, dy) on the page.
pgorient_host::PixPtr ComposeText(CjkFont& font, const std::vector<std::u32string>& paragraphs,
                                  const PageStyle& style, int dx, int dy);

// Clears a part of the page and draws a framed figure (a bar chart with a
// curve) there, or rules a table over the text lines or columns of style.
void AddExtra(Pix* page, Extra extra, const PageStyle& style, CorpusRandom& random);

// A degraded copy of the 1-bit page, as a poor scan would give it.
pgorient_host::PixPtr Degrade(Pix* page, const Degradation& degradation, CorpusRandom& random);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_CORPUS_PAGE_MAKER_H
