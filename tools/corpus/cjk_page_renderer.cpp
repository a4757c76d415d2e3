// FreeType rendering of CJK text for the sample pages: monochrome glyphs,
// vertical presentation forms and turned long marks in vertical columns.
#include "cjk_page_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace pgorient_tools {

// The FreeType state behind CjkFont, kept out of the header. sizedPoints and sizedDpi record the
// size last set on the face, so that SetSize can skip repeats; they must change together with it.
struct CjkFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  double sizedPoints = 0;
  int sizedDpi = 0;
};

// Tries the faces of the file in order and keeps the first whose family name matches exactly;
// faces that do not open are passed over. A throwing constructor runs no destructor, so each
// failure after the library has started releases it here.
CjkFont::CjkFont(const std::string& path, const std::string& family)
    : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType did not start.");
  FT_Face probe = nullptr;
  // A face index of -1 asks only how many faces the file holds; the probe cannot be used for
  // drawing.
  if (FT_New_Face(impl_->library, path.c_str(), -1, &probe) != 0) {
    FT_Done_FreeType(impl_->library);
    throw std::runtime_error("Cannot open the font " + path +
                             "; install the Debian package fonts-noto-cjk.");
  }
  const FT_Long faces = probe->num_faces;
  FT_Done_Face(probe);
  for (FT_Long i = 0; i < faces; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(impl_->library, path.c_str(), i, &face) != 0) continue;
    if (face->family_name != nullptr && family == face->family_name) {
      impl_->face = face;
      return;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(impl_->library);
  throw std::runtime_error("The font " + path + " holds no face of the family " + family + ".");
}

// The face goes first: closing the library also frees its faces, and the pointer would then be
// stale.
CjkFont::~CjkFont() {
  if (impl_->face != nullptr) FT_Done_Face(impl_->face);
  FT_Done_FreeType(impl_->library);
}

