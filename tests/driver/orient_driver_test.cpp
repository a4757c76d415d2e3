// The sampling loop through AutoOrient: attempt bounds, threshold sets, the
// early stop, the zone order and the statuses of its ends.
#include <gtest/gtest.h>

#include <vector>

#include "failing_allocator.h"
#include "pgorient/pgorient.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

using OrientDriver = DriverTest;

// Zones down the standard page: the first, the largest, of seven lines, so
// that it gives a sample for every line number up to 7; the others of one.
std::vector<OrtZone> LineZones(int32_t count) {
  std::vector<OrtZone> zones;
  for (int32_t i = 0; i < count; ++i) {
    const size_t first = i == 0 ? 0 : static_cast<size_t>(6 + i);
    zones.push_back(ZoneAroundLines(StandardPage(), first, i == 0 ? 6 : first));
  }
  return zones;
}

// Every sample is rejected, so every attempt that draws a sample costs four
// recognizer calls and the caller's orientation comes back.
TEST_F(OrientDriver, AttemptBounds) {
  const struct {
    bool zones;
    int32_t zoneCount;
    size_t attempts;
  } cases[] = {
      {false, 0, 5}, {false, -4, 1}, {false, 10, 15}, {false, 1000, 15},
      {true, 3, 8},  {true, 10, 15}, {true, 11, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zones " << c.zones << ", zoneCount " << c.zoneCount);
    ResetHost();
    const std::vector<OrtZone> zones = LineZones(c.zones ? c.zoneCount : 0);
    OrientParam param =
        MakeParam(StandardPage().page, c.zones ? zones.data() : nullptr, c.zoneCount, nullptr, 3);
    EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
    EXPECT_EQ(Host().recogCalls.size(), 4 * c.attempts);
    EXPECT_EQ(param.orientation, 3);
  }
}

// No attempt at all: the fallback pass runs at once and its lines decide.
TEST_F(OrientDriver, NoAttemptGoesStraightToTheHostLines) {
  TestLayout layout;
  layout.AddZone(2, {HostLine{}, HostLine{}});
  Host().layout = &layout;
  Host().script = {{200, 200, 200, 10}, {200, 200, 200, 20}};
  OrientParam param = MakeParam(StandardPage().page, nullptr, -5, layout.Layout(), 1);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 3);
  EXPECT_EQ(Host().lineCalls.size(), 4u);
  EXPECT_EQ(Host().recogCalls.size(), 8u);
}

// One zone: the first sample alone decides when it is accepted; otherwise
// nothing is decided and the caller's 3 comes back.
TEST_F(OrientDriver, ThresholdSets) {
  const ScriptedScores secondOnly = {41, 20, 90, 100};   // margin 21: > 20, not > 50
  const ScriptedScores firstOnly = {140, 80, 150, 255};  // gap rule: 50 >= 50, 80 <= 130
  const struct {
    int32_t mode;
    ScriptedScores scores;
    int32_t orientation;
  } cases[] = {
      {0, secondOnly, 1},       {1, secondOnly, 3},      {0x10000, secondOnly, 1},
      {0x10001, secondOnly, 3}, {-1, secondOnly, 3},     {1, firstOnly, 1},
      {0, firstOnly, 3},        {0x10000, firstOnly, 3}, {0x7FFF0000, firstOnly, 3},
  };
  const OrtZone zone = ZoneAroundLines(StandardPage(), 0, 7);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    ResetHost();
    Host().script = {c.scores};
    OrientParam param = MakeParam(StandardPage().page, &zone, 1, nullptr, 3);
    EXPECT_EQ(CallAutoOrient(&param, c.mode), PGORIENT_STATUS_OK);
    EXPECT_EQ(param.orientation, c.orientation);
  }
}

// The third vote agrees with the first (best scores 10 and 20 on position 2):
// sampling stops, and the recognizer is not called again.
TEST_F(OrientDriver, StopsAtTheThirdAgreeingVote) {
  const std::vector<ScriptedScores> script = {
      {200, 200, 10, 200}, {200, 10, 200, 200}, {200, 200, 20, 200}, {200, 200, 30, 200}};
  const OrtZone zone = ZoneAroundLines(StandardPage(), 0, 7);
  for (const bool zones : {true, false}) {
    SCOPED_TRACE(zones ? "zones" : "random");
    ResetHost();
    Host().script = script;
    OrientParam param =
        MakeParam(StandardPage().page, zones ? &zone : nullptr, zones ? 1 : 10, nullptr, 0);
    EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
    EXPECT_EQ(param.orientation, 2);
    EXPECT_EQ(Host().recogCalls.size(), 12u);
  }
}

