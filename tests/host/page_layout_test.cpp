// The HostLayout records the host publishes, the line drawing of the
// fallback pass, layout zones, and Tesseract's analysis of sample pages.
#include "page_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host_callbacks.h"
#include "host_test_support.h"
#include "orient_settings.h"
#include "packed_bitmap.h"
#include "vote_recorder.h"

namespace pgorient_host {
namespace {

// Two of every seven pixels in a row are black, and the pattern moves with both x and y. A crop
// taken one pixel off in either direction therefore differs from the right one.
PixPtr PatternPage(int width, int height) {
  PixPtr page(pixCreate(width, height, 1));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x * 5 + y * 3) % 7 < 2) pixSetPixel(page.get(), x, y, 1);
  return page;
}

class SyntheticLayoutTest : public ::testing::Test {
 protected:
  // The order of these members matters: bitmap_ is built from page_, and layout_ from both. The
  // layout publishes the row table of bitmap_ itself, so the bitmap must outlive it.
  PixPtr page_ = PatternPage(200, 100);
  PackedBitmap bitmap_ = PackedBitmap::FromPix(page_.get());
  // Boxes are left, top, width, height. The first block holds two horizontal lines of 50 x 20, the
  // second a single vertical line of 20 x 90.
  PageLayout layout_{
      page_.get(), bitmap_, {{{10, 10, 50, 20}, {10, 40, 50, 20}}, {{150, 5, 20, 90}}}};
};

TEST_F(SyntheticLayoutTest, PublishesBlocksAsZonesOfKindTwoWithTheirLineCounts) {
  const HostLayout* host = layout_.host();
  EXPECT_EQ(host->width, 200);
  EXPECT_EQ(host->height, 100);
  EXPECT_EQ(host->pageRows, bitmap_.rows());
  // The count is asserted, not just expected, because zones[1] is read below through an untyped
  // pointer.
  ASSERT_EQ(host->zoneList.count, 2);
  const auto* zones = static_cast<const HostZone*>(host->zoneList.data);
  EXPECT_EQ(zones[0].kind, 2);
  EXPECT_EQ(zones[1].kind, 2);
  EXPECT_EQ(zones[0].lineSet->numLines, 2);
  EXPECT_EQ(zones[1].lineSet->numLines, 1);
}

TEST_F(SyntheticLayoutTest, TextZonesAreInclusiveBlockBoundsWithTheLinesRun) {
  // Right and bottom are the last pixels inside the block. The first block spans both its lines:
  // 10 + 50 - 1 = 59 across and 40 + 20 - 1 = 59 down. The kind here tells the run of the lines, 0
  // for horizontal and 1 for vertical, unlike the fixed 2 of the host zones.
  const std::vector<OrtZone> zones = layout_.TextZones();
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].rect.left, 10);
  EXPECT_EQ(zones[0].rect.top, 10);
  EXPECT_EQ(zones[0].rect.right, 59);
  EXPECT_EQ(zones[0].rect.bottom, 59);
  EXPECT_EQ(zones[0].kind, 0);
  EXPECT_EQ(zones[1].rect.right, 169);
  EXPECT_EQ(zones[1].rect.bottom, 94);
  EXPECT_EQ(zones[1].kind, 1);
}

