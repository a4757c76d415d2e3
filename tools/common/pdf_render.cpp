// poppler's page renderer, its image copied into a Leptonica gray Pix.
#include "pdf_render.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cmath>
#include <cstring>

#include "page_source.h"
#include "pdf_pages.h"

namespace pgorient_tools {
namespace {

// poppler reports damage on stderr; the tool says what matters itself.
void Quiet(const std::string&, void*) {}

}  // namespace

// The error callback is set before the file is loaded, so poppler's messages about opening it are
// dropped too; the setting holds for the whole process, not just this object. A document still
// locked, for want of a password, is refused like one that does not load, so Render can count on
// an open document.
PdfRenderer::PdfRenderer(const std::string& path) : path_(path) {
  poppler::set_debug_error_function(Quiet, nullptr);
  document_.reset(poppler::document::load_from_file(path));
  if (!document_ || document_->is_locked())
    throw InputError("Cannot render the pages of " + path + ".");
}

// Defined here because the header only forward-declares poppler::document, and unique_ptr needs
// the complete type to delete it.
PdfRenderer::~PdfRenderer() = default;

pgorient_host::PixPtr PdfRenderer::Render(int index, int dpi) {
  const std::unique_ptr<poppler::page> page(document_->create_page(index));
  if (!page) throw InputError("Cannot render page " + std::to_string(index) + " of " + path_ + ".");
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  // The box is in points, 72 to the inch: 612 x 792 at 300 dpi gives 2550 x 3300, or 8,415,000
  // pixels.
  const double pixelsAtDpi = box.width() * box.height() * dpi * dpi / (72.0 * 72.0);
  const double most = static_cast<double>(kMaxPdfPixels);
  // Pixels grow with the square of the resolution, hence the root: a page four times over the
  // limit at 300 dpi is drawn at 150.
  if (pixelsAtDpi > most) dpi = static_cast<int>(std::floor(dpi * std::sqrt(most / pixelsAtDpi)));
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  pgorient_host::PixPtr pix;
  if (image.is_valid() && image.format() == poppler::image::format_gray8)
    pix.reset(pixCreate(image.width(), image.height(), 8));
  if (!pix) throw InputError("Cannot render page " + std::to_string(index) + " of " + path_ + ".");
  l_uint32* lines = pixGetData(pix.get());
  const size_t wpl = static_cast<size_t>(pixGetWpl(pix.get()));
  // Copied row by row, since the two libraries may pad their rows differently.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(lines + static_cast<size_t>(y) * wpl,
                image.const_data() + static_cast<ptrdiff_t>(y) * image.bytes_per_row(),
                static_cast<size_t>(image.width()));
  // Leptonica keeps the leftmost pixel in the high byte of each 32-bit word, so on little-endian
  // machines the copied bytes must be swapped within their words.
  pixEndianByteSwap(pix.get());
  pixSetResolution(pix.get(), dpi, dpi);
  return pix;
}

}  // namespace pgorient_tools
