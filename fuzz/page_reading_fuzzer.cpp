// Fuzzer of the tool's page reading: the header and size checks, every
// TIFF page and the chain between them, a PDF's pages decoded or rendered,
// and the page the library is given (palette, alpha and depth laid over
// white and thresholded).
//
// Input, read with FuzzedDataProvider (integers from the end, bytes from the
// front):
//   u8  limit   pages of more than 2^(6 + limit % 15) pixels are refused
//   the remaining bytes: the file
// Only InputError may escape opening the file, and every page is either
// pixels within the limit or its error; each error is one sentence naming
// the file. The 1-bit page has the page's size, and a page read twice is the
// same. Of a file's pages the first 16 and the last are read, so that a
// chain of thousands of tiny directories stays quick.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "page_source.h"

namespace {

using pgorient_host::PixPtr;
using pgorient_tools::PageFile;
using pgorient_tools::SourcePage;

constexpr const char* kName = "fuzzed.file";
constexpr size_t kPagesRead = 16;

void CheckSentence(const std::string& text) {
  FUZZ_CHECK(!text.empty() && text.back() == '.');
  FUZZ_CHECK(text.find('\n') == std::string::npos);
  FUZZ_CHECK(text.find(kName) != std::string::npos);
}

void CheckPage(const PageFile& file, size_t index, uint64_t maxPixels) {
  const SourcePage page = file.Page(index);
  if (!page.pixels) {
    CheckSentence(page.error);
    return;
  }
  FUZZ_CHECK(page.error.empty());
  Pix* pixels = page.pixels.get();
  const l_int32 width = pixGetWidth(pixels), height = pixGetHeight(pixels);
  FUZZ_CHECK(width > 0 && height > 0);
  FUZZ_CHECK(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= maxPixels);
  FUZZ_CHECK(page.xDpi >= 0 && page.yDpi >= 0);

  const PixPtr binary = pgorient_tools::BinarizePage(pixels);
  FUZZ_CHECK(pixGetDepth(binary.get()) == 1);
  FUZZ_CHECK(pixGetWidth(binary.get()) == width && pixGetHeight(binary.get()) == height);

  const SourcePage again = file.Page(index);
  l_int32 same = 0;
  FUZZ_CHECK(again.pixels && pixEqualWithAlpha(again.pixels.get(), pixels, 1, &same) == 0 &&
             same == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setMsgSeverity(L_SEVERITY_NONE);
  FuzzedDataProvider provider(data, size);
  pgorient_tools::ReadLimits limits;
  limits.maxPixels = uint64_t{1} << (6 + provider.ConsumeIntegral<uint8_t>() % 15);
  std::vector<uint8_t> bytes = provider.ConsumeRemainingBytes<uint8_t>();
  const size_t fileBytes = bytes.size();
  std::unique_ptr<PageFile> file;
  try {
    file = pgorient_tools::OpenPageBytes(std::move(bytes), kName, limits);
  } catch (const pgorient_tools::InputError& error) {
    CheckSentence(error.what());
    return 0;
  }
  const size_t pages = file->PageCount();
  // A TIFF directory takes six bytes at least, after the 8-byte header, and
  // so does each reference to a PDF page.
  FUZZ_CHECK(pages >= 1 && pages <= fileBytes / 6 + 1);
  for (size_t i = 0; i < pages; ++i) {
    if (i == kPagesRead) i = pages - 1;
    CheckPage(*file, i, limits.maxPixels);
  }
  return 0;
}
