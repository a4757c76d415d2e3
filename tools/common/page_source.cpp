// Image input for the tool: format check, TIFF page count, thresholding.
#include "page_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pdf_pages.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Leptonica gives each TIFF compression its own format code, so comparing with IFF_TIFF alone
// would miss most TIFF files.
bool IsTiff(int format) {
  switch (format) {
    case IFF_TIFF:
    case IFF_TIFF_PACKBITS:
    case IFF_TIFF_RLE:
    case IFF_TIFF_G3:
    case IFF_TIFF_G4:
    case IFF_TIFF_LZW:
    case IFF_TIFF_ZIP:
    case IFF_TIFF_JPEG:
      return true;
    default:
      return false;
  }
}

// PDF is absent because ReadPages handles it before asking this.
bool IsReadable(int format) {
  return IsTiff(format) || format == IFF_PNG || format == IFF_PNM || format == IFF_JFIF_JPEG;
}

// Colormaps and odd depths become 1, 8 or 32 bits, which the rest expects.
PixPtr Normalize(PixPtr pix) {
  // The colormap goes first: the depth conversions below should see real gray or colour values,
  // not palette indices. Removal can itself change the depth, so depth is read afterwards.
  if (pixGetColormap(pix.get()) != nullptr)
    pix.reset(pixRemoveColormap(pix.get(), REMOVE_CMAP_BASED_ON_SRC));
  if (!pix) return pix;
  const l_int32 depth = pixGetDepth(pix.get());
  if (depth == 2 || depth == 4 || depth == 16) pix.reset(pixConvertTo8(pix.get(), 0));
  if (pix && pixGetDepth(pix.get()) == 24) pix.reset(pixConvert24To32(pix.get()));
  return pix;
}

// A null pix stands for a page that did not decode, and index counts from 0 in the message. The
// resolution is taken before Normalize replaces the image.
SourcePage MakePage(PixPtr pix, const std::string& path, int format, int index) {
  if (!pix) throw InputError("Cannot decode page " + std::to_string(index) + " of " + path + ".");
  SourcePage page;
  page.xDpi = static_cast<int>(pixGetXRes(pix.get()));
  page.yDpi = static_cast<int>(pixGetYRes(pix.get()));
  page.format = format;
  page.pixels = Normalize(std::move(pix));
  if (!page.pixels) throw InputError("Out of memory reading " + path + ".");
  return page;
}

}  // namespace

std::vector<SourcePage> ReadPages(const std::string& path) {
  // Opened for PDFs too, so that a missing or unreadable file is reported with the system's reason
  // before its kind is looked at.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw InputError("Cannot read " + path + ": " + std::strerror(errno) + ".");
  if (IsPdfFile(path)) {
    std::vector<PixPtr> shown = ReadPdfPages(path);
    std::vector<SourcePage> pages;
    for (size_t i = 0; i < shown.size(); ++i)
      pages.push_back(MakePage(std::move(shown[i]), path, IFF_LPDF, static_cast<int>(i)));
    return pages;
  }
  l_int32 format = IFF_UNKNOWN;
  // The format comes from the file's leading bytes, not from its name.
  if (findFileFormatStream(file.get(), &format) != 0 || !IsReadable(format))
    throw InputError(path +
                     " is not an image pgorient reads (PNG, TIFF, PBM/PGM/PPM, JPEG or PDF).");

  std::vector<SourcePage> pages;
  if (IsTiff(format)) {
    l_int32 count = 0;
    if (tiffGetCount(file.get(), &count) != 0 || count < 1)
      throw InputError("Cannot read the TIFF file " + path + ".");
    // One page that fails to decode throws for the whole file; the pages already read are dropped.
    for (l_int32 i = 0; i < count; ++i)
      pages.push_back(MakePage(PixPtr(pixReadTiff(path.c_str(), i)), path, format, i));
  } else {
    pages.push_back(MakePage(PixPtr(pixRead(path.c_str())), path, format, 0));
  }
  return pages;
}

// The result is a separate image even for a page already in 1 bit, so PreparePage can set its
// resolution without changing the caller's pixels.
PixPtr BinarizePage(Pix* pixels) {
  if (pixGetDepth(pixels) == 1) return PixPtr(pixCopy(nullptr, pixels));
  PixPtr gray(pixConvertTo8(pixels, 0));
  if (!gray) throw std::runtime_error("Cannot turn the page into gray levels.");
  // A null result here is not yet an error, as the fixed level is tried next. At 128, gray values
  // below it become set, black pixels.
  PixPtr binary(pixAdaptThresholdToBinary(gray.get(), nullptr, 1.0f));
  // Background normalisation needs a few tiles; a tiny page gets a fixed level.
  if (!binary) binary.reset(pixThresholdToBinary(gray.get(), 128));
  if (!binary) throw std::runtime_error("Cannot threshold the page.");
  pixCopyResolution(binary.get(), pixels);
  return binary;
}

}  // namespace pgorient_tools
