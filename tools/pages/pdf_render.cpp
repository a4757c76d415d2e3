// poppler's page renderer, its image copied into a Leptonica gray Pix.
#include "pdf_render.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "page_source.h"

namespace pgorient_tools {
namespace {

// poppler reports damage on stderr; the tool says what matters itself.
void Quiet(const std::string&, void*) {}

InputError CannotRender(int index, const std::string& name) {
  return InputError("Page " + std::to_string(index) + " of " + name + " cannot be rendered.");
}

std::unique_ptr<poppler::page> OpenPage(poppler::document& document, int index,
                                        const std::string& name) {
  std::unique_ptr<poppler::page> page(document.create_page(index));
  if (!page) throw CannotRender(index, name);
  return page;
}

}  // namespace

int64_t PixelsAt(double points, int dpi) {
  const double across = std::fabs(points) * dpi / 72.0;
  return static_cast<int64_t>(std::ceil(across < 1e15 ? across : 1e15));
}

PdfRenderer::PdfRenderer(const std::vector<uint8_t>& bytes, const std::string& name) : name_(name) {
  // poppler takes the length as an int.
  if (bytes.size() > static_cast<size_t>(INT_MAX))
    throw InputError("Cannot render the pages of " + name + ": the file is larger than 2 GB.");
  poppler::set_debug_error_function(Quiet, nullptr);
  document_.reset(poppler::document::load_from_raw_data(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<int>(bytes.size())));
  if (!document_ || document_->is_locked())
    throw InputError("Cannot render the pages of " + name + ".");
}

PdfRenderer::~PdfRenderer() = default;

PdfRenderer::Size PdfRenderer::SizeAt(int index, int dpi) const {
  const std::unique_ptr<poppler::page> page = OpenPage(*document_, index, name_);
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  // poppler rounds the page's size in pixels; rounding up bounds it.
  return {PixelsAt(box.width(), dpi), PixelsAt(box.height(), dpi)};
}

pgorient_host::PixPtr PdfRenderer::Render(int index, int dpi) const {
  const std::unique_ptr<poppler::page> page = OpenPage(*document_, index, name_);
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  pgorient_host::PixPtr pix;
  if (image.is_valid() && image.format() == poppler::image::format_gray8)
    pix.reset(pixCreate(image.width(), image.height(), 8));
  if (!pix) throw CannotRender(index, name_);
  l_uint32* lines = pixGetData(pix.get());
  const size_t wpl = static_cast<size_t>(pixGetWpl(pix.get()));
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(lines + static_cast<size_t>(y) * wpl,
                image.const_data() + static_cast<ptrdiff_t>(y) * image.bytes_per_row(),
                static_cast<size_t>(image.width()));
  pixEndianByteSwap(pix.get());
  pixSetResolution(pix.get(), dpi, dpi);
  return pix;
}

}  // namespace pgorient_tools
