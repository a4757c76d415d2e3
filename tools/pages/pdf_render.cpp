// poppler's Splash device in 8-bit gray, held to the pixel limit wherever it
// draws an image, its bitmap copied into a Leptonica gray Pix.
#include "pdf_render.h"

#include <Error.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "page_source.h"

namespace pgorient_tools {
namespace {

// poppler reports damage on stderr; the tool says what matters itself.
void Quiet(ErrorCategory, Goffset, const char*) {}

void StartPoppler() {
  static std::once_flag started;
  std::call_once(started, [] {
    globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(Quiet);
  });
}

InputError CannotRender(int index, const std::string& name) {
  return InputError("Page " + std::to_string(index) + " of " + name + " cannot be rendered.");
}

// A device length in whole pixels, kept finite (NaN too).
int64_t WholePixels(double across) {
  across = std::fabs(across);
  return static_cast<int64_t>(std::ceil(across < 1e15 ? across : 1e15));
}

// Splash scales an image to its whole size on the device before it clips
// it to the page (one placed far larger than the page takes gigabytes),
// and reads every sample the image declares. An image over the limit in
// either is not drawn, and the rendering stops there.
//
// A tiling pattern is drawn tile by tile where Splash cannot repeat a
// bitmap of one, and tiles finer than a pixel show nothing but a tone: one
// of 0.01 point on a whole page is five billion tiles and ran for minutes.
// The page's tiles, over all its pattern fills, are held to its pixels.
class LimitedOutputDev final : public SplashOutputDev {
 public:
  // page names the page in what a refusal says; pagePixels is its size.
  LimitedOutputDev(SplashColorPtr paper, const ReadLimits& limits, std::string page,
                   uint64_t pagePixels)
      : SplashOutputDev(splashModeMono8, 4, false, paper),
        limits_(limits),
        page_(std::move(page)),
        tilesLeft_(pagePixels) {}

  // What the first image over the limit, in samples or on the device, or
  // the first pattern fill past the page's tiles, says; empty for none.
  const std::string& refusal() const { return refusal_; }
  static bool Stop(void* device) {
    return !static_cast<LimitedOutputDev*>(device)->refusal_.empty();
  }

  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                     bool interpolate, bool inlineImg) override {
    if (Fits(state, width, height))
      SplashOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate,
                                     inlineImg);
  }
  // A mask set is unset after the pattern it masks; one not set is not.
  void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height,
                                bool invert, bool inlineImg, double* baseMatrix) override {
    const bool fits = Fits(state, width, height);
    masksSet_.push_back(fits);
    if (fits)
      SplashOutputDev::setSoftMaskFromImageMask(state, ref, str, width, height, invert, inlineImg,
                                                baseMatrix);
  }
  void unsetSoftMaskFromImageMask(GfxState* state, double* baseMatrix) override {
    const bool set = masksSet_.empty() || masksSet_.back();
    if (!masksSet_.empty()) masksSet_.pop_back();
    if (set) SplashOutputDev::unsetSoftMaskFromImageMask(state, baseMatrix);
  }
  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                 GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                 bool inlineImg) override {
    if (Fits(state, width, height))
      SplashOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors,
                                 inlineImg);
  }
  void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                       GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                       int maskHeight, bool maskInvert, bool maskInterpolate) override {
    if (Fits(state, width, height) && Fits(state, maskWidth, maskHeight))
      SplashOutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate,
                                       maskStr, maskWidth, maskHeight, maskInvert, maskInterpolate);
  }
  void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                           GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                           int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap,
                           bool maskInterpolate) override {
    if (Fits(state, width, height) && Fits(state, maskWidth, maskHeight))
      SplashOutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate,
                                           maskStr, maskWidth, maskHeight, maskColorMap,
                                           maskInterpolate);
  }

  bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* pattern,
                         const double* matrix, int x0, int y0, int x1, int y1, double xStep,
                         double yStep) override {
    if (!refusal_.empty()) return true;
    const auto span = [](int from, int to) {
      return to > from ? static_cast<uint64_t>(static_cast<int64_t>(to) - from) : 0;
    };
    const uint64_t tiles = SaturatingProduct(span(x0, x1), span(y0, y1));
    if (tiles > tilesLeft_) {
      refusal_ = "The patterns on " + page_ +
                 " repeat in more tiles than the page has pixels, finer than pgorient renders.";
      return true;  // drawn as far as it will be
    }
    tilesLeft_ -= tiles;
    return SplashOutputDev::tilingPatternFill(state, gfx, catalog, pattern, matrix, x0, y0, x1, y1,
                                              xStep, yStep);
  }

 private:
  // An image of width x height samples, and its unit square as the current
  // matrix puts it on the device, by its bounding box.
  bool Fits(GfxState* state, int width, int height) {
    if (!refusal_.empty()) return false;
    const double* m = state->getCTM();
    return Within(width, height) && Within(WholePixels(std::fabs(m[0]) + std::fabs(m[2])),
                                           WholePixels(std::fabs(m[1]) + std::fabs(m[3])));
  }
  bool Within(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return true;  // nothing to draw
    refusal_ = CheckPixelCount(width, height, limits_, "An image drawn on " + page_);
    return refusal_.empty();
  }

  ReadLimits limits_;
  std::string page_;
  uint64_t tilesLeft_;
  std::string refusal_;
  std::vector<bool> masksSet_;
};

}  // namespace

