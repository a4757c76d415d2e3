// Each page goes one of two ways: its one image decoded and turned as it is
// displayed, or the whole page rendered. qpdf holds the file open; poppler
// opens it for the first page that needs rendering.
#include "pdf_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <vector>

#include "pdf_image.h"
#include "pdf_placement.h"
#include "pdf_render.h"
#include "quiet_stderr.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

constexpr char kPdfStart[] = "%PDF-";

// The page as displayed, from its one image; null when the page is more
// than one image or the image is placed askew or cannot be decoded.
PixPtr FromImage(QPDFPageObjectHelper& page, const PageDrawing& drawing) {
  if (drawing.otherMarks || drawing.images.size() != 1) return nullptr;
  const PlacedImage& placed = drawing.images[0];
  const std::optional<DisplayTurn> turn = TurnOnDisplay(placed.placement, DisplayedRotate(page));
  if (!turn) return nullptr;
  PixPtr pix = DecodePdfImage(placed.image);
  if (!pix) return nullptr;
  const PlacedResolution own =
      ResolutionOf(placed.placement, static_cast<int>(pixGetWidth(pix.get())),
                   static_cast<int>(pixGetHeight(pix.get())));
  if (turn->mirrored) pix.reset(pixFlipLR(nullptr, pix.get()));
  if (pix && turn->quarterTurns != 0) pix.reset(pixRotateOrth(pix.get(), turn->quarterTurns));
  if (!pix) return nullptr;
  const bool across = turn->quarterTurns % 2 == 1;  // the image's columns run across the page
  pixSetResolution(pix.get(), static_cast<l_int32>(std::lround(across ? own.y : own.x)),
                   static_cast<l_int32>(std::lround(across ? own.x : own.y)));
  return pix;
}

std::string Damaged(const std::string& subject) {
  return subject + " cannot be read: the objects it is made of are damaged.";
}

// The size an image declares; 0 by 0 for one too damaged to say, or of a
// depth no PDF image has.
PdfImageSize DeclaredSize(QPDFObjectHandle image) {
  try {
    QPDFObjectHandle bits = image.getDict().getKey("/BitsPerComponent");
    if (!bits.isNull() && !(bits.isInteger() && IsPdfImageDepth(bits.getIntValue()))) return {};
    return DecodedSize(image);
  } catch (const std::exception&) {
    return {};
  }
}

// The finest resolution of the images the page draws, within what a scan
// has; kPdfRenderDpi for a page without images.
int RenderDpi(const PageDrawing& drawing) {
  double finest = 0;
  for (const PlacedImage& placed : drawing.images) {
    const PdfImageSize size = DeclaredSize(placed.image);
    const PlacedResolution own = ResolutionOf(
        placed.placement, static_cast<int>(std::clamp<int64_t>(size.width, 0, INT32_MAX)),
        static_cast<int>(std::clamp<int64_t>(size.height, 0, INT32_MAX)));
    finest = std::max({finest, own.x, own.y});
  }
  if (finest == 0) return kPdfRenderDpi;
  return static_cast<int>(std::lround(std::clamp(finest, 100.0, 1200.0)));
}

constexpr uint64_t kBytesPerFunctionValue = 8;

// What the page tree lists, before qpdf makes pages of it. qpdf makes a
// page of anything a kid is, down to a lone "/" (an empty name), and a new
// copy of a page listed again, at some 2 KB of memory each: 1100 times the
// bytes of a file of such kids. A damaged file may miss a page or list one
// twice; a file that mostly does is made to take memory.
enum class PageTreeFault { kNone, kNotPages, kMostlyMissing };