// Zones of kind 0 are taken largest first, then the largest one's further
// lines; the zone of kind 2 is never sampled. The cut width tells the zones
// apart.
TEST_F(OrientDriver, ZonesAreSampledByAreaThenByLine) {
  const GlyphPage& page = StandardPage();
  std::vector<OrtZone> zones;
  const int32_t rights[] = {263, 463, 367};  // samples 200, 400 and 304 pixels wide
  for (size_t i = 0; i < 3; ++i) {
    OrtZone z = ZoneAroundLines(page, 6 * i, 6 * i + 5);
    z.rect.left = 64;
    z.rect.right = rights[i];
    zones.push_back(z);
  }
  OrtZone ignored = ZoneAroundLines(page, 18, 21);
  ignored.kind = 2;
  zones.insert(zones.begin() + 1, ignored);
  OrientParam param =
      MakeParam(page.page, zones.data(), static_cast<int32_t>(zones.size()), nullptr, 0);
  // The last attempt asks for line 7 of a zone of six: only the blank rows
  // below its last line remain, too thin for a sample.
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_NO_SAMPLE);
  std::vector<int32_t> widths;
  for (size_t i = 0; i < Host().recogCalls.size(); i += 4) {
    EXPECT_EQ(Host().recogCalls[i].direction, 0);
    widths.push_back(Host().recogCalls[i].width);
  }
  EXPECT_EQ(widths, (std::vector<int32_t>{400, 304, 200, 400, 400, 400, 400, 400}));
}

TEST_F(OrientDriver, ZonesWithNothingToSampleEndAtOnce) {
  TestLayout layout;
  layout.AddZone(2, {HostLine{}});
  Host().layout = &layout;
  std::vector<OrtZone> zones = LineZones(3);
  for (OrtZone& z : zones) z.kind = 2;
  OrientParam param = MakeParam(StandardPage().page, zones.data(), 3, layout.Layout(), 3);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 0);
  EXPECT_TRUE(Host().recogCalls.empty());
  EXPECT_TRUE(Host().lineCalls.empty());
}

// Blank zones give no sample after their first line: status 1. A negative zone count
// makes the zone sampler fail: status 29. Either way orientation 0.
TEST_F(OrientDriver, StatusesWithoutDecision) {
  OrtZone blank[2] = {};
  blank[0].rect = OrtRect{100, 100, 700, 400};
  blank[1].rect = OrtRect{100, 500, 600, 800};
  blank[1].kind = 1;
  TestPage white(1000, 1000);
  OrientParam param = MakeParam(white, blank, 2, nullptr, 3);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_NO_SAMPLE);
  EXPECT_EQ(param.orientation, 0);
  // Only the first line of a blank zone is a sample: the whole zone.
  EXPECT_EQ(Host().recogCalls.size(), 8u);

  ResetHost();
  const OrtZone zone = ZoneAroundLines(StandardPage(), 0, 7);
  param = MakeParam(StandardPage().page, &zone, -3, nullptr, 3);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_ZONE_SAMPLER_FAILED);
  EXPECT_EQ(param.orientation, 0);
  EXPECT_TRUE(Host().recogCalls.empty());
}

// The allocation count when the recognizer has answered for the last
// position of the first sample, its answer kept.
int64_t CountAtEndOfFirstSample(OrientParam* param) {
  int64_t count = -1;
  Host().onRecognize = [&](RecogRequest*) {
    if (Host().recogCalls.size() == 4) count = AllocationCount();
  };
  EXPECT_EQ(CallAutoOrient(param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param->orientation, 1);
  Host().onRecognize = nullptr;
  Host().recogCalls.clear();
  return count;
}

// After the first sample's answers come the vote (+1) and, at the next
// attempt, the zone sampler's candidate list (+2).
TEST_F(OrientDriver, AllocationFailuresAfterTheFirstVote) {
  const OrtZone zone = ZoneAroundLines(StandardPage(), 0, 7);
  const struct {
    const char* what;
    int64_t offset;
    int32_t status;
    int32_t orientation;
  } cases[] = {
      // The call ends at once, the votes dropped.
      {"storing the vote", 1, PGORIENT_STATUS_NO_MEMORY, 0},
      // Sampling ends with 29, and the one vote from a zone still decides.
      {"the zone sampler", 2, PGORIENT_STATUS_OK, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHost();
    Host().script = {{200, 10, 200, 200}};
    OrientParam param = MakeParam(StandardPage().page, &zone, 1, nullptr, 3);
    const int64_t count = CountAtEndOfFirstSample(&param);
    ASSERT_GT(count, 0);
    param.orientation = 3;
    {
      ScopedAllocationFailure fail(count + c.offset);
      EXPECT_EQ(CallAutoOrient(&param, 1), c.status);
    }
    EXPECT_EQ(param.orientation, c.orientation);
    EXPECT_EQ(Host().recogCalls.size(), 4u);
  }
}

}  // namespace
}  // namespace pgorient_test
