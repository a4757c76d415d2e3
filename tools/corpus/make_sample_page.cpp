// make_sample_page: renders a sample page of Chinese or Japanese text taken
// from a man page, turned into a chosen position, as a 1-bit PNG or TIFF.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

#include "cjk_page_renderer.h"
#include "roff_text.h"

namespace {

// A rougher page, as from a scanner: blurred edges and gray noise,
// thresholded again. The same seed gives the same page.
pgorient_host::PixPtr Degrade(Pix* page, unsigned seed) {
  // Maps white to 255 and black to 0, so the blur below yields gray edges between them. Its
  // half-widths of 1 average 3 by 3 pixels.
  pgorient_host::PixPtr gray(pixConvert1To8(nullptr, page, 255, 0));
  pgorient_host::PixPtr blurred(pixBlockconv(gray.get(), 1, 1));
  // Leptonica returns null for a null input, so this also catches a failed conversion.
  if (!blurred) throw std::runtime_error("Cannot blur the page.");
  std::mt19937 random(seed);
  // The engine gives the same numbers everywhere, but std::normal_distribution may differ between
  // C++ libraries, so a page is sure to repeat only with the same library.
  std::normal_distribution<double> noise(0.0, 30.0);
  const l_int32 width = pixGetWidth(blurred.get()), height = pixGetHeight(blurred.get());
  for (l_int32 y = 0; y < height; ++y) {
    for (l_int32 x = 0; x < width; ++x) {
      l_uint32 value = 0;
      pixGetPixel(blurred.get(), x, y, &value);
      // Clamped before the cast, as a negative double has no defined conversion to an unsigned
      // type; 255 with noise of 20 stays 255.
      const double noisy = std::clamp(static_cast<double>(value) + noise(random), 0.0, 255.0);
      pixSetPixel(blurred.get(), x, y, static_cast<l_uint32>(noisy));
    }
  }
  // Values below 160 become black. Beside a straight edge a white pixel averages 170 and turns
  // black when its noise is under -10, which is common, while plain paper needs noise under -95,
  // more than three deviations, so edges suffer most.
  pgorient_host::PixPtr rough(pixThresholdToBinary(blurred.get(), 160));
  if (!rough) throw std::runtime_error("Cannot threshold the page.");
  pixCopyResolution(rough.get(), page);
  return rough;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Render a sample page of CJK text from a man page, turned by a chosen code."};
  std::string manPage, fontPath, family, output;
  int code = 0;
  size_t skip = 0;
  double minShare = 0.6;
  unsigned degrade = 0;
  // The options write straight into style, so a value not given on the command line keeps the
  // default of PageStyle.
  pgorient_tools::PageStyle style;
  app.add_option("--man-page", manPage, "man page to take the text from (.gz or plain)")
      ->required();
  app.add_option("--font", fontPath, "font file (a collection is fine)")->required();
  app.add_option("--family", family, "family name of the face to use, e.g. \"Noto Serif CJK SC\"")
      ->required();
  app.add_option("--out", output, "output file: .png (1 bit) or .tif (G4)")->required();
  app.add_flag("--vertical", style.vertical, "set the text in columns read right to left");
  app.add_option("--code", code,
                 "orientation code of the result: the page is turned this many quarter "
                 "turns counterclockwise")
      ->check(CLI::Range(0, 3));
  app.add_option("--skip", skip, "paragraphs of the man page to leave out first");
  app.add_option("--min-cjk", minShare, "least share of CJK characters a paragraph must have");
  app.add_option("--dpi", style.dpi, "resolution")->check(CLI::Range(72, 1200));
  app.add_option("--width", style.width, "page width in pixels");
  app.add_option("--height", style.height, "page height in pixels");
  app.add_option("--margin", style.margin, "margin in pixels");
  app.add_option("--point-size", style.pointSize, "type size in points");
  app.add_option("--line-spacing", style.lineSpacing, "line pitch in ems");
  app.add_option("--degrade", degrade,
                 "roughen the page like a scan, with this random seed (0: clean)");
  CLI11_PARSE(app, argc, argv);

  try {
    std::vector<std::u32string> paragraphs;
    size_t seen = 0;
    for (std::u32string& paragraph :
         pgorient_tools::ParagraphsFromRoff(pgorient_tools::ReadManPage(manPage))) {
      // Unusable paragraphs are passed over before counting, so --skip 2 drops the first two
      // usable ones and begins with the third.
      if (paragraph.size() < 20 || pgorient_tools::CjkShare(paragraph) < minShare) continue;
      if (seen++ < skip) continue;
      paragraphs.push_back(std::move(paragraph));
    }
    // Also reached when --skip is as large as the number of usable paragraphs or larger.
    if (paragraphs.empty())
      throw std::runtime_error("The man page " + manPage + " holds no usable text.");
    pgorient_tools::CjkFont font(fontPath, family);
    pgorient_host::PixPtr page = pgorient_tools::RenderPage(font, paragraphs, style);
    // Roughened while still upright, so one seed gives the same noise whatever --code asks for.
    if (degrade != 0) page = Degrade(page.get(), degrade);
    // A page turned k quarter turns counterclockwise is 4 - k turns clockwise.
    pgorient_host::PixPtr turned(pixRotateOrth(page.get(), (4 - code) % 4));
    // Just these two lower-case endings select TIFF; other names get a PNG. The size check keeps
    // size() - 5 from wrapping round for short names.
    const bool tiff = output.size() > 4 && (output.substr(output.size() - 4) == ".tif" ||
                                            output.substr(output.size() - 5) == ".tiff");
    if (!turned || pixWrite(output.c_str(), turned.get(), tiff ? IFF_TIFF_G4 : IFF_PNG) != 0)
      throw std::runtime_error("Cannot write " + output + ".");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample_page: %s\n", error.what());
    return 2;
  }
  return 0;
}