TEST_F(SyntheticLayoutTest, DrawsTheLineFromThePageInTwoPhases) {
  const struct {
    int zone, line, left, top, width, height, direction;
  } cases[] = {{0, 1, 10, 40, 50, 20, 0}, {1, 0, 150, 5, 20, 90, 1}};
  for (const auto& c : cases) {
    RecogRequest lineDesc{};
    // Phase 0 only reports the size, so that the caller can provide rows large enough before phase
    // 1 draws into them.
    EXPECT_EQ(layout_.DrawLine(c.zone, c.line, lineDesc, 0), 1);
    ASSERT_EQ(lineDesc.width, c.width);
    ASSERT_EQ(lineDesc.height, c.height);
    PackedBitmap rows(c.width, c.height);
    // Rows start as alternating black and white pixels, so a drawing that only adds black, or
    // leaves some pixels alone, fails the comparison below.
    for (int y = 0; y < c.height; ++y)
      std::fill_n(rows.rows()[y], rows.bytesPerRow(), uint8_t{0xAA});
    lineDesc.rows = rows.rows();
    // 9 is no valid run, so a direction of 0 or 1 afterwards must have been written by phase 1.
    lineDesc.direction = 9;
    EXPECT_EQ(layout_.DrawLine(c.zone, c.line, lineDesc, 1), 1);
    EXPECT_EQ(lineDesc.direction, c.direction);
    PixPtr drawn = PixFromRows(rows.rows(), c.width, c.height);
    BoxPtr box(boxCreate(c.left, c.top, c.width, c.height));
    PixPtr expected(pixClipRectangle(page_.get(), box.get(), nullptr));
    // Starting from 0 makes a comparison that fails to run count as a difference.
    l_int32 same = 0;
    pixEqual(drawn.get(), expected.get(), &same);
    EXPECT_TRUE(same) << c.zone << "/" << c.line;
  }
}

