// Reading page files from their bytes: limits before decoding, TIFF pages
// one by one with a broken chain in place of the pages it lost, formats by
// content, and the conversions that keep what the file stored.
#include "page_source.h"

#include <gtest/gtest.h>

#include "page_file_fixtures.h"

namespace {

using pgorient_host::PixPtr;
using pgorient_test_pages::MakeTiff;
using pgorient_test_pages::TiffPage;
using pgorient_test_pages::WhiteTiffPage;
using pgorient_tools::OpenPageBytes;
using pgorient_tools::ReadLimits;
using pgorient_tools::SourcePage;

std::vector<uint8_t> Encode(Pix* pix, int format) {
  l_uint8* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(pixWriteMem(&data, &size, pix, format), 0);
  std::vector<uint8_t> bytes(data, data + size);
  lept_free(data);
  return bytes;
}

SourcePage OnlyPage(std::vector<uint8_t> bytes, const ReadLimits& limits = ReadLimits()) {
  const auto file = OpenPageBytes(std::move(bytes), "f", limits);
  EXPECT_EQ(file->PageCount(), 1u);
  return file->Page(0);
}

size_t BlackPixels(Pix* binary) {
  l_int32 count = 0;
  pixCountPixels(binary, &count, nullptr);
  return static_cast<size_t>(count);
}

TEST(PageSourceTest, AHeaderOverTheLimitIsRefusedBeforeDecoding) {
  // 1.25 GB of pixels if decoded; the limit is checked from the header.
  const SourcePage page = OnlyPage(pgorient_test_pages::PngWithHeaderOnly(100000, 100000, 1, 0));
  EXPECT_FALSE(page.pixels);
  EXPECT_EQ(page.error,
            "f is 100000 x 100000 pixels, more than the 300000000 pgorient reads (--max-pixels "
            "raises the limit).");
  ReadLimits small;
  small.maxPixels = 64 * 64 - 1;
  PixPtr fits(pixCreate(64, 64, 8));
  EXPECT_NE(OnlyPage(Encode(fits.get(), IFF_JFIF_JPEG), small).error.find("--max-pixels"),
            std::string::npos);
  small.maxPixels = 64 * 64;
  EXPECT_EQ(OnlyPage(Encode(fits.get(), IFF_JFIF_JPEG), small).error, "");
}

TEST(PageSourceTest, EveryTiffPageIsReadOnItsOwnAndABadOneAlone) {
  std::vector<TiffPage> pages(3, WhiteTiffPage(40, 30));
  pages[1].compression = 12345;  // no codec for it
  pages[2].data[0] = 0x80;       // one black pixel, to tell the pages apart
  const auto file = OpenPageBytes(MakeTiff(pages).bytes, "book.tif", ReadLimits());
  ASSERT_EQ(file->PageCount(), 3u);
  const SourcePage first = file->Page(0), second = file->Page(1), third = file->Page(2);
  ASSERT_TRUE(first.pixels) << first.error;
  EXPECT_EQ(BlackPixels(first.pixels.get()), 0u);
  EXPECT_FALSE(second.pixels);
  EXPECT_EQ(second.error.rfind("Page 1 of book.tif cannot be decoded", 0), 0u) << second.error;
  ASSERT_TRUE(third.pixels) << third.error;
  EXPECT_EQ(BlackPixels(third.pixels.get()), 1u);
}

TEST(PageSourceTest, ABrokenChainOfPagesIsOneMorePageWithTheError) {
  const auto tiff = MakeTiff(std::vector<TiffPage>(30, WhiteTiffPage(64, 64)));
  const struct {
    std::vector<uint8_t> bytes;
    size_t pages;  // read, before the error
    const char* error;
  } cases[] = {
      {std::vector<uint8_t>(tiff.bytes.begin(), tiff.bytes.begin() + tiff.bytes.size() / 2), 14,
       "t.tif is cut short after page 13: the pages after it are missing."},
      {std::vector<uint8_t>(tiff.bytes.begin(), tiff.bytes.begin() + 8), 0,
       "t.tif is cut short: it ends before its first page."},
      {{'I', 'I', 42, 0, 0, 0, 0, 0}, 0, "t.tif holds no page."},
  };
  for (const auto& c : cases) {
    const auto file = OpenPageBytes(c.bytes, "t.tif", ReadLimits());
    ASSERT_EQ(file->PageCount(), c.pages + 1);
    for (size_t i = 0; i < c.pages; ++i) EXPECT_TRUE(file->Page(i).pixels) << i;
    EXPECT_EQ(file->Page(c.pages).error, c.error);
  }
}

TEST(PageSourceTest, TellsTheFormatByContentAndRefusesOthersInOneSentence) {
  PixPtr page(pixCreate(30, 20, 32));
  pixSetAll(page.get());
  const SourcePage webp = OnlyPage(Encode(page.get(), IFF_WEBP));
  ASSERT_TRUE(webp.pixels) << webp.error;
  EXPECT_EQ(webp.format, IFF_WEBP);
  for (const auto& [bytes, says] :
       {std::pair<std::vector<uint8_t>, std::string>{{}, "f is empty."},
        {{'h', 'e', 'l', 'l', 'o'}, "f is not an image pgorient reads"}}) {
    try {
      OpenPageBytes(bytes, "f", ReadLimits());
      ADD_FAILURE() << says;
    } catch (const pgorient_tools::InputError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(says, 0), 0u) << error.what();
    }
  }
}

