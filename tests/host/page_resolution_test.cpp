// The resolution a page is given: measured from the shipped sample pages
// (10.5 pt text) at their own, screen and scanner resolutions and in every
// turn, and the rules that keep or replace the value a file stores.
#include "page_resolution.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host_test_support.h"

namespace pgorient_host {
namespace {

PixPtr ReadSample(const std::string& path) {
  PixPtr page(pixRead(path.c_str()));
  // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
  // here and a null page returned. Callers must check the result before using it.
  if (!page) ADD_FAILURE() << "Cannot read " << path;
  return page;
}

// The page as a screen or a camera shows it at scale times its resolution:
// gray levels averaged down, then thresholded again.
PixPtr ShownAt(Pix* page, float scale) {
  // Scaling to gray yields 8 bits per pixel, which the estimate refuses, so the result has to be
  // brought back to one bit before it is returned.
  PixPtr gray(pixScaleToGray(page, scale));
  return PixPtr(pixAdaptThresholdToBinary(gray.get(), nullptr, 1.0f));
}

// New pixels are zero, which is white at one bit per pixel, and no resolution is stored.
PixPtr BlankPage() { return PixPtr(pixCreate(1240, 1748, 1)); }

// The tolerance is a share of the truth: 300 with 0.1 accepts 270 to 330.
void ExpectWithin(int estimate, double truth, double tolerance, const std::string& what) {
  EXPECT_GE(estimate, truth * (1 - tolerance)) << what;
  EXPECT_LE(estimate, truth * (1 + tolerance)) << what;
}

TEST(PageResolution, MeasuresTheSamplesAtTheirResolutionInEveryTurn) {
  const std::vector<pgorient_test_host::SamplePage> samples = pgorient_test_host::ShippedSamples();
  // Without this check an empty sample folder would let the loop, and so the test, pass without
  // measuring a page.
  ASSERT_FALSE(samples.empty());
  for (const pgorient_test_host::SamplePage& sample : samples) {
    PixPtr page = ReadSample(sample.path);
    ASSERT_TRUE(page);
    const int estimate = EstimateTextResolution(page.get());
    // The resolution stored in the sample serves as the truth here.
    ExpectWithin(estimate, pixGetXRes(page.get()), 0.1, sample.path);
    for (int turn = 1; turn < 4; ++turn) {
      PixPtr turned(pixRotateOrth(page.get(), turn));
      // A turn must not change the estimate at all, so this is an exact comparison with no
      // tolerance.
      EXPECT_EQ(EstimateTextResolution(turned.get()), estimate) << sample.path << " turn " << turn;
    }
  }
}

TEST(PageResolution, MeasuresScreenAndScannerScalesOfOnePage) {
  // Horizontal Chinese and vertical Japanese text at 300 dpi.
  for (const char* name : {"zh-horizontal-code1.png", "ja-vertical-code1.png"}) {
    PixPtr page = ReadSample(pgorient_test_host::SamplesDir() + "/" + name);
    ASSERT_TRUE(page);
    for (float scale : {0.24f, 0.32f, 0.48f}) {  // 72, 96, 144 dpi
      PixPtr shown = ShownAt(page.get(), scale);
      // The tolerance is wider than at full resolution, since small text loses detail: at 72 dpi
      // it accepts whole values from 62 to 82.
      ExpectWithin(EstimateTextResolution(shown.get()), 300 * scale, 0.15,
                   std::string(name) + " at " + std::to_string(300 * scale));
    }
    // At 1200 dpi the page is halved twice before it is measured; the
    // halving is the same in every turn, for its sides divide by 4.
    PixPtr fine(pixExpandBinaryPower2(page.get(), 4));
    const int estimate = EstimateTextResolution(fine.get());
    ExpectWithin(estimate, 1200, 0.1, std::string(name) + " at 1200");
    PixPtr turned(pixRotateOrth(fine.get(), 1));
    EXPECT_EQ(EstimateTextResolution(turned.get()), estimate) << name;
  }
}

TEST(PageResolution, IgnoresABorderSpecksAndRules) {
  PixPtr page = ReadSample(pgorient_test_host::SamplesDir() + "/zh-vertical-code2.png");
  ASSERT_TRUE(page);
  const int width = static_cast<int>(pixGetWidth(page.get()));
  const int height = static_cast<int>(pixGetHeight(page.get()));
  BoxPtr border(boxCreate(0, 0, 60, height));  // a dark strip down the left side
  pixSetInRect(page.get(), border.get());
  // Multiplying by large primes and taking the remainder scatters the specks over the page, yet
  // puts them in the same places on every run.
  for (int i = 0; i < 400; ++i) {
    BoxPtr speck(boxCreate((i * 7919) % width, (i * 104729) % height, 2, 2));
    pixSetInRect(page.get(), speck.get());
  }
  // x also serves as the top of the horizontal rule, so both sets start at 200 and lie 240 pixels
  // apart.
  for (int x = 200; x < width; x += 240) {  // rules across every line
    BoxPtr rule(boxCreate(x, 100, 3, height - 200));
    pixSetInRect(page.get(), rule.get());
    BoxPtr across(boxCreate(100, x, width - 200, 3));
    pixSetInRect(page.get(), across.get());
  }
  // The marks must not cost accuracy: the tolerance is the same 10 percent as for the unmarked
  // samples.
  ExpectWithin(EstimateTextResolution(page.get()), 300, 0.1, "zh-vertical-code2.png marked");
}

TEST(PageResolution, FindsNothingToMeasureWithoutText) {
  PixPtr blank = BlankPage();
  // 0 is the answer for a page with nothing to measure, and callers must not take it for a
  // resolution.
  EXPECT_EQ(EstimateTextResolution(blank.get()), 0);

  PixPtr specks = BlankPage();
  for (int i = 0; i < 500; ++i) {
    // Sides run from 1 to 3 pixels. Speck 1, for example, is 2 x 2 at (539, 329), from 7919 % 1230
    // and 104729 % 1740. The moduli lie below the page size, so no speck is cut off at the edge.
    BoxPtr speck(boxCreate((i * 7919) % 1230, (i * 104729) % 1740, 1 + i % 3, 1 + i % 3));
    pixSetInRect(specks.get(), speck.get());
  }
  EXPECT_EQ(EstimateTextResolution(specks.get()), 0);

  PixPtr frame = BlankPage();  // a figure's frame and a few bars, no text
  BoxPtr box(boxCreate(200, 300, 800, 600));
  pixRenderBox(frame.get(), box.get(), 3, L_SET_PIXELS);
  for (int bar = 0; bar < 5; ++bar) {
    // Tops move down as heights shrink, so the bars share a base at 880, within the frame that
    // ends at 900: 500 + 380 for the first, 740 + 140 for the last.
    BoxPtr solid(boxCreate(260 + 150 * bar, 500 + 60 * bar, 80, 380 - 60 * bar));
    pixSetInRect(frame.get(), solid.get());
  }
  EXPECT_EQ(EstimateTextResolution(frame.get()), 0);

  // A wrong depth is an error of the caller and throws, unlike a page without text, which gives 0.
  PixPtr gray(pixCreate(100, 100, 8));
  EXPECT_THROW(EstimateTextResolution(gray.get()), std::invalid_argument);
}

TEST(PageResolution, KeepsTheStoredValueUnlessItIsMissingOrAScreensThatDisagrees) {
  PixPtr page = ReadSample(pgorient_test_host::SamplesDir() + "/ja-horizontal-code3.png");
  ASSERT_TRUE(page);
  PixPtr shown72 = ShownAt(page.get(), 0.24f);
  PixPtr blank = BlankPage();
  struct Case {
    const char* what;
    // A borrowed pointer: the PixPtr variables above own the pages and must outlive the table.
    Pix* page;
    int storedX, storedY;
    ResolutionSource source;
    int least, most;  // of the resolution given
  };
  // A stored value outside the usable range on either axis replaces both, as with 100000 and 300.
  // A usable scanner value stands without support from the text. A screen value yields only when
  // the text measures something else, so 72 is dropped for the full page but kept for the one
  // scaled to 0.24. With no usable value and no text, 300 is assumed.
  const Case cases[] = {
      {"a scanner's value is kept", blank.get(), 300, 300, ResolutionSource::kFile, 300, 300},
      {"unequal scanner values are kept", blank.get(), 204, 98, ResolutionSource::kFile, 98, 204},
      {"a screen value the text denies", page.get(), 72, 72, ResolutionSource::kEstimated, 270,
       330},
      {"a screen value the text bears out", shown72.get(), 72, 72, ResolutionSource::kFile, 72, 72},
      {"no value", page.get(), 0, 0, ResolutionSource::kEstimated, 270, 330},
      {"a junk value", shown72.get(), 1, 1, ResolutionSource::kEstimated, 61, 83},
      {"one value past the range", page.get(), 100000, 300, ResolutionSource::kEstimated, 270, 330},
      {"no value and no text", blank.get(), 0, 0, ResolutionSource::kAssumed, 300, 300},
      {"a screen value and no text", blank.get(), 96, 96, ResolutionSource::kFile, 96, 96},
  };
  for (const Case& c : cases) {
    const PageResolution resolution = DecidePageResolution(c.page, c.storedX, c.storedY);
    EXPECT_EQ(resolution.source, c.source) << c.what;
    // Both axes are held to the same bounds, so for 204 by 98 the bounds have to span the two
    // values.
    for (int dpi : {resolution.xDpi, resolution.yDpi}) {
      EXPECT_GE(dpi, c.least) << c.what;
      EXPECT_LE(dpi, c.most) << c.what;
    }
  }
}

TEST(PageResolution, TakesOnlyValuesWithinTheRange) {
  // Both ends belong to the range: 50 and 4800 are accepted, 49 and 4801 are not.
  for (int dpi : {50, 72, 300, 4800}) EXPECT_TRUE(IsUsableResolution(dpi)) << dpi;
  for (int dpi : {-300, 0, 1, 49, 4801, 100000}) EXPECT_FALSE(IsUsableResolution(dpi)) << dpi;
}

TEST(PageResolution, TellsScreenValuesFromScannerValues) {
  for (int dpi : {72, 96, 120, 144, 168, 192, 240}) EXPECT_TRUE(IsScreenResolution(dpi)) << dpi;
  // Neither closeness nor a common factor is enough: 75 and 100 lie near 72 and 96, and 48, 264,
  // 600 and 1200 are multiples of 24 like the values above, yet all are refused.
  for (int dpi : {0, 48, 75, 100, 150, 200, 204, 264, 300, 400, 600, 1200})
    EXPECT_FALSE(IsScreenResolution(dpi)) << dpi;
}

}  // namespace
}  // namespace pgorient_host
