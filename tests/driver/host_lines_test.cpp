// The fallback pass over the host's lines, through AutoOrient with no
// sampling attempt (no zones, zoneCount -5).
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "failing_allocator.h"
#include "pgorient/pgorient.h"
#include "reading_scene.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

using HostLines = DriverTest;

constexpr int32_t kNoAttempts = -5;

int32_t RunFallback(TestLayout& layout, int32_t orientation, int32_t* status) {
  Host().layout = &layout;
  OrientParam param =
      MakeParam(StandardPage().page, nullptr, kNoAttempts, layout.Layout(), orientation);
  *status = CallAutoOrient(&param, 1);
  return param.orientation;
}

struct LineKey {
  int32_t zone, line, phase;
  bool operator==(const LineKey& o) const {
    return zone == o.zone && line == o.line && phase == o.phase;
  }
};

std::vector<LineKey> LinesAsked() {
  std::vector<LineKey> keys;
  for (const LineCall& c : Host().lineCalls) keys.push_back({c.zone, c.line, c.phase});
  return keys;
}

std::vector<LineKey> BothPhases(int32_t zone, int32_t first, int32_t last) {
  std::vector<LineKey> keys;
  for (int32_t i = first; i <= last; ++i) {
    keys.push_back({zone, i, 0});
    keys.push_back({zone, i, 1});
  }
  return keys;
}