// Depth, palette and alpha stay as stored; the page the library reads is
// laid over white, so a transparent background is paper, not ink.
TEST(PageSourceTest, KeepsWhatTheFileStoresAndDetectsOnThePageOverWhite) {
  PixPtr rgba(pixCreate(40, 30, 32));  // every pixel black and transparent
  pixSetSpp(rgba.get(), 4);
  for (l_int32 y = 10; y < 20; ++y)
    for (l_int32 x = 5; x < 15; ++x) pixSetPixel(rgba.get(), x, y, 0x000000ff);  // opaque black
  const SourcePage alpha = OnlyPage(Encode(rgba.get(), IFF_PNG));
  ASSERT_TRUE(alpha.pixels) << alpha.error;
  EXPECT_EQ(pixGetSpp(alpha.pixels.get()), 4);
  EXPECT_EQ(BlackPixels(pgorient_tools::BinarizePage(alpha.pixels.get()).get()), 100u);

  PixPtr deep(pixCreate(20, 10, 16));
  pixSetPixel(deep.get(), 3, 4, 40000);
  const SourcePage gray16 = OnlyPage(Encode(deep.get(), IFF_PNG));
  ASSERT_TRUE(gray16.pixels) << gray16.error;
  EXPECT_EQ(pixGetDepth(gray16.pixels.get()), 16);
  l_uint32 value = 0;
  pixGetPixel(gray16.pixels.get(), 3, 4, &value);
  EXPECT_EQ(value, 40000u);

  PixPtr palette(pixCreate(20, 10, 2));
  PIXCMAP* colours = pixcmapCreate(2);
  pixcmapAddColor(colours, 255, 255, 255);
  pixcmapAddColor(colours, 200, 0, 0);
  pixcmapAddColor(colours, 0, 0, 0);
  pixSetColormap(palette.get(), colours);
  const SourcePage indexed = OnlyPage(Encode(palette.get(), IFF_PNG));
  ASSERT_TRUE(indexed.pixels) << indexed.error;
  EXPECT_EQ(pixGetDepth(indexed.pixels.get()), 2);
  ASSERT_NE(pixGetColormap(indexed.pixels.get()), nullptr);
  EXPECT_EQ(pixcmapGetCount(pixGetColormap(indexed.pixels.get())), 3);
  for (const SourcePage* page : {&gray16, &indexed})
    EXPECT_EQ(pixGetDepth(pgorient_tools::BinarizePage(page->pixels.get()).get()), 1);
}

// A stroke on gray paper with grain, as blur and faded toner leave it: dark
// and light gray strokes stay ink; the grain stays paper, and so does print
// showing through from the back of the leaf, a little darker than the paper.
TEST(PageSourceTest, LightStrokesStayInkWhileGrainAndShowThroughStayPaper) {
  struct Case {
    l_uint32 stroke;
    bool ink;
  };
  for (const Case c : {Case{150, true}, Case{165, true}, Case{185, false}}) {
    PixPtr gray(pixCreate(300, 200, 8));
    for (l_int32 y = 0; y < 200; ++y)
      for (l_int32 x = 0; x < 300; ++x) {
        const l_int32 grain = ((x * 7 + y * 13) % 17) - 8;  // -8 to 8
        const bool stroke = x >= 100 && x < 106 && y >= 40 && y < 160;
        pixSetPixel(gray.get(), x, y, stroke ? c.stroke : static_cast<l_uint32>(205 + grain));
      }
    const PixPtr binary = pgorient_tools::BinarizePage(gray.get());
    size_t strokeInk = 0;
    for (l_int32 y = 40; y < 160; ++y)
      for (l_int32 x = 100; x < 106; ++x) {
        l_uint32 value = 0;
        pixGetPixel(binary.get(), x, y, &value);
        strokeInk += value;
      }
    if (c.ink)
      EXPECT_GE(strokeInk, 6u * 120 * 9 / 10) << c.stroke;
    else
      EXPECT_LE(strokeInk, 6u * 120 / 10) << c.stroke;
    EXPECT_LE(BlackPixels(binary.get()), strokeInk + 300 * 200 / 100) << c.stroke;
  }
}