int64_t PixelsAt(double points, int dpi) { return WholePixels(points * dpi / 72.0); }

PdfRenderer::PdfRenderer(const std::vector<uint8_t>& bytes, const std::string& name) : name_(name) {
  StartPoppler();
  document_ =
      std::make_unique<PDFDoc>(new MemStream(reinterpret_cast<const char*>(bytes.data()), 0,
                                             static_cast<Goffset>(bytes.size()), Object(objNull)));
  if (!document_->isOk()) throw InputError("Cannot render the pages of " + name + ".");
}

PdfRenderer::~PdfRenderer() = default;

Page* PdfRenderer::OpenPage(int index) const {
  Page* page =
      index >= 0 && index < document_->getNumPages() ? document_->getPage(index + 1) : nullptr;
  if (page == nullptr) throw CannotRender(index, name_);
  return page;
}

PdfRenderer::Size PdfRenderer::SizeAt(int index, int dpi) const {
  const Page* page = OpenPage(index);
  // poppler rounds the page's size in pixels, and makes it a pixel at
  // least; rounding up bounds it.
  return {std::max<int64_t>(1, PixelsAt(page->getCropWidth(), dpi)),
          std::max<int64_t>(1, PixelsAt(page->getCropHeight(), dpi))};
}

pgorient_host::PixPtr PdfRenderer::Render(int index, int dpi, const ReadLimits& limits) const {
  const Size size = SizeAt(index, dpi);
  SplashColor paper = {0xFF, 0xFF, 0xFF};
  LimitedOutputDev device(
      paper, limits, "page " + std::to_string(index) + " of " + name_,
      SaturatingProduct(static_cast<uint64_t>(size.width), static_cast<uint64_t>(size.height)));
  // Neither text nor lines smoothed: the page is thresholded after.
  device.setFontAntialias(false);
  device.setFreeTypeHinting(false, false);
  device.setVectorAntialias(false);
  device.startDoc(document_.get());
  document_->displayPage(&device, index + 1, dpi, dpi, 0, false, true, false,
                         &LimitedOutputDev::Stop, &device);
  if (!device.refusal().empty()) throw InputError(device.refusal());
  SplashBitmap* bitmap = device.getBitmap();
  pgorient_host::PixPtr pix;
  if (bitmap != nullptr && bitmap->getMode() == splashModeMono8 && bitmap->getWidth() > 0 &&
      bitmap->getHeight() > 0)
    pix.reset(pixCreate(bitmap->getWidth(), bitmap->getHeight(), 8));
  if (!pix) throw CannotRender(index, name_);
  l_uint32* lines = pixGetData(pix.get());
  const size_t wpl = static_cast<size_t>(pixGetWpl(pix.get()));
  for (int y = 0; y < bitmap->getHeight(); ++y)
    std::memcpy(lines + static_cast<size_t>(y) * wpl,
                bitmap->getDataPtr() + static_cast<ptrdiff_t>(y) * bitmap->getRowSize(),
                static_cast<size_t>(bitmap->getWidth()));
  pixEndianByteSwap(pix.get());
  pixSetResolution(pix.get(), dpi, dpi);
  return pix;
}

}  // namespace pgorient_tools
