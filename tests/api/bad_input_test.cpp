// AutoOrient on bad input, row by row of its contract: a documented status,
// orientation as documented, nothing of the caller's record changed but
// orientation, no block left behind (DriverTest), and no host call or
// allocation where the call is answered at the entry.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "failing_allocator.h"
#include "pgorient/pgorient.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

using BadInput = DriverTest;

constexpr int32_t kCallerValue = 3;

bool IsDocumentedStatus(int32_t status) {
  return status == PGORIENT_STATUS_OK || status == PGORIENT_STATUS_NO_SAMPLE ||
         status == PGORIENT_STATUS_NOTHING_TO_DO || status == PGORIENT_STATUS_NO_MEMORY ||
         status == PGORIENT_STATUS_ZONE_SAMPLER_FAILED;
}

// Status 0 hands back a decision or the caller's value; any other status 0.
::testing::AssertionResult AnsweredAsDocumented(int32_t status, int32_t orientation) {
  if (!IsDocumentedStatus(status)) return ::testing::AssertionFailure() << "status " << status;
  const bool decided = orientation >= 0 && orientation <= 3;
  if (status == PGORIENT_STATUS_OK ? decided || orientation == kCallerValue : orientation == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "status " << status << ", orientation " << orientation;
}

// Every request the recognizer got showed an image of at least one pixel
// and no longer than the page's longer side (rounded up to whole bytes).
void ExpectRequestsWithinPage(int32_t longest) {
  for (const RecogCall& call : Host().recogCalls) {
    EXPECT_GT(call.width, 0);
    EXPECT_GT(call.height, 0);
    EXPECT_LE(call.width, (longest + 7) / 8 * 8);
    EXPECT_LE(call.height, (longest + 7) / 8 * 8);
  }
}

const std::vector<OrtZone>& PageZones() {
  static const std::vector<OrtZone> zones = {ZoneAroundLines(StandardPage(), 0, 3),
                                             ZoneAroundLines(StandardPage(), 4, 7)};
  return zones;
}

TEST_F(BadInput, EntryRowsAreAnsweredBeforeAnyWork) {
  const struct {
    const char* what;
    void (*spoil)(OrientParam&);
    int32_t status;
  } rows[] = {
      {"null pageRows", [](OrientParam& p) { p.pageRows = nullptr; }, 2},
      {"width 0", [](OrientParam& p) { p.width = 0; }, 2},
      {"width -1", [](OrientParam& p) { p.width = -1; }, 2},
      {"width INT32_MIN", [](OrientParam& p) { p.width = INT32_MIN; }, 2},
      {"height 0", [](OrientParam& p) { p.height = 0; }, 2},
      {"height INT32_MIN", [](OrientParam& p) { p.height = INT32_MIN; }, 2},
      {"xRes 0", [](OrientParam& p) { p.xRes = 0; }, 2},
      {"xRes INT32_MIN", [](OrientParam& p) { p.xRes = INT32_MIN; }, 2},
      {"yRes 0", [](OrientParam& p) { p.yRes = 0; }, 2},
      {"yRes -1", [](OrientParam& p) { p.yRes = -1; }, 2},
      // The empty zone list is answered first, whatever else is wrong.
      {"zones with zoneCount 0", [](OrientParam& p) { p.zoneCount = 0; }, 0},
      {"zoneCount 0 and no rows",
       [](OrientParam& p) {
         p.zoneCount = 0;
         p.pageRows = nullptr;
       },
       0},
  };
  TestLayout layout;
  layout.AddZone(2, {HostLine{}});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ResetHost();
    Host().layout = &layout;
    OrientParam param =
        MakeParam(StandardPage().page, PageZones().data(), 2, layout.Layout(), kCallerValue);
    row.spoil(param);
    EXPECT_EQ(CallAutoOrient(&param, 1), row.status);
    EXPECT_EQ(param.orientation, 0);
    EXPECT_TRUE(Host().recogCalls.empty());
    EXPECT_TRUE(Host().lineCalls.empty());
    EXPECT_EQ(AllocationCount(), 0);
  }
  EXPECT_EQ(AutoOrient(nullptr, 1), PGORIENT_STATUS_NOTHING_TO_DO);
  EXPECT_EQ(AllocationCount(), 0);
}

// Lengths that scale with resolution come out 0 at 1 dpi and beyond any page
// at INT32_MAX dpi; on every path the call still ends as documented.
TEST_F(BadInput, ResolutionExtremes) {
  const int32_t resolutions[][2] = {
      {1, 1}, {1, INT32_MAX}, {INT32_MAX, 1}, {INT32_MAX, INT32_MAX}, {2, 1200}, {143165577, 3}};
  TestLayout layout;
  AddPageLines(layout, StandardPage());
  for (const auto& res : resolutions) {
    for (const int32_t zones : {0, 2, -5}) {  // random search, zones, host lines at once
      SCOPED_TRACE(testing::Message() << res[0] << " x " << res[1] << " dpi, zones " << zones);
      ResetHost();
      Host().layout = &layout;
      Host().script = std::vector<ScriptedScores>(40, {200, 10, 200, 200});
      OrientParam param = MakeParam(StandardPage().page, zones > 0 ? PageZones().data() : nullptr,
                                    zones, layout.Layout(), kCallerValue);
      param.xRes = res[0];
      param.yRes = res[1];
      const int32_t status = CallAutoOrient(&param, 1);
      EXPECT_TRUE(AnsweredAsDocumented(status, param.orientation));
      EXPECT_NE(status, PGORIENT_STATUS_NOTHING_TO_DO);
      ExpectRequestsWithinPage(StandardPage().page.height);
    }
  }
}

