// Image input for the tool: the file's bytes, the reader chosen by content,
// single-image formats, and thresholding for the library.
#include "page_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "exif_orientation.h"
#include "local_contrast.h"
#include "pdf_pages.h"
#include "quiet_stderr.h"
#include "tiff_pages.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

// Thresholding gray pages: against Leptonica's adaptive threshold at gamma
// 0.5, which still broke the faint blurred strokes of photographs, on two
// seeds generated after the choice (3744 files that are not Korean) 16 more
// pages decided right with the default auto and 22 with the language given,
// 3 wrong answers fewer, photographs most of them. The local rule alone,
// its share at 0.1, took print showing through the leaves of scanned books
// for ink and left 6 of their 208 pages on the tuning seeds undecided.
constexpr int kMostInkLevel = 170;  // of 255, the normalised paper at 200
// The neighbourhood, about a line of text high on a whole page at any
// resolution, and the share below its mean that makes a pixel ink where
// the neighbourhood is flat.
constexpr int kContrastHalfDivisor = 80;  // of the page's shorter side
constexpr int kLeastContrastHalf = 8;
constexpr double kContrastShare = 0.05;

constexpr const char* kReadFormats = "PNG, TIFF, PBM/PGM/PPM, JPEG, WebP or PDF";

// Closes the descriptor when the scope ends, also when an exception leaves it. A copy would close
// the same descriptor twice.
struct FileCloser {
  int fd;
  ~FileCloser() { close(fd); }
};

// Appends what fd gives until end of file, at most limit bytes in all.
bool ReadInto(int fd, std::vector<uint8_t>& bytes, size_t limit) {
  // limit counts what bytes already holds, so a second call with a larger limit carries on where
  // the first stopped: after 64 bytes, the next read lands at offset 64.
  while (bytes.size() < limit) {
    const size_t old = bytes.size();
    bytes.resize(std::min(limit, old + (size_t{1} << 20)));
    const ssize_t n = read(fd, bytes.data() + old, bytes.size() - old);
    if (n < 0 && errno == EINTR) {
      bytes.resize(old);
      continue;
    }
    bytes.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) return false;
    if (n == 0) break;
  }
  return true;
}

// Leptonica's test reads a dozen bytes or so whatever the buffer holds.
int FormatOf(const std::vector<uint8_t>& bytes) {
  // The zero-filled copy gives that test enough bytes to read even when the file is only 3 bytes
  // long.
  l_uint8 head[64] = {};
  std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof head), head);
  l_int32 format = IFF_UNKNOWN;
  if (findFileFormatBuffer(head, &format) != 0) return IFF_UNKNOWN;
  return format;
}

bool IsSingleImage(int format) {
  return format == IFF_PNG || format == IFF_PNM || format == IFF_JFIF_JPEG || format == IFF_WEBP;
}

const char* FormatName(int format) {
  switch (format) {
    case IFF_PNG:
      return "PNG";
    case IFF_PNM:
      return "PBM/PGM/PPM";
    case IFF_JFIF_JPEG:
      return "JPEG";
    // Callers pass only formats that IsSingleImage accepts, so WebP is what remains.
    default:
      return "WebP";
  }
}

class SingleImageFile : public PageFile {
 public:
  SingleImageFile(std::vector<uint8_t> bytes, const std::string& name, int format,
                  const ReadLimits& limits)
      : bytes_(std::move(bytes)), name_(name), format_(format), limits_(limits) {}

  size_t PageCount() const override { return 1; }

