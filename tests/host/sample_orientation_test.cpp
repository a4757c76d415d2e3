// End to end with the real Tesseract: every shipped sample page in all four
// turns gets the right code, and the fallback pass decides over Tesseract's
// own text lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host_test_support.h"
#include "model_set.h"
#include "page_orienter.h"

namespace pgorient_host {
namespace {

TEST(SampleOrientationTest, EverySamplePageInEveryTurnGetsItsCode) {
  PGORIENT_REQUIRE_TEST_DATA();
  const std::vector<pgorient_test_host::SamplePage> samples = pgorient_test_host::ShippedSamples();
  ASSERT_GE(samples.size(), 4u) << "no sample pages in " << pgorient_test_host::SamplesDir();
  for (const auto& sample : samples) {
    PixPtr page(pixRead(sample.path.c_str()));
    ASSERT_TRUE(page) << sample.path;
    ASSERT_EQ(pixGetDepth(page.get()), 1);
    for (int turn = 0; turn < 4; ++turn) {
      PixPtr turned(pixRotateOrth(page.get(), turn));  // clockwise
      const int expected = (sample.code - turn + 4) % 4;
      const PageOutcome outcome =
          OrientPage(pgorient_test_host::SharedModels(), turned.get(), OrientSettings{});
      EXPECT_TRUE(outcome.decided)
          << sample.path << " turned " << turn << ": status " << outcome.status;
      EXPECT_EQ(outcome.orientation, expected) << sample.path << " turned " << turn;
      EXPECT_EQ(outcome.samples, outcome.requests / 4);
    }
  }
}

// With a zone count of -5 the library makes no sampling attempt and goes
// straight to the fallback pass: only Tesseract's lines can decide the page,
// and the host must notice that and hand its layout over.
TEST(SampleOrientationTest, FallbackPassDecidesThroughTesseractsLines) {
  PGORIENT_REQUIRE_TEST_DATA();
  for (const char* name : {"zh-horizontal-code1.png", "ja-vertical-code1.png"}) {
    PixPtr page(pixRead((pgorient_test_host::SamplesDir() + "/" + name).c_str()));
    ASSERT_TRUE(page) << name;
    // A try that makes no sampling attempt: only the fallback pass reads.
    OrientSettings withLayout;
    withLayout.tries = {{"lines-only", TryBitmap::kFirst, TryLanguage::kPage, TryLayout::kLines, -5,
                         TryRule::kLibrary, 2, 0}};
    const PageOutcome outcome =
        OrientPage(pgorient_test_host::SharedModels(), page.get(), withLayout);
    EXPECT_TRUE(outcome.decided) << name << ": status " << outcome.status;
    EXPECT_EQ(outcome.orientation, 1) << name;
    EXPECT_GE(outcome.layoutLines, 8) << name;
    EXPECT_GE(outcome.samples, 3) << name;

    OrientSettings withoutLayout = withLayout;
    withoutLayout.tries[0].layout = TryLayout::kNone;
    const PageOutcome blind =
        OrientPage(pgorient_test_host::SharedModels(), page.get(), withoutLayout);
    EXPECT_FALSE(blind.decided) << name;
    EXPECT_EQ(blind.requests, 0) << name;
  }
}

// A sparse page: a few short lines of a sample, the rest blank. The random
// search finds no window with enough text in it; the text blocks of the
// host's layout, handed over as zones, find the lines.
TEST(SampleOrientationTest, SparsePageIsDecidedWithTheLayoutsBlocksAsZones) {
  PGORIENT_REQUIRE_TEST_DATA();
  PixPtr page(pixRead((pgorient_test_host::SamplesDir() + "/zh-horizontal-code1.png").c_str()));
  ASSERT_TRUE(page);
  const int width = pixGetWidth(page.get()), height = pixGetHeight(page.get());
  PixPtr sparse(pixCreate(width, height, 1));
  pixCopyResolution(sparse.get(), page.get());
  pixRasterop(sparse.get(), width / 2, height / 3, 240, 400, PIX_SRC, page.get(), width / 2,
              height / 3);

  OrientSettings searchOnly;
  searchOnly.tries = SelectTries({"search"});
  const PageOutcome searched =
      OrientPage(pgorient_test_host::SharedModels(), sparse.get(), searchOnly);
  EXPECT_FALSE(searched.decided) << "the page no longer shows the case";

  OrientSettings thenZones;
  thenZones.tries = SelectTries({"search", "zones"});
  const PageOutcome zoned = OrientPage(pgorient_test_host::SharedModels(), sparse.get(), thenZones);
  EXPECT_TRUE(zoned.decided) << "status " << zoned.status;
  EXPECT_EQ(zoned.orientation, 1);
  EXPECT_EQ(zoned.decidedBy, "zones");
}

// Until some window backs an orientation a page gets only the smaller
// budget. This sample's search backs one window and its grid a second: with
// a smaller budget just short of the search's weighed readings it ends
// undecided there; with one just over them, the backed window lifts the
// limit and the grid decides.
TEST(SampleOrientationTest, PageWithoutBackingEndsAtTheSmallerBudget) {
  PGORIENT_REQUIRE_TEST_DATA();
  PixPtr page(pixRead((pgorient_test_host::SamplesDir() + "/zh-horizontal-code1.png").c_str()));
  ASSERT_TRUE(page);
  OrientSettings settings;
  const PageOutcome full = OrientPage(pgorient_test_host::SharedModels(), page.get(), settings);
  ASSERT_TRUE(full.decided);
  ASSERT_GE(full.tries.size(), 2u) << "the page no longer shows the case";
  OrientSettings searchOnly;
  searchOnly.tries = SelectTries({full.tries[0].name});
  const PageOutcome searched =
      OrientPage(pgorient_test_host::SharedModels(), page.get(), searchOnly);
  ASSERT_EQ(searched.readings, full.tries[0].readings);
  ASSERT_GT(searched.readings, 1);

  settings.unbackedReadings = static_cast<int>(std::ceil(searched.weighedReadings)) - 1;
  const PageOutcome cut = OrientPage(pgorient_test_host::SharedModels(), page.get(), settings);
  EXPECT_FALSE(cut.decided);
  EXPECT_TRUE(cut.budgetSpent);
  EXPECT_LT(cut.readings, searched.readings);
  EXPECT_LE(cut.weighedReadings, settings.unbackedReadings);

  settings.unbackedReadings = static_cast<int>(std::ceil(searched.weighedReadings));
  const PageOutcome lifted = OrientPage(pgorient_test_host::SharedModels(), page.get(), settings);
  EXPECT_TRUE(lifted.decided);
  EXPECT_EQ(lifted.decidedBy, full.decidedBy);
  EXPECT_EQ(lifted.readings, full.readings);
}

// A page read in one language has a smaller budget of its own before any
// window backs an orientation; a page whose language is chosen keeps the
// other. Each limit, cut to one reading, ends its own kind of page undecided
// and leaves the other kind alone.
TEST(SampleOrientationTest, EachLanguageChoiceHasItsOwnBudgetWithoutBacking) {
  PGORIENT_REQUIRE_TEST_DATA();
  PixPtr page(pixRead((pgorient_test_host::SamplesDir() + "/zh-horizontal-code1.png").c_str()));
  ASSERT_TRUE(page);
  ModelSet chinese(DefaultTessdataDir(), ParseLanguageChoice("chi_sim"));
  struct Case {
    ModelSet& models;
    int unbacked, oneLanguage;
    bool decided;
  };
  for (const Case& c : {Case{chinese, 0, 1, false}, Case{chinese, 1, 0, true},
                        Case{pgorient_test_host::SharedModels(), 1, 0, false},
                        Case{pgorient_test_host::SharedModels(), 0, 1, true}}) {
    OrientSettings settings;
    settings.unbackedReadings = c.unbacked;
    settings.oneLanguageUnbackedReadings = c.oneLanguage;
    const PageOutcome outcome = OrientPage(c.models, page.get(), settings);
    EXPECT_EQ(outcome.decided, c.decided)
        << c.models.count() << " languages, limits " << c.unbacked << "/" << c.oneLanguage;
    EXPECT_EQ(outcome.budgetSpent, !c.decided);
    if (c.decided) {
      EXPECT_EQ(outcome.orientation, 1);
    }
  }
}

// Counts the ink of the page each call reads.
class InkOfCalls : public SampleObserver {
 public:
  void StartCall(const OrientParam& param) override {
    size_t ink = 0;
    for (int32_t y = 0; y < param.height; ++y)
      for (int32_t x = 0; x < param.width; ++x)
        ink += (param.pageRows[y][x / 8] >> (7 - x % 8)) & 1u;
    inks.push_back(ink);
  }
  void Shown(const RecogRequest&, size_t, const RecordedSample&) override {}
  std::vector<size_t> inks;
};

// Light prints break strokes into specks. At print resolutions a page of
// thin strokes is read thickened first, which mends them, and as given
// second; strokes of normal weight, and any page at screen resolutions,
// the other way round.
TEST(SampleOrientationTest, ThinStrokesAtPrintResolutionsAreReadThickenedFirst) {
  PGORIENT_REQUIRE_TEST_DATA();
  struct Case {
    int bar, dpi;
    TryBitmap bitmap;
    bool thickened;
  };
  for (const Case c :
       {Case{2, 300, TryBitmap::kFirst, true}, Case{2, 300, TryBitmap::kSecond, false},
        Case{2, 250, TryBitmap::kFirst, true}, Case{6, 300, TryBitmap::kFirst, false},
        Case{6, 300, TryBitmap::kSecond, true}, Case{2, 200, TryBitmap::kFirst, false},
        Case{1, 96, TryBitmap::kFirst, false}}) {
    // Bars a line of text high across an A4 page.
    PixPtr page(pixCreate(2480, 3508, 1));
    pixSetResolution(page.get(), c.dpi, c.dpi);
    for (int y = 300; y < 3200; y += 90)
      for (int x = 300; x < 2200; x += 12)
        pixRasterop(page.get(), x, y, c.bar, 45, PIX_SET, nullptr, 0, 0);
    l_int32 given = 0;
    pixCountPixels(page.get(), &given, nullptr);
    InkOfCalls calls;
    OrientSettings settings;
    settings.observer = &calls;
    settings.tries = {
        {"search", c.bitmap, TryLanguage::kPage, TryLayout::kNone, 10, TryRule::kLibrary, 2, 0}};
    OrientPage(pgorient_test_host::SharedModels(), page.get(), settings);
    ASSERT_FALSE(calls.inks.empty()) << c.bar << " " << c.dpi;
    EXPECT_EQ(calls.inks[0] > static_cast<size_t>(given), c.thickened) << c.bar << " " << c.dpi;
  }
}

// A page without ink is undecided before any try: no reading, no layout.
TEST(SampleOrientationTest, BlankPageIsUndecidedAtOnce) {
  PGORIENT_REQUIRE_TEST_DATA();
  PixPtr blank(pixCreate(2480, 3508, 1));
  pixSetResolution(blank.get(), 300, 300);
  const PageOutcome outcome =
      OrientPage(pgorient_test_host::SharedModels(), blank.get(), OrientSettings{});
  EXPECT_FALSE(outcome.decided);
  EXPECT_EQ(outcome.status, PGORIENT_STATUS_NO_SAMPLE);
  EXPECT_TRUE(outcome.tries.empty());
  EXPECT_EQ(outcome.requests, 0);
  EXPECT_EQ(outcome.layoutMs, 0.0);
}

}  // namespace
}  // namespace pgorient_host