// A negative zoneCount with zones is a zone list that cannot be sampled: the
// zones are not read, and the call ends like a failed zone sampler, or, when
// the count allows no attempt at all, goes straight to the host's lines.
TEST_F(BadInput, NegativeZoneCount) {
  const struct {
    int32_t zoneCount;
    bool layout;
    int32_t status;
    int32_t orientation;
    size_t lineCalls;
  } rows[] = {
      {-1, false, PGORIENT_STATUS_ZONE_SAMPLER_FAILED, 0, 0},
      {-4, false, PGORIENT_STATUS_ZONE_SAMPLER_FAILED, 0, 0},
      {-5, false, PGORIENT_STATUS_OK, kCallerValue, 0},
      {INT32_MIN, false, PGORIENT_STATUS_OK, kCallerValue, 0},
      // The host's two lines agree on 1: the fallback decides.
      {-1, true, PGORIENT_STATUS_OK, 1, 4},
      {INT32_MIN, true, PGORIENT_STATUS_OK, 1, 4},
  };
  TestLayout layout;
  layout.AddZone(2, {HostLine{}, HostLine{}});
  // One record only: reading a second would be reading past the caller's list.
  const OrtZone zone = PageZones()[0];
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "zoneCount " << row.zoneCount << ", layout " << row.layout);
    ResetHost();
    Host().layout = &layout;
    Host().script = {{200, 10, 200, 200}, {200, 12, 200, 200}};
    OrientParam param = MakeParam(StandardPage().page, &zone, row.zoneCount,
                                  row.layout ? layout.Layout() : nullptr, kCallerValue);
    EXPECT_EQ(CallAutoOrient(&param, 1), row.status);
    EXPECT_EQ(param.orientation, row.orientation);
    EXPECT_EQ(Host().lineCalls.size(), row.lineCalls);
    EXPECT_EQ(Host().recogCalls.size(), 2 * row.lineCalls);
  }
}

// A long list in which one zone lies on the page: only it is sampled.
TEST_F(BadInput, HugeZoneListWithOneUsableZone) {
  std::vector<OrtZone> zones(200000);
  for (size_t i = 0; i < zones.size(); ++i) {
    OrtZone& z = zones[i];
    std::memset(&z, 0, sizeof z);
    const int32_t k = static_cast<int32_t>(i);
    switch (i % 4) {
      case 0:  // beyond the right edge
        z.rect = OrtRect{5000 + k, 0, 6000 + k, 100};
        break;
      case 1:  // inverted
        z.rect = OrtRect{900, 900, 100, 100};
        break;
      case 2:  // above the page
        z.rect = OrtRect{0, INT32_MIN, 500, -1};
        break;
      default:  // on the page, but of a kind that is never sampled
        z.rect = OrtRect{0, 0, 999, 1399};
        z.kind = static_cast<uint8_t>(2 + i % 250);
        break;
    }
  }
  const OrtZone usable = ZoneAroundLines(StandardPage(), 8, 10);
  zones[123457] = usable;
  Host().script = std::vector<ScriptedScores>(15, {200, 200, 10, 200});
  OrientParam param = MakeParam(StandardPage().page, zones.data(),
                                static_cast<int32_t>(zones.size()), nullptr, kCallerValue);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 2);
  ASSERT_FALSE(Host().recogCalls.empty());
  const int32_t zoneWidth = usable.rect.right - usable.rect.left + 1;
  const int32_t zoneHeight = usable.rect.bottom - usable.rect.top + 1;
  for (const RecogCall& call : Host().recogCalls) {
    EXPECT_LE(call.width * call.height, (zoneWidth + 16) * zoneHeight);
  }
}

// Zones with nothing on the page, and zones of kinds that are never sampled,
// leave nothing to sample: the call ends at once with 0 and orientation 0.
TEST_F(BadInput, ZonesWithNothingOnThePage) {
  const struct {
    const char* what;
    OrtRect rect;
    uint8_t kind;
  } rows[] = {
      {"right of the page", {1000, 0, 1500, 500}, 0},
      {"below the page", {0, 1400, 999, INT32_MAX}, 1},
      {"left of and above it", {INT32_MIN, INT32_MIN, -1, -1}, 0},
      {"inverted across", {900, 100, 100, 200}, 0},
      {"inverted down", {100, 900, 200, 100}, 1},
      {"kind 2", {0, 0, 999, 1399}, 2},
      {"kind 255", {0, 0, 999, 1399}, 255},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ResetHost();
    OrtZone zones[2];
    std::memset(zones, 0, sizeof zones);
    for (OrtZone& z : zones) {
      z.rect = row.rect;
      z.kind = row.kind;
    }
    OrientParam param = MakeParam(StandardPage().page, zones, 2, nullptr, kCallerValue);
    EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
    EXPECT_EQ(param.orientation, 0);
    EXPECT_TRUE(Host().recogCalls.empty());
  }
}

