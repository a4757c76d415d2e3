// AutoOrient's entry and exit: the empty zone list, bad input, the reserved
// fields, the caller's record and calls nested in a host callback.
#include <gtest/gtest.h>

#include <cstring>

#include "failing_allocator.h"
#include "pgorient/pgorient.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

using AutoOrientEntry = DriverTest;

TEST_F(AutoOrientEntry, EmptyZoneListEndsTheCallAtOnce) {
  OrtZone zone = ZoneAroundLines(StandardPage(), 0, 3);
  TestLayout layout;
  layout.AddZone(2, {HostLine{}});
  Host().layout = &layout;
  OrientParam param = MakeParam(StandardPage().page, &zone, 0, layout.Layout(), 3);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 0);
  EXPECT_TRUE(Host().recogCalls.empty());
  EXPECT_TRUE(Host().lineCalls.empty());
  EXPECT_EQ(AllocationCount(), 0);

  // It is answered before the page is looked at.
  param.pageRows = nullptr;
  param.orientation = 2;
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 0);
}

TEST_F(AutoOrientEntry, BadInputIsAnsweredBeforeAnyWork) {
  TestLayout layout;
  layout.AddZone(2, {HostLine{}});
  Host().layout = &layout;
  const struct {
    const char* what;
    void (*spoil)(OrientParam&);
  } cases[] = {
      {"null pageRows", [](OrientParam& p) { p.pageRows = nullptr; }},
      {"zero width", [](OrientParam& p) { p.width = 0; }},
      {"negative width", [](OrientParam& p) { p.width = -8; }},
      {"zero height", [](OrientParam& p) { p.height = 0; }},
      {"zero xRes", [](OrientParam& p) { p.xRes = 0; }},
      {"negative yRes", [](OrientParam& p) { p.yRes = -300; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool withZones : {false, true}) {
      ResetHost();
      Host().layout = &layout;
      const OrtZone zone = ZoneAroundLines(StandardPage(), 0, 3);
      OrientParam param = MakeParam(StandardPage().page, withZones ? &zone : nullptr,
                                    withZones ? 1 : 0, layout.Layout(), 3);
      c.spoil(param);
      EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_NOTHING_TO_DO);
      EXPECT_EQ(param.orientation, 0);
      EXPECT_TRUE(Host().recogCalls.empty());
      EXPECT_TRUE(Host().lineCalls.empty());
      EXPECT_EQ(AllocationCount(), 0);
    }
  }
  EXPECT_EQ(AutoOrient(nullptr, 1), PGORIENT_STATUS_NOTHING_TO_DO);
}

// The fields the library does not read make no difference, and a null zone
// list with zoneCount 0 samples the page rather than ending the call.
TEST_F(AutoOrientEntry, ReservedFieldsDoNotMatter) {
  const ScriptedScores accepted = {200, 10, 200, 200};
  int32_t outcomes[2][2];
  for (const bool zeroed : {false, true}) {
    ResetHost();
    Host().script = {accepted, accepted};
    OrientParam param = MakeParam(StandardPage().page, nullptr, 0, nullptr, 3);
    if (zeroed) {
      param.reserved0 = 0;
      param.reserved1 = 0;
      param.reserved2 = 0;
    }
    outcomes[zeroed][0] = CallAutoOrient(&param, 1);
    outcomes[zeroed][1] = param.orientation;
    EXPECT_FALSE(Host().recogCalls.empty());
  }
  EXPECT_EQ(outcomes[0][0], PGORIENT_STATUS_OK);
  EXPECT_EQ(outcomes[0][1], 1);  // two votes naming position 1
  EXPECT_EQ(outcomes[1][0], outcomes[0][0]);
  EXPECT_EQ(outcomes[1][1], outcomes[0][1]);
}

// A host that calls AutoOrient from inside its recognizer is refused, and
// the running call goes on undisturbed.
TEST_F(AutoOrientEntry, NestedCallIsRefused) {
  const OrtZone zone = ZoneAroundLines(StandardPage(), 0, 7);
  Host().script = {{200, 200, 10, 200}};
  int32_t nestedStatus = -1;
  OrientParam nested = MakeParam(StandardPage().page, nullptr, 0, nullptr, 3);
  Host().onRecognize = [&](RecogRequest*) {
    if (nestedStatus == -1) nestedStatus = AutoOrient(&nested, 1);
  };
  OrientParam param = MakeParam(StandardPage().page, &zone, 1, nullptr, 3);
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, 2);  // one vote from a zone decides
  EXPECT_EQ(nestedStatus, PGORIENT_STATUS_NOTHING_TO_DO);
  EXPECT_EQ(nested.orientation, 0);
  EXPECT_EQ(Host().recogCalls.size(), 24u);  // six attempts, four showings each
}

}  // namespace
}  // namespace pgorient_test
