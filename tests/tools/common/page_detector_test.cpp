// The one way from a decoded page to its orientation: every depth read
// alike, the resolution from the option, the file or the text, refused
// settings in one sentence, and one page at a time however many threads ask.
#include "page_detector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host_test_support.h"

namespace {

using pgorient_host::PixPtr;
using pgorient_tools::DetectedPage;
using pgorient_tools::PageDetector;
using pgorient_tools::PreparedPage;
using pgorient_tools::PreparePage;

const char* const kSample = "/zh-horizontal-code1.png";  // needs one clockwise quarter turn

PixPtr ReadSample() {
  PixPtr page(pixRead((pgorient_test_host::SamplesDir() + kSample).c_str()));
  EXPECT_TRUE(page) << kSample;
  return page;
}

PageDetector& SharedDetector() {
  static PageDetector detector(pgorient_host::DefaultTessdataDir(), "chi_sim",
                               pgorient_host::OrientSettings());
  return detector;
}

// The 1-bit sample as gray, as colour, and as colour whose paper is
// transparent black: read without its alpha it would be a black page.
std::vector<PixPtr> SampleInEveryDepth() {
  std::vector<PixPtr> pages;
  pages.push_back(ReadSample());
  Pix* binary = pages[0].get();
  pages.emplace_back(pixConvert1To8(nullptr, binary, 255, 0));
  pages.emplace_back(pixConvert1To32(nullptr, binary, 0xffffff00, 0));
  PixPtr clear(pixCreate(pixGetWidth(binary), pixGetHeight(binary), 32));
  PixPtr alpha(pixConvert1To8(nullptr, binary, 0, 255));  // ink opaque, paper clear
  pixSetRGBComponent(clear.get(), alpha.get(), L_ALPHA_CHANNEL);
  pixSetSpp(clear.get(), 4);
  pages.push_back(std::move(clear));
  for (const PixPtr& page : pages) pixCopyResolution(page.get(), binary);
  return pages;
}

TEST(PageDetectorTest, EveryDepthOfAPageGetsTheSameAnswer) {
  PGORIENT_REQUIRE_TEST_DATA();
  for (const PixPtr& page : SampleInEveryDepth()) {
    ASSERT_TRUE(page);
    const DetectedPage detected = SharedDetector().Detect(page.get(), 300, 300, std::nullopt);
    EXPECT_EQ(pixGetDepth(detected.page.binary.get()), 1);
    EXPECT_TRUE(detected.outcome.decided) << pixGetDepth(page.get());
    EXPECT_EQ(detected.outcome.orientation, 1) << pixGetDepth(page.get());
    EXPECT_EQ(detected.outcome.language, "chi_sim");
  }
}

// Light print on a dark ground (a screen in dark mode, a negative) is read
// inverted, the same 1-bit page as dark print on light, and its decision
// rests on a window more: the same page takes more readings.
TEST(PageDetectorTest, APageInDarkModeIsReadInvertedAndNeedsAWindowMore) {
  PGORIENT_REQUIRE_TEST_DATA();
  const PixPtr light = ReadSample();
  ASSERT_TRUE(light);
  PixPtr dark(pixInvert(nullptr, light.get()));
  PixPtr darkGray(pixConvert1To8(nullptr, light.get(), 0, 255));
  pixCopyResolution(darkGray.get(), light.get());
  const DetectedPage plain = SharedDetector().Detect(light.get(), 300, 300, std::nullopt);
  EXPECT_FALSE(plain.page.lightOnDark);
  for (Pix* page : {dark.get(), darkGray.get()}) {
    const DetectedPage inverted = SharedDetector().Detect(page, 300, 300, std::nullopt);
    EXPECT_TRUE(inverted.page.lightOnDark) << pixGetDepth(page);
    EXPECT_TRUE(inverted.outcome.decided) << pixGetDepth(page);
    EXPECT_EQ(inverted.outcome.orientation, 1) << pixGetDepth(page);
    if (pixGetDepth(page) != 1) continue;
    int same = 0;
    pixEqual(inverted.page.binary.get(), plain.page.binary.get(), &same);
    EXPECT_TRUE(same);
    EXPECT_GT(inverted.outcome.readings, plain.outcome.readings);
  }
}

TEST(PageDetectorTest, TheResolutionComesFromTheOptionTheFileOrTheText) {
  const PixPtr text = ReadSample();
  PixPtr blank(pixCreate(600, 800, 8));
  pixSetAll(blank.get());
  const struct {
    Pix* page;
    int storedX, storedY;
    std::optional<int> forced;
    int dpi;
    const char* source;
    int refused;
  } cases[] = {
      {text.get(), 200, 200, 150, 150, "option", 0},
      {text.get(), 200, 200, std::nullopt, 200, "file", 0},
      {text.get(), 20000, 300, std::nullopt, 300, "estimated", 20000},  // junk counts as none
      {text.get(), 0, 0, std::nullopt, 300, "estimated", 0},
      {blank.get(), 0, 0, std::nullopt, 300, "assumed", 0},
  };
  for (const auto& c : cases) {
    const PreparedPage prepared = PreparePage(c.page, c.storedX, c.storedY, c.forced);
    EXPECT_EQ(prepared.dpiSource, c.source) << c.storedX << " " << c.forced.value_or(0);
    EXPECT_EQ(prepared.refusedDpi, c.refused) << c.storedX;
    EXPECT_EQ(pixGetYRes(prepared.binary.get()), prepared.dpi);
    // The sample's text measures within a few percent of its 300 dpi.
    EXPECT_NEAR(prepared.dpi, c.dpi, c.dpi / 20) << c.source;
  }
}

// A gray or colour page under 125 dpi is thresholded at twice its size and
// read at twice its resolution; the page's own is the one reported. A 1-bit
// page has nothing finer to give, and a page too large is left as it is.
TEST(PageDetectorTest, ACoarseGrayOrColourPageIsThresholdedAtTwiceItsSize) {
  const PixPtr binary = ReadSample();
  ASSERT_TRUE(binary);
  const PixPtr gray(pixConvert1To8(nullptr, binary.get(), 255, 0));
  const PixPtr colour(pixConvert1To32(nullptr, binary.get(), 0xffffff00, 0));
  PixPtr large(pixCreate(2100, 2000, 8));  // four times that is over 16 million pixels
  pixSetAll(large.get());
  const struct {
    const char* what;
    Pix* page;
    int dpi;
    int scale;
  } cases[] = {
      {"gray at 100 dpi", gray.get(), 100, 2},    {"colour at 100 dpi", colour.get(), 100, 2},
      {"gray at 124 dpi", gray.get(), 124, 2},    {"gray at 125 dpi", gray.get(), 125, 1},
      {"1-bit at 100 dpi", binary.get(), 100, 1}, {"large gray at 100 dpi", large.get(), 100, 1},
  };
  for (const auto& c : cases) {
    const PreparedPage prepared = PreparePage(c.page, 0, 0, c.dpi);
    ASSERT_TRUE(prepared.binary) << c.what;
    EXPECT_EQ(pixGetDepth(prepared.binary.get()), 1) << c.what;
    EXPECT_EQ(pixGetWidth(prepared.binary.get()), c.scale * pixGetWidth(c.page)) << c.what;
    EXPECT_EQ(pixGetHeight(prepared.binary.get()), c.scale * pixGetHeight(c.page)) << c.what;
    EXPECT_EQ(pixGetXRes(prepared.binary.get()), c.scale * c.dpi) << c.what;
    EXPECT_EQ(pixGetYRes(prepared.binary.get()), c.scale * c.dpi) << c.what;
    EXPECT_EQ(prepared.dpi, c.dpi) << c.what;
    // Enlarging adds no line to find: the layout is analysed at the page's own resolution.
    EXPECT_EQ(prepared.enlarged, c.scale == 2) << c.what;
    EXPECT_EQ(pgorient_tools::SettingsForPage({}, prepared).mostLayoutDpi,
              c.scale == 2 ? c.dpi : pgorient_host::kMostLayoutDpi)
        << c.what;
  }
}

// A fax in its normal mode stores half as many rows per inch as columns:
// its coarser side is stretched to the finer resolution, whichever side
// that is, unless the two are near enough, the user gave the resolution or
// the stretched page would be too large.
TEST(PageDetectorTest, APageWithOblongPixelsIsStretchedToSquareOnes) {
  const PixPtr sample = ReadSample();
  ASSERT_TRUE(sample);
  const PixPtr squashed(pixScale(sample.get(), 1.0f, 0.5f));
  const PixPtr narrowed(pixScale(sample.get(), 0.5f, 1.0f));
  PixPtr large(pixCreate(4000, 2100, 1));  // twice as many rows is over 16 million pixels
  const struct {
    const char* what;
    Pix* page;
    int storedX, storedY;
    std::optional<int> forced;
    int xScale, yScale, xDpi, yDpi;
  } cases[] = {
      {"rows at half", squashed.get(), 300, 150, std::nullopt, 1, 2, 300, 300},
      {"columns at half", narrowed.get(), 150, 300, std::nullopt, 2, 1, 300, 300},
      {"rows 4 % coarser", squashed.get(), 204, 196, std::nullopt, 1, 1, 204, 196},
      {"resolution given", squashed.get(), 300, 150, 300, 1, 1, 300, 300},
      {"too large", large.get(), 300, 150, std::nullopt, 1, 1, 300, 150},
  };
  const pgorient_host::OrientSettings plain;
  for (const auto& c : cases) {
    const PreparedPage prepared = PreparePage(c.page, c.storedX, c.storedY, c.forced);
    ASSERT_TRUE(prepared.binary) << c.what;
    EXPECT_EQ(pixGetWidth(prepared.binary.get()), c.xScale * pixGetWidth(c.page)) << c.what;
    EXPECT_EQ(pixGetHeight(prepared.binary.get()), c.yScale * pixGetHeight(c.page)) << c.what;
    EXPECT_EQ(pixGetXRes(prepared.binary.get()), c.xDpi) << c.what;
    EXPECT_EQ(pixGetYRes(prepared.binary.get()), c.yDpi) << c.what;
    EXPECT_EQ(prepared.dpi, c.yDpi) << c.what;
    // Its glyphs rebuilt from every other row, a stretched page's
    // decisions rest on a window more.
    const bool stretched = c.xScale * c.yScale > 1;
    EXPECT_EQ(prepared.stretched, stretched) << c.what;
    EXPECT_EQ(pgorient_tools::SettingsForPage(plain, prepared).extraWindows,
              plain.extraWindows + (stretched ? 1 : 0))
        << c.what;
  }
}

TEST(PageDetectorTest, RefusedSettingsSayWhyInOneSentence) {
  const PixPtr page = ReadSample();
  const struct {
    std::function<void()> call;
    const char* says;
  } cases[] = {
      {[&] { PreparePage(page.get(), 0, 0, 49); },
       "The resolution must be from 50 to 4800 dpi, not 49."},
      {[&] { PreparePage(page.get(), 0, 0, 0); },
       "The resolution must be from 50 to 4800 dpi, not 0."},
      {[] { pgorient_tools::ThresholdModeNamed("third"); },
       "The threshold set must be first or second, not third."},
      {[] {
         pgorient_host::OrientSettings settings;
         settings.readingBudget = -1;
         PageDetector("/nonexistent", "chi_sim", settings);  // refused before any model loads
       },
       "The reading budget must be 0 (no limit) or more, not -1."},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.says;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.says);
    }
  }
  try {
    PageDetector("/nonexistent", "jpn", pgorient_host::OrientSettings());
    ADD_FAILURE() << "no language data";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("tesseract-ocr-jpn"), std::string::npos)
        << error.what();
  }
}

// Without the turns, two threads would share one engine's state mid-page.
TEST(PageDetectorTest, ThreadsSharingADetectorTakeTurns) {
  PGORIENT_REQUIRE_TEST_DATA();
  const PixPtr page = ReadSample();
  const DetectedPage alone = SharedDetector().Detect(page.get(), 0, 0, std::nullopt);
  std::vector<DetectedPage> together(3);
  std::vector<std::thread> threads;
  for (DetectedPage& result : together)
    threads.emplace_back([&] { result = SharedDetector().Detect(page.get(), 0, 0, std::nullopt); });
  for (std::thread& thread : threads) thread.join();
  for (const DetectedPage& result : together) {
    EXPECT_EQ(result.outcome.orientation, alone.outcome.orientation);
    EXPECT_EQ(result.outcome.decided, alone.outcome.decided);
    EXPECT_EQ(result.outcome.samples, alone.outcome.samples);
    EXPECT_EQ(result.page.dpi, alone.page.dpi);
  }
}

}  // namespace