namespace {

using pgorient_host::PixPtr;

struct VerticalGlyph {
  char32_t code;
  bool turn;  // drawn turned a quarter clockwise
};

// How a character stands in a vertical column.
VerticalGlyph VerticalFormOf(char32_t c) {
  // Shifts 0x21 to 0x7E onto the full-width block: A, 0x41, becomes U+FF21. This must come before
  // the lookups below, so that a plain opening parenthesis becomes U+FF08 and then finds its
  // vertical form.
  if (c > 0x20 && c < 0x7F) c += 0xFEE0;  // ASCII stands upright in full width
  struct Pair {
    char32_t from, to;
  };
  // Curly double quotes share the vertical forms of the corner brackets.
  static const Pair kForms[] = {
      {U'、', U'\uFE11'}, {U'。', U'\uFE12'}, {U'，', U'\uFE10'}, {U'：', U'\uFE13'},
      {U'；', U'\uFE14'}, {U'！', U'\uFE15'}, {U'？', U'\uFE16'}, {U'（', U'\uFE35'},
      {U'）', U'\uFE36'}, {U'「', U'\uFE41'}, {U'」', U'\uFE42'}, {U'『', U'\uFE43'},
      {U'』', U'\uFE44'}, {U'《', U'\uFE3D'}, {U'》', U'\uFE3E'}, {U'【', U'\uFE3B'},
      {U'】', U'\uFE3C'}, {U'〔', U'\uFE39'}, {U'〕', U'\uFE3A'}, {U'…', U'\uFE19'},
      {U'“', U'\uFE41'},  {U'”', U'\uFE42'},  {U'［', U'\uFE47'}, {U'］', U'\uFE48'},
      {U'｛', U'\uFE37'}, {U'｝', U'\uFE38'}};
  for (const Pair& pair : kForms)
    if (pair.from == c) return {pair.to, false};
  // Long marks and dashes keep their code and are turned when drawn. An ASCII hyphen ends up here
  // too, as U+FF0D.
  if (c == U'ー' || c == U'～' || c == U'〜' || c == U'—' || c == U'－' || c == U'‐')
    return {c, true};
  return {c, false};
}

// FreeType takes sizes in 64ths of a point: 10.5 points is 672. The width of 0 means the same as
// the height.
void SetSize(CjkFont::Impl& font, const PageStyle& style) {
  if (font.sizedPoints == style.pointSize && font.sizedDpi == style.dpi) return;
  FT_Set_Char_Size(font.face, 0, static_cast<FT_F26Dot6>(std::lround(style.pointSize * 64)),
                   static_cast<FT_UInt>(style.dpi), static_cast<FT_UInt>(style.dpi));
  font.sizedPoints = style.pointSize;
  font.sizedDpi = style.dpi;
}

// One em in pixels: 10.5 points at 300 dpi is 43.75, rounded to 44.
int EmPixels(const PageStyle& style) {
  return static_cast<int>(std::lround(style.pointSize * style.dpi / 72.0));
}

// Loads c as a monochrome bitmap; false when the font lacks it.
bool LoadGlyph(CjkFont::Impl& font, char32_t c, bool turn) {
  // Index 0 is the font's missing-glyph box, which must not be drawn in place of a character.
  if (FT_Get_Char_Index(font.face, c) == 0) return false;
  if (turn) {
    // In 16.16 fixed point, with y pointing up, this sends (x, y) to (y, -x).
    FT_Matrix quarter = {0, 0x10000, -0x10000, 0};  // a quarter turn clockwise
    FT_Set_Transform(font.face, &quarter, nullptr);
  }
  const FT_Error error = FT_Load_Char(font.face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
  // The transform stays on the face, so it is undone even when loading failed; otherwise the next
  // upright glyph would come out turned.
  if (turn) FT_Set_Transform(font.face, nullptr, nullptr);
  return error == 0 && font.face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
}

// Only sets pixels, so touching glyphs merge instead of erasing each other. Parts outside the page
// are dropped.
void BlitGlyph(const FT_Bitmap& bitmap, Pix* page, int left, int top) {
  const int width = static_cast<int>(pixGetWidth(page));
  const int height = static_cast<int>(pixGetHeight(page));
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    // pitch counts the bytes from row to row, padding included, and is signed, hence the cast of
    // row.
    const unsigned char* bits = bitmap.buffer + static_cast<int>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      // Eight pixels to a byte, leftmost in the high bit: column 10 is bit 0x20 of byte 1.
      if ((bits[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
      const int x = left + static_cast<int>(col);
      const int y = top + static_cast<int>(row);
      if (x >= 0 && y >= 0 && x < width && y < height)
        pixSetPixel(page, static_cast<l_int32>(x), static_cast<l_int32>(y), 1);
    }
  }
}

// Lays text out from the pen position; returns how many characters fitted
// before the line (or column) ran out, and moves nothing else.
class Typesetter {
 public:
  // Sizes the shared face once, so no other style may be set on the font while this object is
  // laying out text.
  Typesetter(CjkFont::Impl& font, const PageStyle& style, Pix* page)
      : font_(font), style_(style), page_(page), em_(EmPixels(style)) {
    SetSize(font_, style_);
  }

  int em() const { return em_; }

  // Horizontal: pen at (x, baseline). Returns characters placed.
  size_t SetLine(const std::u32string& text, size_t from, int x, int baseline, int right) {
    size_t i = from;
    for (; i < text.size(); ++i) {
      const char32_t c = text[i];
      // A character the font lacks is skipped but still counted in the return value, so the caller
      // moves past it.
      if (!LoadGlyph(font_, c, false)) continue;
      const FT_GlyphSlot slot = font_.face->glyph;
      const int advance = static_cast<int>(slot->advance.x >> 6);
      // Checked before drawing, so i stays on the character that did not fit and the next line
      // starts with it. Advances are in 64ths of a pixel.
      if (x + advance > right) break;
      // bitmap_top is measured upwards from the baseline while page rows count downwards, hence
      // the subtraction.
      BlitGlyph(slot->bitmap, page_, x + slot->bitmap_left, baseline - slot->bitmap_top);
      x += advance;
    }
    return i - from;
  }

  // Vertical: column centred on centreX, from top down to bottom.
  size_t SetColumn(const std::u32string& text, size_t from, int centreX, int top, int bottom) {
    // Places the baseline 88 percent down the cell: 38 pixels for an em of 44.
    const int ascent = em_ * 88 / 100;
    size_t i = from;
    int y = top;
    for (; i < text.size(); ++i) {
      // Each drawn character takes a cell of one em whatever its own height: 1528 pixels hold 34
      // cells of 44.
      if (y + em_ > bottom) break;
      // The ideographic space U+3000 is not matched here, so a paragraph's indent is kept in
      // columns.
      if (text[i] == U' ') continue;  // spaces do not survive in columns
      const VerticalGlyph glyph = VerticalFormOf(text[i]);
      if (!LoadGlyph(font_, glyph.code, glyph.turn)) continue;
      const FT_GlyphSlot slot = font_.face->glyph;
      if (glyph.turn) {  // centre the turned mark in its cell
        const int w = static_cast<int>(slot->bitmap.width);
        const int h = static_cast<int>(slot->bitmap.rows);
        BlitGlyph(slot->bitmap, page_, centreX - w / 2, y + (em_ - h) / 2);
      } else {
        const int advance = static_cast<int>(slot->advance.x >> 6);
        // Centred by advance and not by ink, so a small mark keeps its place within the cell.
        BlitGlyph(slot->bitmap, page_, centreX - advance / 2 + slot->bitmap_left,
                  y + ascent - slot->bitmap_top);
      }
      y += em_;
    }
    return i - from;
  }

 private:
  // The font, style and page are borrowed and must outlive this object.
  CjkFont::Impl& font_;
  const PageStyle& style_;
  Pix* page_;
  int em_;
};

// A new 1-bit Pix is zeroed, which is white.
PixPtr BlankPage(int width, int height, int dpi) {
  PixPtr page(pixCreate(width, height, 1));
  if (!page) throw std::runtime_error("Out of memory for a page.");
  pixSetResolution(page.get(), dpi, dpi);
  return page;
}

}  // namespace

// Fills the page line by line, or column by column from the right. Each pass hands the setter the
// text from done onwards and moves on by the count it returns. When the next line would cross the
// margin the page is returned as it stands and the remaining text is left out.
PixPtr RenderPage(CjkFont& font, const std::vector<std::u32string>& paragraphs,
                  const PageStyle& style) {
  PixPtr page = BlankPage(style.width, style.height, style.dpi);
  Typesetter setter(font.impl(), style, page.get());
  const int em = setter.em();
  const int pitch = static_cast<int>(std::lround(em * style.lineSpacing));
  const int left = style.margin;
  const int right = style.width - style.margin;
  const int top = style.margin;
  const int bottom = style.height - style.margin;
  // Counts over the whole page and not per paragraph, so each paragraph starts on a fresh line.
  int line = 0;
  for (const std::u32string& paragraph : paragraphs) {
    const std::u32string text = U"\u3000\u3000" + paragraph;
    size_t done = 0;
    while (done < text.size()) {
      size_t placed = 0;
      if (style.vertical) {
        // With the default style (em 44, pitch 75) the first column is centred at 1240 - 110 - 22
        // = 1108 and the second at 1033.
        const int centreX = right - em / 2 - line * pitch;
        if (centreX - em / 2 < left) return page;
        placed = setter.SetColumn(text, done, centreX, top, bottom);
      } else {
        const int baseline = top + em * 88 / 100 + line * pitch;
        // The remaining 12 percent of the em, below the baseline, must fit too.
        if (baseline + em * 12 / 100 > bottom) return page;
        placed = setter.SetLine(text, done, left, baseline, right);
      }
      // Otherwise the same character would be tried on line after line until the page ran out.
      if (placed == 0) ++placed;  // a character that never fits is dropped
      done += placed;
      ++line;
    }
  }
  return page;
}

// The text decides the size, not the style's width and height: ten characters at an em of 44 with
// a margin of 110 give 660 by 264 pixels. One em is reserved per character, so skipped or narrow
// ones leave blank space at the end.
PixPtr RenderLine(CjkFont& font, const std::u32string& text, const PageStyle& style) {
  const int em = EmPixels(style);
  const int length = static_cast<int>(text.size()) * em + 2 * style.margin;
  const int thickness = em + 2 * style.margin;
  PixPtr line = style.vertical ? BlankPage(thickness, length, style.dpi)
                               : BlankPage(length, thickness, style.dpi);
  Typesetter setter(font.impl(), style, line.get());
  if (style.vertical)
    setter.SetColumn(text, 0, style.margin + em / 2, style.margin, length - style.margin);
  else
    setter.SetLine(text, 0, style.margin, style.margin + em * 88 / 100, length - style.margin);
  return line;
}

}  // namespace pgorient_tools