PageTreeFault FaultOfPageTree(QPDFObjectHandle root) {
  std::vector<QPDFObjectHandle> open = {root};
  std::set<QPDFObjGen> seen;
  if (root.isIndirect()) seen.insert(root.getObjGen());
  // Missing: kids that name no object or no dictionary, or one listed before.
  size_t pages = 0, missing = 0;
  while (!open.empty()) {
    QPDFObjectHandle node = open.back();
    open.pop_back();
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!kids.isArray()) {
      ++pages;
      continue;
    }
    for (QPDFObjectHandle kid : kids.getArrayAsVector()) {
      if (!kid.isIndirect() && !kid.isDictionary()) return PageTreeFault::kNotPages;
      if ((kid.isIndirect() && !seen.insert(kid.getObjGen()).second) || !kid.isDictionary())
        ++missing;
      else
        open.push_back(kid);
    }
  }
  return missing > pages ? PageTreeFault::kMostlyMissing : PageTreeFault::kNone;
}

class PdfFile : public PageFile {
 public:
  PdfFile(std::vector<uint8_t> bytes, const std::string& name, const ReadLimits& limits)
      : bytes_(std::move(bytes)), name_(name), limits_(limits) {
    pdf_.setSuppressWarnings(true);  // qpdf repairs what it can; the tool speaks for itself
    PageTreeFault treeFault = PageTreeFault::kNone;
    try {
      pdf_.processMemoryFile(name_.c_str(), reinterpret_cast<const char*>(bytes_.data()),
                             bytes_.size());
      treeFault = FaultOfPageTree(pdf_.getRoot().getKey("/Pages"));
      if (treeFault == PageTreeFault::kNone) pages_ = QPDFPageDocumentHelper(pdf_).getAllPages();
    } catch (const QPDFExc& error) {
      if (error.getErrorCode() == qpdf_e_password)
        throw InputError(name_ + " is protected by a password, which pgorient does not take.");
      throw InputError("Cannot read the PDF file " + name_ + " (" + error.getMessageDetail() +
                       ").");
    } catch (const std::exception& error) {
      // qpdf throws the standard exceptions too, a number out of range for one.
      throw InputError("Cannot read the PDF file " + name_ + " (" + error.what() + ").");
    }
    if (treeFault == PageTreeFault::kNotPages)
      throw InputError("Cannot read the PDF file " + name_ +
                       " (its page tree lists entries that are no pages).");
    if (treeFault == PageTreeFault::kMostlyMissing)
      throw InputError("Cannot read the PDF file " + name_ +
                       " (most of the pages its page tree lists are missing or listed twice).");
    if (pages_.empty()) throw InputError(name_ + " has no pages.");
  }

  size_t PageCount() const override { return pages_.size(); }

  SourcePage Page(size_t index) const override {
    const std::string subject = "Page " + std::to_string(index) + " of " + name_;
    QuietStderr quiet;
    try {
      return Read(index, subject);
    } catch (const InputError& error) {
      return FailedPage(error.what(), IFF_LPDF);
    } catch (const std::exception&) {
      return FailedPage(Damaged(subject), IFF_LPDF);
    }
  }