  SourcePage Page(size_t) const override {
    QuietStderr quiet;
    PageHeader header;
    l_int32 format = 0, colormap = 0;
    if (pixReadHeaderMem(bytes_.data(), bytes_.size(), &format, &header.width, &header.height,
                         &header.bitsPerSample, &header.samplesPerPixel, &colormap) != 0)
      return FailedPage(
          name_ + " cannot be decoded: its " + FormatName(format_) + " header is damaged.",
          format_);
    header.format = format_;
    header.asciiPnm =
        format_ == IFF_PNM && bytes_.size() > 1 && bytes_[1] >= '1' && bytes_[1] <= '3';
    const std::string refused = CheckPageHeader(header, bytes_.size(), limits_, name_);
    if (!refused.empty()) return FailedPage(refused, format_);
    // Leptonica keeps 16 bits only for gray; it cannot read 16-bit colour so.
    if (format_ == IFF_PNG)
      l_pngSetReadStrip16To8(header.bitsPerSample == 16 && header.samplesPerPixel == 1 ? 0 : 1);
    PixPtr pix(pixReadMem(bytes_.data(), bytes_.size()));
    const int orientation =
        format_ == IFF_JFIF_JPEG ? JpegExifOrientation(bytes_.data(), bytes_.size()) : 1;
    if (pix && orientation != 1) {
      pix = ApplyExifOrientation(pix.get(), orientation);
      if (!pix)
        return FailedPage("Out of memory for " + name_ + " turned as it is shown.", format_);
    }
    return PageFromPix(std::move(pix), format_, name_, limits_);
  }

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
  int format_;
  ReadLimits limits_;
};

}  // namespace

std::unique_ptr<PageFile> OpenPages(const std::string& path, const ReadLimits& limits) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InputError("Cannot read " + path + ": " + std::strerror(errno) + ".");
  const FileCloser closer{fd};
  // The start tells the format, so a large file of another kind is not read whole.
  std::vector<uint8_t> bytes;
  // With an unknown start, OpenPageBytes gets just these bytes and turns them down with its
  // message. An empty file gets there too, as reading nothing is no failure.
  bool read = ReadInto(fd, bytes, 64);
  if (read && (FormatOf(bytes) != IFF_UNKNOWN || IsPdf(bytes.data(), bytes.size()))) {
    struct stat info {};
    // The size only spares regrowing the buffer. Reading still runs to end of file, so a pipe,
    // which has no useful size, works as well.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
      bytes.reserve(static_cast<size_t>(info.st_size));
    read = ReadInto(fd, bytes, SIZE_MAX);
  }
  // Covers both reads. closer runs after the message is built, so close cannot change errno first.
  if (!read) throw InputError("Cannot read " + path + ": " + std::strerror(errno) + ".");
  return OpenPageBytes(std::move(bytes), path, limits);
}

std::unique_ptr<PageFile> OpenPageBytes(std::vector<uint8_t> bytes, const std::string& name,
                                        const ReadLimits& limits) {
  if (bytes.empty()) throw InputError(name + " is empty.");
  if (IsPdf(bytes.data(), bytes.size())) return OpenPdfPages(std::move(bytes), name, limits);
  const int format = FormatOf(bytes);
  if (L_FORMAT_IS_TIFF(format)) return OpenTiffPages(std::move(bytes), name, limits);
  if (IsSingleImage(format))
    return std::make_unique<SingleImageFile>(std::move(bytes), name, format, limits);
  throw InputError(name + " is not an image pgorient reads (" + kReadFormats + ").");
}

SourcePage FailedPage(std::string error, int format) {
  SourcePage page;
  page.error = std::move(error);
  page.format = format;
  return page;
}

SourcePage PageFromPix(PixPtr pix, int format, const std::string& subject,
                       const ReadLimits& limits) {
  if (!pix)
    return FailedPage(subject + " cannot be decoded: its data is damaged or cut short.", format);
  std::string refused =
      CheckPixelCount(pixGetWidth(pix.get()), pixGetHeight(pix.get()), limits, subject);
  if (!refused.empty()) return FailedPage(std::move(refused), format);
  SourcePage page;
  page.format = format;
  // A negative stored value becomes 0, the mark for no resolution. Both values must be read before
  // pix is moved into page.
  page.xDpi = std::max(0, static_cast<int>(pixGetXRes(pix.get())));
  page.yDpi = std::max(0, static_cast<int>(pixGetYRes(pix.get())));
  page.pixels = std::move(pix);
  return page;
}

