// The chain of TIFF page directories: whole, cut anywhere, looped, in both
// byte orders and as BigTIFF.
#include "tiff_page_chain.h"

#include <gtest/gtest.h>

#include "page_file_fixtures.h"

namespace {

using pgorient_test_pages::MakeTiff;
using pgorient_test_pages::TiffBytes;
using pgorient_test_pages::WhiteTiffPage;
using pgorient_tools::TiffChainEnd;
using pgorient_tools::WalkTiffPageChain;

TiffBytes Pages(size_t count, bool bigEndian = false) {
  std::vector<pgorient_test_pages::TiffPage> pages(count, WhiteTiffPage(16, 4));
  pages[count / 2].compression = 4;  // G4: the tag is read page by page
  return MakeTiff(pages, bigEndian);
}

TEST(TiffPageChainTest, FindsEveryPageAndItsCompressionInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    const TiffBytes tiff = Pages(30, bigEndian);
    const auto chain = WalkTiffPageChain(tiff.bytes.data(), tiff.bytes.size());
    EXPECT_EQ(chain.end, TiffChainEnd::kComplete);
    ASSERT_EQ(chain.pages(), 30u);
    EXPECT_EQ(chain.directories[0].compression, 1u);
    EXPECT_EQ(chain.directories[15].compression, 4u);
    EXPECT_EQ(chain.directories[29].offset, tiff.directories[29]);
  }
}

// Wherever the file is cut, the pages before the cut are found and the
// chain is reported as cut, never complete.
TEST(TiffPageChainTest, AFileCutAnywhereIsCutShortAfterItsWholePages) {
  const TiffBytes tiff = Pages(5);
  for (size_t size = 8; size < tiff.bytes.size(); ++size) {
    const auto chain = WalkTiffPageChain(tiff.bytes.data(), size);
    size_t whole = 0;
    while (whole < tiff.links.size() && tiff.links[whole] + 4 <= size) ++whole;
    EXPECT_EQ(chain.end, TiffChainEnd::kCutShort) << size;
    EXPECT_EQ(chain.pages(), whole) << size;
  }
}

TEST(TiffPageChainTest, ALinkBackToAnEarlierPageIsALoop) {
  TiffBytes tiff = Pages(4);
  pgorient_test_pages::PutTiffLong(tiff, tiff.links[3], static_cast<uint32_t>(tiff.directories[1]));
  const auto chain = WalkTiffPageChain(tiff.bytes.data(), tiff.bytes.size());
  EXPECT_EQ(chain.end, TiffChainEnd::kLoop);
  EXPECT_EQ(chain.pages(), 4u);
}

// With the header pointed at a page, that page is the file's first.
TEST(TiffPageChainTest, PointingTheHeaderAtAPageMakesItTheFirst) {
  for (const bool bigEndian : {false, true}) {
    TiffBytes tiff = Pages(6, bigEndian);
    const auto chain = WalkTiffPageChain(tiff.bytes.data(), tiff.bytes.size());
    pgorient_tools::PointHeaderAtPage(tiff.bytes.data(), chain, 4);
    const auto rest = WalkTiffPageChain(tiff.bytes.data(), tiff.bytes.size());
    ASSERT_EQ(rest.pages(), 2u);
    EXPECT_EQ(rest.directories[0].offset, tiff.directories[4]);
  }
}

TEST(TiffPageChainTest, ReadsBigTiffAndRefusesWhatIsNoTiff) {
  // BigTIFF: version 43, 8-byte offsets; one directory of no entries.
  std::vector<uint8_t> big = {'I', 'I', 43, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
  big.resize(16 + 8 + 8, 0);
  const auto chain = WalkTiffPageChain(big.data(), big.size());
  EXPECT_EQ(chain.end, TiffChainEnd::kComplete);
  EXPECT_EQ(chain.pages(), 1u);

  const std::vector<std::vector<uint8_t>> notTiff = {
      {}, {'I', 'I', 42, 0}, {'I', 'M', 42, 0, 8, 0, 0, 0}, {'I', 'I', 41, 0, 8, 0, 0, 0}};
  for (const auto& bytes : notTiff)
    EXPECT_EQ(WalkTiffPageChain(bytes.data(), bytes.size()).end, TiffChainEnd::kNotTiff);
}

}  // namespace
