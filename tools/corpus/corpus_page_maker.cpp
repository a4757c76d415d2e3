// Figures, table rules, placement and scan degradation for corpus pages.
#include "corpus_page_maker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pgorient_tools {

using pgorient_host::BoxPtr;
using pgorient_host::PixPtr;

// Both ends are included: for 1 to 3 the span is 3, and an engine value of 7 gives 1 + 7 % 3 = 2.
// An empty or single-value range returns low without drawing a number, so the sequence that
// follows is unchanged.
int CorpusRandom::Uniform(int low, int high) {
  if (high <= low) return low;
  const uint32_t span = static_cast<uint32_t>(high - low) + 1;
  return low + static_cast<int>(engine_() % span);
}

// Dividing by 2 to the 32nd turns a 32-bit engine value into a share from 0 to just under 1.
double CorpusRandom::Real(double low, double high) {
  return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
}

namespace {

// Takes ownership of a Pix that a Leptonica call has just made, and turns its null result into an
// exception.
PixPtr Checked(Pix* pix) {
  if (pix == nullptr) throw std::runtime_error("Leptonica ran out of memory for a corpus page.");
  return PixPtr(pix);
}

// Must round as the page renderer does, or the table rules would drift away from the text lines.
int EmOf(const PageStyle& style) {
  return static_cast<int>(std::lround(style.pointSize * style.dpi / 72.0));
}

// On a 1-bit page set pixels are black and cleared ones white. Leptonica clips the box to the
// page, which the callers here rely on near the edges.
void FillRect(Pix* page, int x, int y, int w, int h, bool black) {
  BoxPtr box(boxCreate(x, y, w, h));
  if (black)
    pixSetInRect(page, box.get());
  else
    pixClearInRect(page, box.get());
}

// Sizes are percentages of the area inside the margins: at a width of 1240 and a margin of 110, 50
// percent is 510 pixels. The order of the random draws is part of the result: adding or moving one
// changes the figures a given seed produces.
void DrawFigure(Pix* page, const PageStyle& style, CorpusRandom& random) {
  const int width = static_cast<int>(pixGetWidth(page));
  const int height = static_cast<int>(pixGetHeight(page));
  const int inner = width - 2 * style.margin;
  const int w = inner * random.Uniform(45, 80) / 100;
  const int h = (height - 2 * style.margin) * random.Uniform(22, 35) / 100;
  const int x = style.margin + random.Uniform(0, inner - w);
  // The figure sits against the bottom or the top margin.
  const int y = random.Chance(0.5) ? height - style.margin - h : style.margin;
  const int pad = EmOf(style) / 2;
  // Clears the text under the figure and half an em around it, so the text has to be on the page
  // first.
  FillRect(page, x - pad, y - pad, w + 2 * pad, h + 2 * pad, false);
  const int line = std::max(2, style.dpi / 100);
  BoxPtr frame(boxCreate(x, y, w, h));
  pixRenderBox(page, frame.get(), line, L_SET_PIXELS);
  // Axes, bars and a curve inside the frame.
  const int ax = x + w / 10, ay = y + h - h / 8;
  pixRenderLine(page, ax, y + h / 10, ax, ay, line, L_SET_PIXELS);
  pixRenderLine(page, ax, ay, x + w - w / 12, ay, line, L_SET_PIXELS);
  const int bars = random.Uniform(4, 9);
  // One slot more than there are bars, which leaves room at the right end of the axis.
  const int slot = (x + w - w / 12 - ax) / (bars + 1);
  int previousX = ax, previousY = ay;
  for (int i = 0; i < bars; ++i) {
    const int barHeight = (ay - y - h / 8) * random.Uniform(15, 95) / 100;
    const int bx = ax + slot / 2 + i * slot;
    FillRect(page, bx, ay - barHeight, slot * 2 / 3, barHeight, random.Chance(0.6));
    // A bar left white shows only by this outline.
    BoxPtr outline(boxCreate(bx, ay - barHeight, slot * 2 / 3, barHeight));
    pixRenderBox(page, outline.get(), 1, L_SET_PIXELS);
    // The curve starts at the corner of the axes and passes over the middle of each bar; it is
    // drawn after the bar so that the fill does not hide it.
    const int cx = bx + slot / 3, cy = y + h / 8 + random.Uniform(0, (ay - y) / 2);
    pixRenderLine(page, previousX, previousY, cx, cy, line, L_SET_PIXELS);
    previousX = cx;
    previousY = cy;
  }
}

// Repeats the page renderer's line pitch to place rules in the gaps between lines or columns, one
// after each group of 1 to 3. Rules in the other direction split the page into 2 to 4 equal parts,
// both outer edges included. Text moved by ComposeText is not followed here.
void DrawTableRules(Pix* page, const PageStyle& style, CorpusRandom& random) {
  const int width = static_cast<int>(pixGetWidth(page));
  const int height = static_cast<int>(pixGetHeight(page));
  const int em = EmOf(style);
  const int pitch = static_cast<int>(std::lround(em * style.lineSpacing));
  const int line = std::max(1, style.dpi / 150);
  const int every = random.Uniform(1, 3);
  const int cells = random.Uniform(2, 4);
  const int left = style.margin - em / 3, right = width - style.margin + em / 3;
  const int top = style.margin - em / 3, bottom = height - style.margin + em / 3;
  if (style.vertical) {
    // Rules between columns, and a few across them.
    for (int k = 0;; k += every) {
      // With an em of 44 and a pitch of 75, the first rule is at 1130 - 15 - 44 = 1071, midway
      // between the first column, which starts at 1086, and the second, which ends at 1055.
      const int x = width - style.margin - k * pitch - (pitch - em) / 2 - em;
      if (x < style.margin) break;
      pixRenderLine(page, x, top, x, bottom, line, L_SET_PIXELS);
    }
    for (int c = 0; c <= cells; ++c) {
      const int y = top + (bottom - top) * c / cells;
      pixRenderLine(page, left, y, right, y, line, L_SET_PIXELS);
    }
  } else {
    for (int k = 0;; k += every) {
      // With the same numbers the first line fills 110 to 154, the next starts at 185, and the
      // rule falls at 169.
      const int y = style.margin + k * pitch + em + (pitch - em) / 2;
      if (y > height - style.margin) break;
      pixRenderLine(page, left, y, right, y, line, L_SET_PIXELS);
    }
    for (int c = 0; c <= cells; ++c) {
      const int x = left + (right - left) * c / cells;
      pixRenderLine(page, x, top, x, bottom, line, L_SET_PIXELS);
    }
  }
}

}  // namespace