namespace {

int64_t PixelCount(Pix* page) {
  return static_cast<int64_t>(pixGetWidth(page)) * pixGetHeight(page);
}

int64_t BlackPixels(Pix* binary) {
  l_int32 count = 0;
  pixCountPixels(binary, &count, nullptr);
  return count;
}

// Pixels darker than middle gray, counted from the rows themselves:
// Leptonica's histogram took 30 ms of an A4 page at 300 dpi. A word's four
// bytes are pixels in some order; past the last whole word the padding
// bytes are not.
int64_t DarkPixels(Pix* gray) {
  const l_int32 width = pixGetWidth(gray), height = pixGetHeight(gray);
  const size_t wordBytes = static_cast<size_t>(width / 4) * 4;
  int64_t dark = 0;
  for (l_int32 y = 0; y < height; ++y) {
    const l_uint32* row =
        pixGetData(gray) + static_cast<size_t>(y) * static_cast<size_t>(pixGetWpl(gray));
    const auto* bytes = reinterpret_cast<const unsigned char*>(row);
    int64_t rowDark = 0;
    for (size_t i = 0; i < wordBytes; ++i) rowDark += bytes[i] < 128;
    for (l_int32 x = static_cast<l_int32>(wordBytes); x < width; ++x)
      rowDark += GET_DATA_BYTE(row, x) < 128;
    dark += rowDark;
  }
  return dark;
}

}  // namespace

PixPtr BinarizePage(Pix* pixels, bool* lightOnDark) {
  PixPtr flat;  // the page without colormap, alpha or 16 bits, when it had them
  Pix* page = pixels;
  if (pixGetColormap(page) != nullptr) {
    flat.reset(pixRemoveColormap(page, REMOVE_CMAP_BASED_ON_SRC));
    page = flat.get();
  }
  if (page != nullptr && pixGetDepth(page) == 32 && pixGetSpp(page) == 4) {
    flat.reset(pixAlphaBlendUniform(page, 0xffffff00));  // transparent is paper
    page = flat.get();
  }
  if (page != nullptr && pixGetDepth(page) == 16) {
    flat.reset(pixConvert16To8(page, L_MS_BYTE));
    page = flat.get();
  }
  if (page == nullptr) throw std::runtime_error("Out of memory for the page.");
  // Light print on a dark ground (a screen in dark mode, a negative) is
  // turned into dark print on light: the ground is what most of a page is.
  bool dark = false;
  if (lightOnDark == nullptr) lightOnDark = &dark;
  if (pixGetDepth(page) == 1) {
    PixPtr binary(pixCopy(nullptr, page));
    *lightOnDark = binary && 2 * BlackPixels(binary.get()) > PixelCount(binary.get());
    if (*lightOnDark) pixInvert(binary.get(), binary.get());
    return binary;
  }
  PixPtr gray(pixConvertTo8(page, 0));
  if (!gray) throw std::runtime_error("Cannot turn the page into gray levels.");
  *lightOnDark = 2 * DarkPixels(gray.get()) > PixelCount(gray.get());
  if (*lightOnDark) pixInvert(gray.get(), gray.get());
  // After background normalisation evens out the light, a pixel lighter
  // than kMostInkLevel is paper, print showing through from the back of a
  // leaf with it; the level is loose enough for the faint blurred strokes
  // of a photograph. Of the rest, ink is what is darker than its
  // neighbourhood, so that paper grain and the patches that the
  // normalisation leaves on unevenly lit paper stay white.
  PixPtr binary;
  if (PixPtr normalized{pixBackgroundNormSimple(gray.get(), nullptr, nullptr)}) {
    binary.reset(pixThresholdToBinary(normalized.get(), kMostInkLevel));
    const int half =
        std::max(kLeastContrastHalf, std::min(pixGetWidth(gray.get()), pixGetHeight(gray.get())) /
                                         kContrastHalfDivisor);
    const PixPtr contrast = LocalContrastInk(gray.get(), half, kContrastShare);
    if (!contrast)
      binary.reset();
    else if (binary)
      pixAnd(binary.get(), binary.get(), contrast.get());
  }
  // Background normalisation needs a few tiles; a tiny page gets a fixed level.
  if (!binary) binary.reset(pixThresholdToBinary(gray.get(), 128));
  if (!binary) throw std::runtime_error("Cannot threshold the page.");
  pixCopyResolution(binary.get(), pixels);
  return binary;
}

}  // namespace pgorient_tools