std::vector<LineKey> Joined(std::vector<LineKey> a, const std::vector<LineKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Only kind-2 zones are walked, two requests per line, and the line image
// goes back to the allocator before the next line's size request.
TEST_F(HostLines, WalksTheLinesOfKind2Zones) {
  TestLayout layout;
  layout.AddZone(0, {HostLine{}});
  layout.AddZone(2, {HostLine{}, HostLine{}, HostLine{}});
  layout.AddZone(1, {HostLine{}});
  layout.AddZone(3, {HostLine{}});
  layout.AddZone(2, {});
  layout.AddZone(2, {HostLine{}, HostLine{}});
  int32_t status = -1;
  EXPECT_EQ(RunFallback(layout, 3, &status), 3);
  EXPECT_EQ(status, PGORIENT_STATUS_OK);
  EXPECT_EQ(LinesAsked(), Joined(BothPhases(1, 0, 2), BothPhases(5, 0, 1)));
  EXPECT_EQ(Host().recogCalls.size(), 20u);
  const int64_t idle = Host().lineCalls.front().liveBlocks;
  for (const LineCall& c : Host().lineCalls) {
    if (c.phase == 0) {
      EXPECT_EQ(c.liveBlocks, idle) << "zone " << c.zone << " line " << c.line;
    } else {
      EXPECT_TRUE(c.rowsGiven);
    }
  }
}

TEST_F(HostLines, ZonesOfOtherKindsAskForNothing) {
  TestLayout layout;
  layout.AddZone(0, {HostLine{}});
  layout.AddZone(1, {HostLine{}});
  layout.AddZone(3, {HostLine{}});
  int32_t status = -1;
  EXPECT_EQ(RunFallback(layout, 2, &status), 2);
  EXPECT_EQ(status, PGORIENT_STATUS_OK);
  EXPECT_TRUE(Host().lineCalls.empty());
}

// The line's direction chooses the rectangle, and so the run of the text in
// each showing; the whole line image is the sample.
TEST_F(HostLines, DirectionChoosesTheRectangle) {
  const struct {
    uint8_t direction;
    uint8_t shown[4];
  } cases[] = {{0, {0, 1, 0, 1}}, {1, {1, 0, 1, 0}}, {7, {1, 0, 1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    ResetHost();
    HostLine line;
    line.width = 300;
    line.height = 40;
    line.direction = c.direction;
    TestLayout layout;
    layout.AddZone(2, {line});
    int32_t status = -1;
    RunFallback(layout, 0, &status);
    ASSERT_EQ(Host().recogCalls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      const RecogCall& call = Host().recogCalls[i];
      EXPECT_EQ(call.direction, c.shown[i]);
      EXPECT_EQ(call.width, i % 2 == 0 ? 300 : 40);
      EXPECT_EQ(call.height, i % 2 == 0 ? 40 : 300);
    }
  }
}

// A size the host lowers after drawing is the one scored; one it raises is
// cut back to the image it was given.
TEST_F(HostLines, DrawnSizeIsScoredButNeverBeyondTheImage) {
  const struct {
    int32_t drawnWidth, drawnHeight, scoredWidth, scoredHeight;
  } cases[] = {{200, 30, 200, 30}, {600, 80, 300, 40}, {250, 90, 250, 40}};
  for (const auto& c : cases) {
    ResetHost();
    HostLine line;
    line.width = 300;
    line.height = 40;
    line.drawnWidth = c.drawnWidth;
    line.drawnHeight = c.drawnHeight;
    TestLayout layout;
    layout.AddZone(2, {line});
    int32_t status = -1;
    RunFallback(layout, 0, &status);
    ASSERT_EQ(Host().recogCalls.size(), 4u);
    EXPECT_EQ(Host().recogCalls[0].width, c.scoredWidth);
    EXPECT_EQ(Host().recogCalls[0].height, c.scoredHeight);
  }
}

// A line without a usable size is skipped: no drawing request, no image, no
// score; the next line is still handled.
TEST_F(HostLines, LinesWithoutUsableSizeAreSkipped) {
  const struct {
    const char* what;
    int32_t width, height;
    bool reportSize;
  } cases[] = {
      {"no size reported", 120, 40, false},
      {"zero width", 0, 40, true},
      {"zero height", 120, 0, true},
      {"negative width", -40, 40, true},
      {"huge width", INT32_MAX, 40, true},
      {"huge height", 120, INT32_MAX, true},
      {"image of 2^31 bytes", 1 << 20, 1 << 14, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHost();
    TestLayout layout;
    HostLine bad;
    bad.width = c.width;
    bad.height = c.height;
    bad.reportSize = c.reportSize;
    // The good line first, so that a skipped line cannot reuse its size.
    layout.AddZone(2, {HostLine{}, bad, HostLine{}});
    int32_t status = -1;
    RunFallback(layout, 0, &status);
    EXPECT_EQ(LinesAsked(),
              (std::vector<LineKey>{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2, 0}, {0, 2, 1}}));
    EXPECT_EQ(Host().recogCalls.size(), 8u);
  }
}

// The layout's page size bounds nothing: a host that reports a page of
// 0 x 0, or one smaller than its lines, still has every line drawn, scored
// and counted.
TEST_F(HostLines, LinesLargerThanTheLayoutPageAreDrawn) {
  const struct {
    const char* what;
    int32_t pageWidth, pageHeight, lineWidth, lineHeight;
  } cases[] = {
      {"page of 0 x 0", 0, 0, 120, 40},
      {"page of -1 x -1", -1, -1, 120, 40},
      {"page smaller than the line", 100, 30, 120, 40},
      {"as long as the page", 2480, 3508, 3508, 40},
      {"longer than the page", 2480, 3508, 3509, 40},
      {"higher than the page", 2480, 3508, 40, 3509},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHost();
    HostLine line;
    line.width = c.lineWidth;
    line.height = c.lineHeight;
    TestLayout layout;
    layout.SetPageSize(c.pageWidth, c.pageHeight);
    layout.AddZone(2, {line, line, line});
    Host().script = {{200, 10, 200, 200}, {200, 20, 200, 200}, {200, 30, 200, 200}};
    int32_t status = -1;
    EXPECT_EQ(RunFallback(layout, 3, &status), 1);
    EXPECT_EQ(status, PGORIENT_STATUS_OK);
    EXPECT_EQ(LinesAsked(), BothPhases(0, 0, 2));
    ASSERT_EQ(Host().recogCalls.size(), 12u);
    EXPECT_EQ(Host().recogCalls[0].width, c.lineWidth);
    EXPECT_EQ(Host().recogCalls[0].height, c.lineHeight);
  }
}

// The line image comes white: a host that draws only the ink of its glyphs
// gets the same answer whatever the fresh memory held.
TEST_F(HostLines, LineImageIsHandedOverWhite) {
  for (const int32_t junk : {0x00, 0xFF, 0xAA}) {
    SCOPED_TRACE(junk);
    ResetHost();
    ReadingScene scene(false, 1, OrientPath::kHostLines, 3);
    Host().drawInkOnly = true;
    FillFreshBlocks(junk);
    EXPECT_EQ(CallAutoOrient(&scene.param, 1), PGORIENT_STATUS_OK);
    EXPECT_EQ(scene.param.orientation, 1);
    ASSERT_FALSE(Host().lineCalls.empty());
    for (const LineCall& c : Host().lineCalls) {
      EXPECT_TRUE(c.phase == 0 || c.rowsWhite) << "line " << c.line;
    }
  }
}

// Lines that come out of drawing without a usable image are not judged: the
// scores the earlier line left behind must not make a second vote.
TEST_F(HostLines, LinesWithoutPixelsAreNotJudged) {
  const struct {
    const char* what;
    int32_t width, height, drawnWidth, drawnHeight;
  } cases[] = {
      {"one pixel wide", 1, 40, kAsGiven, kAsGiven},
      {"one row high", 120, 1, kAsGiven, kAsGiven},
      {"lowered to nothing", 120, 40, 0, 40},
      {"lowered below zero", 120, 40, 120, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHost();
    Host().script = {{200, 10, 200, 200}};
    HostLine empty;
    empty.width = c.width;
    empty.height = c.height;
    empty.drawnWidth = c.drawnWidth;
    empty.drawnHeight = c.drawnHeight;
    TestLayout layout;
    layout.AddZone(2, {HostLine{}, empty});
    int32_t status = -1;
    // One vote without zones decides nothing: the caller's value comes
    // back. Two equal votes would have decided 1.
    EXPECT_EQ(RunFallback(layout, 3, &status), 3);
    EXPECT_EQ(status, PGORIENT_STATUS_OK);
    EXPECT_EQ(Host().recogCalls.size(), 4u);
  }
}

// Agreement at line 5 of the first zone ends that zone's lines, not the walk.
TEST_F(HostLines, AgreementEndsOnlyTheCurrentZone) {
  TestLayout layout;
  layout.AddZone(2, std::vector<HostLine>(10));
  layout.AddZone(2, std::vector<HostLine>(2));
  // Lines 3 and 5 agree on position 1 (best scores 20 and 30); in the next
  // zone, line 1's vote is stored and the agreement is found again.
  Host().script = {kNoAnswer,           kNoAnswer,           kNoAnswer, {200, 20, 200, 200},
                   {200, 200, 20, 200}, {200, 30, 200, 200}, kNoAnswer, {200, 200, 200, 40}};
  int32_t status = -1;
  EXPECT_EQ(RunFallback(layout, 3, &status), 1);
  EXPECT_EQ(status, PGORIENT_STATUS_OK);
  EXPECT_EQ(LinesAsked(), Joined(BothPhases(0, 0, 5), BothPhases(1, 0, 1)));
}

// Storing a line's vote fails: that zone's remaining lines are skipped, the
// next zone's are asked for, and a vote stored there sets the status back.
TEST_F(HostLines, ExhaustedMemoryEndsOnlyTheCurrentZone) {
  const struct {
    const char* what;
    std::vector<ScriptedScores> nextZone;
    int32_t status;
    int32_t orientation;
  } cases[] = {
      {"next zone votes", {{200, 200, 10, 200}, {200, 200, 20, 200}}, PGORIENT_STATUS_OK, 2},
      {"next zone silent", {kNoAnswer, kNoAnswer}, PGORIENT_STATUS_NO_MEMORY, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHost();
    TestLayout layout;
    layout.AddZone(2, std::vector<HostLine>(4));
    layout.AddZone(2, std::vector<HostLine>(2));
    std::vector<ScriptedScores> script = {{10, 200, 200, 200}, kNoAnswer, kNoAnswer, kNoAnswer};
    Host().script = script;
    int32_t status = -1;
    RunFallback(layout, 3, &status);
    ASSERT_GE(Host().lineCalls.size(), 3u);
    // The vote of line 0 is the last allocation before line 1's size request.
    const int64_t voteAllocation = Host().lineCalls[2].allocations;

    ResetHost();
    script.resize(1);
    script.insert(script.end(), c.nextZone.begin(), c.nextZone.end());
    Host().script = script;
    {
      ScopedAllocationFailure fail(voteAllocation);
      EXPECT_EQ(RunFallback(layout, 3, &status), c.orientation);
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(LinesAsked(), Joined(BothPhases(0, 0, 0), BothPhases(1, 0, 1)));
  }
}

TEST_F(HostLines, MissingCallbackOrLayoutSkipsThePass) {
  TestLayout layout;
  layout.AddZone(2, {HostLine{}});
  Host().layout = &layout;
  Host().script = {{10, 200, 200, 200}};
  OrientParam param = MakeParam(StandardPage().page, nullptr, kNoAttempts, layout.Layout(), 3);
  param.lineImage = nullptr;
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 3);
  EXPECT_TRUE(Host().recogCalls.empty());

  param = MakeParam(StandardPage().page, nullptr, kNoAttempts, nullptr, 3);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 3);
  EXPECT_TRUE(Host().lineCalls.empty());
}

}  // namespace
}  // namespace pgorient_test
