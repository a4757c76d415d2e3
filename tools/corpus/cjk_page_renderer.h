// Renders Chinese or Japanese running text into a 1-bit page with FreeType,
// in horizontal lines or in vertical columns read right to left.
#ifndef PGORIENT_TOOLS_CJK_PAGE_RENDERER_H
#define PGORIENT_TOOLS_CJK_PAGE_RENDERER_H

#include <memory>
#include <string>
#include <vector>

#include "leptonica_handles.h"

namespace pgorient_tools {

struct PageStyle {
  int dpi = 300;
  int width = 1240;  // pixels
  int height = 1748;
  int margin = 110;
  double pointSize = 10.5;
  double lineSpacing = 1.7;  // line pitch in ems
  bool vertical = false;
};

class CjkFont {
 public:
  // Opens the face of a font file (a collection too) whose family name is
  // family. Throws std::runtime_error with one sentence when it cannot.
  CjkFont(const std::string& path, const std::string& family);
  ~CjkFont();
  CjkFont(const CjkFont&) = delete;
  CjkFont& operator=(const CjkFont&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Lays the paragraphs out on one page, as many as fit, and returns it with
// its resolution set. Characters the font lacks are left out.
pgorient_host::PixPtr RenderPage(CjkFont& font, const std::vector<std::u32string>& paragraphs,
                                 const PageStyle& style);

// One line (or column, when vertical) of text, with margin pixels around it.
pgorient_host::PixPtr RenderLine(CjkFont& font, const std::u32string& text, const PageStyle& style);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_CJK_PAGE_RENDERER_H
