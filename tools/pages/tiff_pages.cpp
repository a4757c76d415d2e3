// A TIFF page is read through Leptonica's memory readers as the first page
// of the file, the header pointed at its directory: each page on its own,
// however many come before it.
#include "tiff_pages.h"

#include "quiet_stderr.h"
#include "tiff_page_chain.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

// Presents a TIFF held in memory as a PageFile whose pages Leptonica decodes one at a time. The
// constructor walks the chain once; Page then points the header at the wanted directory and has
// Leptonica read page 0, checking the header against the limits before decoding pixels. A chain
// that did not end properly adds one last page, which fails with the text from BrokenChain. Page
// is const yet rewrites the shared bytes, so calls on one object must not overlap.
class TiffFile : public PageFile {
 public:
  TiffFile(std::vector<uint8_t> bytes, const std::string& name, const ReadLimits& limits)
      : bytes_(std::move(bytes)),
        name_(name),
        limits_(limits),
        chain_(WalkTiffPageChain(bytes_.data(), bytes_.size())) {}

  size_t PageCount() const override {
    // Three whole pages before a cut count as 4, and a complete chain without pages counts as 1,
    // so the result is never 0 and the failure gets reported.
    const bool whole = chain_.end == TiffChainEnd::kComplete && chain_.pages() > 0;
    return chain_.pages() + (whole ? 0 : 1);
  }

  SourcePage Page(size_t index) const override {
    if (index >= chain_.pages()) return FailedPage(BrokenChain(), IFF_TIFF);
    const std::string subject = "Page " + std::to_string(index) + " of " + name_;
    PointHeaderAtPage(bytes_.data(), chain_, index);
    // Lives until return, so it covers both the header read and the pixel decoding.
    QuietStderr quiet;
    PageHeader header;
    header.format = IFF_TIFF;
    header.tiffCompression = chain_.directories[index].compression;
    l_int32 resolution = 0, colormap = 0, compression = 0;
    if (readHeaderMemTiff(bytes_.data(), bytes_.size(), 0, &header.width, &header.height,
                          &header.bitsPerSample, &header.samplesPerPixel, &resolution, &colormap,
                          &compression) != 0)
      return FailedPage(subject + " cannot be decoded: its TIFF directory is damaged.", IFF_TIFF);
    // An empty string means the page is accepted; asking before pixReadMemTiff refuses a page from
    // its header alone, without decoding it.
    const std::string refused = CheckPageHeader(header, bytes_.size(), limits_, subject);
    if (!refused.empty()) return FailedPage(refused, IFF_TIFF);
    return PageFromPix(PixPtr(pixReadMemTiff(bytes_.data(), bytes_.size(), 0)), IFF_TIFF, subject,
                       limits_);
  }

 private:
  std::string BrokenChain() const {
    const size_t pages = chain_.pages();
    // Pages count from 0, so after three whole pages the last is 2. It is empty only when there
    // are none, which kLoop rules out.
    const std::string last = pages == 0 ? "" : std::to_string(pages - 1);
    switch (chain_.end) {
      case TiffChainEnd::kComplete:
        return name_ + " holds no page.";
      case TiffChainEnd::kCutShort:
        return pages == 0 ? name_ + " is cut short: it ends before its first page."
                          : name_ + " is cut short after page " + last +
                                ": the pages after it are missing.";
      case TiffChainEnd::kLoop:
        return name_ + " is damaged after page " + last +
               ": its chain of pages leads back to an earlier page.";
      default:
        return name_ + " cannot be decoded: its TIFF header is damaged.";
    }
  }

  mutable std::vector<uint8_t> bytes_;  // its header points at the page last read
  std::string name_;
  ReadLimits limits_;
  // Must stay declared after bytes_: members are initialized in declaration order, and the walk
  // reads bytes_.
  TiffPageChain chain_;
};

}  // namespace

std::unique_ptr<PageFile> OpenTiffPages(std::vector<uint8_t> bytes, const std::string& name,
                                        const ReadLimits& limits) {
  return std::make_unique<TiffFile>(std::move(bytes), name, limits);
}

}  // namespace pgorient_tools