 private:
  // Throws InputError, or what qpdf throws for damage it cannot repair.
  SourcePage Read(size_t index, const std::string& subject) const {
    QPDFPageObjectHelper& page = pages_[index];
    // poppler may still make something of a page qpdf cannot read, but not
    // within limits the tool could check.
    if (!page.getObjectHandle().isDictionary()) return FailedPage(Damaged(subject), IFF_LPDF);
    // Rendering decodes the images too, so every one is held to the limit.
    // One whose size qpdf cannot read may have another to poppler, which
    // reads damaged numbers its own way: the page is refused.
    const std::optional<ReachableImageSet> images = ReachableImages(page);
    if (!images) return FailedPage(Damaged(subject), IFF_LPDF);
    const PageDrawing drawing = ScanPageDrawing(page);
    if (images->brokenNumber || drawing.brokenNumber || drawing.unparsed)
      return FailedPage(Damaged(subject), IFF_LPDF);
    if (drawing.nestedBeyondScan)
      return FailedPage(
          subject + " draws a form or pattern inside itself, or forms and patterns more than " +
              std::to_string(kMostFormDraws) + " times or " + std::to_string(kDeepestForms) +
              " deep: more than pgorient checks before rendering.",
          IFF_LPDF);
    // poppler keeps a sampled function's values as doubles, eight bytes
    // each: a file of 2 KB took 2.3 GB so.
    const uint64_t values = images->functionValues;
    if (values > limits_.maxPixels / kBytesPerFunctionValue) {
      return FailedPage(subject + " holds sampled functions of " + std::to_string(values) +
                            " values, as much memory as " +
                            std::to_string(SaturatingProduct(values, kBytesPerFunctionValue)) +
                            " pixels: more than the " + std::to_string(limits_.maxPixels) +
                            " pgorient reads (--max-pixels raises the limit).",
                        IFF_LPDF);
    }
    std::vector<PdfImageSize> sizes = images->inlineSizes;
    sizes.insert(sizes.end(), drawing.inlineSizes.begin(), drawing.inlineSizes.end());
    for (QPDFObjectHandle image : images->xobjects) sizes.push_back(DeclaredSize(image));
    for (const PdfImageSize& size : sizes) {
      if (size.width < 1 || size.height < 1) return FailedPage(Damaged(subject), IFF_LPDF);
      std::string refused = CheckPixelCount(size.width, size.height, limits_, subject);
      if (!refused.empty()) return FailedPage(std::move(refused), IFF_LPDF);
    }
    PixPtr pix;
    try {
      pix = FromImage(page, drawing);
    } catch (const std::exception&) {
      // damaged objects: poppler may still show the page
    }
    if (!pix) {
      const int dpi = RenderDpi(drawing);
      const PdfRenderer::Size size = Renderer().SizeAt(static_cast<int>(index), dpi);
      std::string refused = CheckPixelCount(size.width, size.height, limits_, subject);
      // poppler scales a drawn image to its whole placed size before it
      // clips it to the page.
      for (const QPDFMatrix& m : drawing.placements) {
        if (!refused.empty()) break;
        refused = CheckPixelCount(PixelsAt(std::hypot(m.a, m.b), dpi),
                                  PixelsAt(std::hypot(m.c, m.d), dpi), limits_, subject);
      }
      if (!refused.empty()) return FailedPage(std::move(refused), IFF_LPDF);
      pix = Renderer().Render(static_cast<int>(index), dpi, limits_);
    }
    return PageFromPix(std::move(pix), IFF_LPDF, subject, limits_);
  }

  // poppler renders the file as qpdf writes it back, so that a broken
  // cross-reference table, an object defined twice or a damaged dictionary
  // means to poppler what it meant to qpdf, whose reading the limits were
  // checked on (left as stored, such files made poppler take gigabytes).
  const PdfRenderer& Renderer() const {
    if (!renderer_) {
      QPDFWriter writer(pdf_);
      writer.setOutputMemory();
      writer.setDecodeLevel(qpdf_dl_none);  // streams as stored
      writer.write();
      const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
      written_.assign(written->getBuffer(), written->getBuffer() + written->getSize());
      renderer_ = std::make_unique<PdfRenderer>(written_, name_);
    }
    return *renderer_;
  }

  std::vector<uint8_t> bytes_;            // read in place by qpdf
  mutable std::vector<uint8_t> written_;  // the file as qpdf wrote it, read in place by poppler
  std::string name_;
  ReadLimits limits_;
  mutable QPDF pdf_;
  mutable std::vector<QPDFPageObjectHelper> pages_;
  mutable std::unique_ptr<PdfRenderer> renderer_;
};

}  // namespace

bool IsPdf(const uint8_t* bytes, size_t size) {
  return size >= sizeof kPdfStart - 1 && std::memcmp(bytes, kPdfStart, sizeof kPdfStart - 1) == 0;
}

bool IsPdfFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  uint8_t head[sizeof kPdfStart - 1] = {};
  return file.read(reinterpret_cast<char*>(head), sizeof head) && IsPdf(head, sizeof head);
}

std::unique_ptr<PageFile> OpenPdfPages(std::vector<uint8_t> bytes, const std::string& name,
                                       const ReadLimits& limits) {
  return std::make_unique<PdfFile>(std::move(bytes), name, limits);
}

}  // namespace pgorient_tools