// A screen in dark mode or a negative scan is light print on a dark ground:
// it is read as the same print dark on light, in 1 bit, gray and colour.
// A page of ink just under half its area is left as it is.
TEST(PageSourceTest, LightPrintOnADarkGroundIsReadAsDarkPrintOnLight) {
  struct Case {
    int depth;
    int inkedRows;  // of 200, from the top: strokes of 3 pixels, 1 apart
    bool dark;      // ground and print swapped
  };
  const Case cases[] = {{1, 40, false}, {1, 40, true},   {8, 40, false},  {8, 40, true},
                        {32, 40, true}, {1, 128, false}, {8, 128, false}, {32, 128, false}};
  for (const Case& c : cases) {
    PixPtr page(pixCreate(300, 200, c.depth));
    const l_uint32 ink = c.depth == 1 ? 1 : 0, paper = c.depth == 1 ? 0 : 0xffffffff;
    for (l_int32 y = 0; y < 200; ++y)
      for (l_int32 x = 0; x < 300; ++x) {
        const bool stroke = y < c.inkedRows && x % 4 < 3;
        pixSetPixel(page.get(), x, y, stroke != c.dark ? ink : paper);
      }
    bool inverted = !c.dark;
    const size_t black = BlackPixels(pgorient_tools::BinarizePage(page.get(), &inverted).get());
    const size_t strokes = static_cast<size_t>(c.inkedRows) * 225;
    const std::string what =
        std::to_string(c.depth) + (c.dark ? " dark " : " light ") + std::to_string(c.inkedRows);
    EXPECT_GE(black, strokes * 9 / 10) << what;
    EXPECT_LE(black, strokes * 11 / 10) << what;
    EXPECT_EQ(inverted, c.dark) << what;
  }
}

// The ground is dark when more than half the pixels are: counted exactly at
// widths that leave part of each row's last word as padding, which counts
// for nothing (the dark pixels are the rightmost ones, column by column).
TEST(PageSourceTest, AGrayPageIsDarkOnlyWhenMostOfItsPixelsAre) {
  for (const l_int32 width : {5, 6, 7, 8}) {
    const l_int32 height = 3, pixels = width * height;
    for (const l_int32 darkPixels : {pixels / 2, pixels / 2 + 1}) {
      PixPtr page(pixCreate(width, height, 8));  // padding bytes stay 0, dark
      l_int32 marked = 0;
      for (l_int32 x = width - 1; x >= 0; --x)
        for (l_int32 y = 0; y < height; ++y)
          pixSetPixel(page.get(), x, y, marked++ < darkPixels ? 20 : 235);
      bool inverted = false;
      pgorient_tools::BinarizePage(page.get(), &inverted);
      EXPECT_EQ(inverted, 2 * darkPixels > pixels) << width << " wide, " << darkPixels << " dark";
    }
  }
}

// Whether a stored value is usable is the resolution rule's to say, so the
// page carries it as stored, out of range or not.
TEST(PageSourceTest, APageCarriesTheResolutionItStores) {
  PixPtr page(pixCreate(16, 16, 1));
  pixSetResolution(page.get(), 100000, 300);
  const SourcePage read = OnlyPage(Encode(page.get(), IFF_TIFF_G4));
  EXPECT_EQ(read.xDpi, 100000);
  EXPECT_EQ(read.yDpi, 300);
}

// The codecs print their own complaints; the tool's sentence is the only one.
TEST(PageSourceTest, DamagedFilesGiveOneSentenceAndTheCodecsSayNothing) {
  PixPtr page(pixCreate(200, 150, 8));
  for (l_int32 y = 0; y < 150; ++y)
    for (l_int32 x = 0; x < 200; ++x)
      pixSetPixel(page.get(), x, y, static_cast<l_uint32>(x * y) & 255);
  for (const int format : {IFF_PNG, IFF_JFIF_JPEG}) {
    std::vector<uint8_t> bytes = Encode(page.get(), format);
    bytes.resize(bytes.size() / 2);
    testing::internal::CaptureStderr();
    const SourcePage cut = OnlyPage(bytes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << format;
    EXPECT_EQ(cut.error, "f cannot be decoded: its data is damaged or cut short.") << format;
  }
}

}  // namespace