// Draws the page and then shifts it by dx and dy. Text pushed past an edge is lost, and the strip
// left behind is white because the template starts cleared.
PixPtr ComposeText(CjkFont& font, const std::vector<std::u32string>& paragraphs,
                   const PageStyle& style, int dx, int dy) {
  PixPtr text = RenderPage(font, paragraphs, style);
  if (dx == 0 && dy == 0) return text;
  PixPtr moved = Checked(pixCreateTemplate(text.get()));
  pixRasterop(moved.get(), dx, dy, style.width, style.height, PIX_SRC, text.get(), 0, 0);
  return moved;
}

// Other values leave the page alone and draw no random numbers.
void AddExtra(Pix* page, Extra extra, const PageStyle& style, CorpusRandom& random) {
  if (extra == Extra::kFigure) DrawFigure(page, style, random);
  if (extra == Extra::kTable) DrawTableRules(page, style, random);
}

// Works on a copy, so page keeps its content. Border and specks are added before the skew and
// blur, so they are turned and softened together with the text, as in a scan. The final threshold
// brings the page back to 1 bit.
PixPtr Degrade(Pix* page, const Degradation& degradation, CorpusRandom& random) {
  const int width = static_cast<int>(pixGetWidth(page));
  const int height = static_cast<int>(pixGetHeight(page));
  PixPtr work = Checked(pixCopy(nullptr, page));
  if (degradation.borderSide >= 0 && degradation.borderWidth > 0) {
    const int b = degradation.borderWidth;
    const int side = degradation.borderSide;
    // A ragged strip: its inner edge wanders by a few pixels along the side.
    const int along = side % 2 == 0 ? height : width;
    for (int p = 0; p < along; p += 8) {
      // A width of 20 wanders between 16 and 24, with a new depth every 8 pixels.
      const int depth = b + random.Uniform(-b / 5, b / 5);
      if (side == 0) FillRect(work.get(), 0, p, depth, 8, true);
      if (side == 2) FillRect(work.get(), width - depth, p, depth, 8, true);
      if (side == 1) FillRect(work.get(), p, 0, 8, depth, true);
      if (side == 3) FillRect(work.get(), p, height - depth, 8, depth, true);
    }
  }
  for (int i = 0; i < degradation.specks; ++i) {
    const int r = random.Uniform(1, 3);
    FillRect(work.get(), random.Uniform(0, width - 1), random.Uniform(0, height - 1), r, r, true);
  }
  // White becomes 255 and black 0; rotation and blur need the gray levels in between.
  PixPtr gray = Checked(pixConvert1To8(nullptr, work.get(), 255, 0));
  if (degradation.skewDegrees != 0) {
    const float radians = static_cast<float>(degradation.skewDegrees * M_PI / 180.0);
    // Sizes of 0: the page keeps its size, the corners turned out are lost.
    gray = Checked(pixRotate(gray.get(), radians, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
  }
  // The radius is a half-width: 1 averages each pixel over 3 by 3.
  if (degradation.blurRadius > 0)
    gray = Checked(pixBlockconv(gray.get(), degradation.blurRadius, degradation.blurRadius));
  // Pixels darker than the threshold turn black, so a higher value thickens blurred strokes and a
  // lower one thins them.
  PixPtr binary = Checked(pixThresholdToBinary(gray.get(), degradation.threshold));
  pixCopyResolution(binary.get(), page);
  return binary;
}

}  // namespace pgorient_tools