TEST_F(SyntheticLayoutTest, UnknownLinesGetNoSizeAndShortRowsNoDrawing) {
  // One zone past the end, one line past the end of the first zone, and a negative index for each.
  for (auto [zone, line] : {std::pair{2, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    RecogRequest lineDesc{};
    // The size starts at 7 so that the zeros checked below can only come from the call.
    lineDesc.width = lineDesc.height = 7;
    layout_.DrawLine(zone, line, lineDesc, 0);
    EXPECT_EQ(lineDesc.width, 0);
    EXPECT_EQ(lineDesc.height, 0);
  }
  // Rows narrower than the line: the host must not write past them.
  PackedBitmap small(8, 20);
  RecogRequest lineDesc{};
  lineDesc.width = 8;
  lineDesc.height = 20;
  lineDesc.rows = small.rows();
  EXPECT_EQ(layout_.DrawLine(0, 0, lineDesc, 1), 0);
  EXPECT_EQ(lineDesc.width, 8);
}

// The line callback answers only for the layout bound to the call.
TEST_F(SyntheticLayoutTest, CallbackAnswersOnlyForTheBoundLayout) {
  RecogRequest lineDesc{};
  EXPECT_EQ(DrawLineForLibrary(layout_.host(), nullptr, 0, 0, &lineDesc, 0), 0);  // nothing bound
  EXPECT_EQ(lineDesc.width, 0);
  // The check above needs no models, so it comes before this requirement; the recognizer below
  // does need them.
  PGORIENT_REQUIRE_TEST_DATA();
  PageRecognizer recognizer(pgorient_test_host::SharedModels(), 300);
  VoteRecorder recorder;
  // The layout stays bound while this object lives, so the calls below must be made within its
  // scope.
  HostCallbackScope scope(recognizer, &layout_, recorder);
  HostLayout other{};
  // A stale width must be reset to 0 for a foreign layout, not merely left alone.
  lineDesc.width = 5;
  DrawLineForLibrary(&other, nullptr, 0, 0, &lineDesc, 0);
  EXPECT_EQ(lineDesc.width, 0);
  DrawLineForLibrary(layout_.host(), nullptr, 0, 0, &lineDesc, 0);
  EXPECT_EQ(lineDesc.width, 50);
}

// Tesseract finds the text lines of a sample page and how they run.
TEST(TesseractLayoutTest, FindsTheLinesOfSamplePagesAndTheirRun) {
  PGORIENT_REQUIRE_TEST_DATA();
  const struct {
    const char* file;
    bool vertical;  // how the lines run on the page as stored
  } cases[] = {{"zh-horizontal-code1.png", true},
               {"ja-horizontal-code2.tif", false},
               {"ja-vertical-code1.png", false}};
  for (const auto& c : cases) {
    PixPtr page(pixRead((pgorient_test_host::SamplesDir() + "/" + c.file).c_str()));
    ASSERT_TRUE(page) << c.file;
    PackedBitmap bitmap = PackedBitmap::FromPix(page.get());
    PageLayout layout(pgorient_test_host::SharedModels().Get(0, false), page.get(), bitmap,
                      kMostLayoutDpi);
    EXPECT_GE(layout.lineCount(), 8) << c.file;
    // The offer is bounded, holds long lines only, runs as the page's lines
    // run, and is what HostLayout lists.
    int offered = 0, vertical = 0;
    const auto* zones = static_cast<const HostZone*>(layout.host()->zoneList.data);
    ASSERT_EQ(layout.host()->zoneList.count, static_cast<int32_t>(layout.offered().size()));
    for (size_t z = 0; z < layout.offered().size(); ++z) {
      EXPECT_EQ(zones[z].lineSet->numLines, static_cast<int32_t>(layout.offered()[z].size()));
      for (const LayoutLine& line : layout.offered()[z]) {
        EXPECT_GE(std::max(line.width, line.height), 3 * std::min(line.width, line.height));
        ++offered;
        vertical += line.vertical() ? 1 : 0;
      }
    }
    EXPECT_GE(offered, 8) << c.file;
    EXPECT_EQ(2 * vertical > offered, c.vertical) << c.file;
    EXPECT_LE(offered, PageLayout::kMaxOfferedLines) << c.file;
    for (const OrtZone& zone : layout.TextZones()) {
      EXPECT_LE(zone.rect.left, zone.rect.right);
      EXPECT_LT(zone.rect.right, static_cast<int>(pixGetWidth(page.get())));
      EXPECT_LT(zone.rect.bottom, static_cast<int>(pixGetHeight(page.get())));
    }
  }
}

// A page finer than 300 dpi is analysed halved, and its lines come back in
// its own pixels: the sample page drawn at twice its size and resolution
// (each pixel four, which halves back to the sample exactly) has the
// sample's lines at twice their size.
TEST(TesseractLayoutTest, AFinePageHasItsLinesInItsOwnPixels) {
  PGORIENT_REQUIRE_TEST_DATA();
  PixPtr page(pixRead((pgorient_test_host::SamplesDir() + "/ja-vertical-code1.png").c_str()));
  ASSERT_TRUE(page);
  ASSERT_EQ(pixGetXRes(page.get()), 300);
  PixPtr doubled(pixExpandBinaryReplicate(page.get(), 2, 2));
  ASSERT_TRUE(doubled);
  pixSetResolution(doubled.get(), 600, 600);
  TesseractModel& analyser = pgorient_test_host::SharedModels().Get(0, false);
  const std::vector<LayoutBlock> own = analyser.AnalyseLayout(page.get(), kMostLayoutDpi);
  const std::vector<LayoutBlock> fine = analyser.AnalyseLayout(doubled.get(), kMostLayoutDpi);
  ASSERT_FALSE(own.empty());
  ASSERT_EQ(fine.size(), own.size());
  for (size_t b = 0; b < own.size(); ++b) {
    ASSERT_EQ(fine[b].size(), own[b].size()) << b;
    for (size_t i = 0; i < own[b].size(); ++i) {
      EXPECT_EQ(fine[b][i].left, 2 * own[b][i].left) << b << " " << i;
      EXPECT_EQ(fine[b][i].top, 2 * own[b][i].top) << b << " " << i;
      EXPECT_EQ(fine[b][i].width, 2 * own[b][i].width) << b << " " << i;
      EXPECT_EQ(fine[b][i].height, 2 * own[b][i].height) << b << " " << i;
    }
  }
}

}  // namespace
}  // namespace pgorient_host