// A zone far larger than the page is clamped to it: it is sampled, and no
// sample reaches beyond the page.
TEST_F(BadInput, ZoneAroundEverythingIsClampedToThePage) {
  for (const uint8_t kind : {uint8_t{0}, uint8_t{1}}) {
    ResetHost();
    OrtZone zone;
    std::memset(&zone, 0, sizeof zone);
    zone.rect = OrtRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    zone.kind = kind;
    Host().script = std::vector<ScriptedScores>(15, {200, 10, 200, 200});
    OrientParam param = MakeParam(StandardPage().page, &zone, 1, nullptr, kCallerValue);
    const int32_t status = CallAutoOrient(&param, 1);
    EXPECT_TRUE(AnsweredAsDocumented(status, param.orientation));
    EXPECT_FALSE(Host().recogCalls.empty());
    ExpectRequestsWithinPage(StandardPage().page.height);
  }
}

// A host whose layout lists odd zone records: a negative count, no data, a
// zone without lines, or line counts below 0 or very large with lines that
// report no size. None is a reason to stop or to read what is not there.
TEST_F(BadInput, OddHostLayouts) {
  HostLineSet none = {};
  none.numLines = INT32_MIN;
  HostLineSet many = {};
  many.numLines = 100000;
  HostZone zones[3] = {};
  zones[0].kind = 2;
  zones[0].lineSet = nullptr;
  zones[1].kind = 2;
  zones[1].lineSet = &none;
  zones[2].kind = 2;
  zones[2].lineSet = &many;
  const struct {
    const char* what;
    int32_t count;
    bool data;
    size_t lineCalls;
  } rows[] = {
      {"negative count", -3, true, 0},
      {"count without data", 3, false, 0},
      {"no line set, INT32_MIN lines, 100000 lines", 3, true, 100000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ResetHost();
    TestLayout silent;
    silent.AddZone(2, std::vector<HostLine>(1));
    HostLayout layout = *silent.Layout();
    layout.zoneList.count = row.count;
    layout.zoneList.data = row.data ? zones : nullptr;
    unsigned char before[sizeof layout];
    std::memcpy(before, &layout, sizeof layout);
    // Lines that report no size are neither drawn nor shown.
    OrientParam param = MakeParam(StandardPage().page, nullptr, -5, &layout, kCallerValue);
    param.lineImage = [](HostLayout*, RecogRequest*, int32_t zoneIndex, int32_t lineIndex,
                         RecogRequest*, int32_t phase) -> int32_t {
      Host().lineCalls.push_back(LineCall{zoneIndex, lineIndex, phase, 0, 0, false, false});
      return 0;
    };
    EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
    EXPECT_EQ(param.orientation, kCallerValue);
    EXPECT_EQ(Host().lineCalls.size(), row.lineCalls);
    for (const LineCall& call : Host().lineCalls) EXPECT_EQ(call.phase, 0);
    EXPECT_EQ(std::memcmp(before, &layout, sizeof layout), 0);
  }
}

// A missing recognizer scores nothing: no vote anywhere, the host's lines are
// still asked for, and the call ends without a decision.
TEST_F(BadInput, NoRecognizer) {
  TestLayout layout;
  layout.AddZone(2, {HostLine{}, HostLine{}});
  Host().layout = &layout;
  OrientParam param =
      MakeParam(StandardPage().page, PageZones().data(), 2, layout.Layout(), kCallerValue);
  param.recognizer = nullptr;
  const int32_t status = CallAutoOrient(&param, 1);
  EXPECT_TRUE(status == PGORIENT_STATUS_OK || status == PGORIENT_STATUS_NO_SAMPLE) << status;
  EXPECT_EQ(param.orientation, status == PGORIENT_STATUS_OK ? kCallerValue : 0);
  EXPECT_EQ(Host().lineCalls.size(), 4u);
}

// A recognizer that floods the collector with answers for every showing:
// the one position it reads well still wins, and every answer's memory goes
// back.
TEST_F(BadInput, RecognizerFloodsTheCollector) {
  constexpr int32_t kAnswers = 30000;
  static int32_t calls = 0;
  calls = 0;
  OrientParam param = MakeParam(StandardPage().page, PageZones().data(), 2, nullptr, kCallerValue);
  param.recognizer = [](RecogRequest* request) -> int32_t {
    const int32_t position = calls++ % 4;
    for (int32_t i = 0; i < kAnswers; ++i) ReportCharacter(request, position == 3 ? 12 : 180);
    return INT32_MIN;  // passed up unexamined
  };
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 3);
  EXPECT_GE(calls, 8);
}

}  // namespace
}  // namespace pgorient_test
