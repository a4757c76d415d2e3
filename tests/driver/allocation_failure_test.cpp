// Every allocation of a whole AutoOrient call failing in turn, on the random,
// zone and host-line paths: a documented status, nothing left behind, and
// nothing of the caller's record changed but orientation.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "failing_allocator.h"
#include "pgorient/pgorient.h"
#include "reading_scene.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

struct FailureCase {
  const char* name;
  OrientPath path;
  std::set<int32_t> statuses;  // every status a failing run may return
  std::set<int32_t> mustSee;   // statuses some failing run must return
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AllocationFailure : public DriverTest, public ::testing::WithParamInterface<FailureCase> {};

constexpr int32_t kTurns = 1;
constexpr int32_t kCallerValue = 3;

TEST_P(AllocationFailure, EveryFailureIsAnsweredCleanly) {
  const FailureCase& c = GetParam();
  ReadingScene scene(false, kTurns, c.path, kCallerValue);
  OrientParam& param = scene.param;

  ResetAllocator();
  const int64_t live = LiveBlocks();
  ASSERT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  ASSERT_EQ(param.orientation, kTurns);
  const int64_t allocations = AllocationCount();
  RecordProperty("allocations", static_cast<int>(allocations));
  ASSERT_GT(allocations, 0);

  std::set<int32_t> seen;
  for (int64_t n = 1; n <= allocations; ++n) {
    SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << allocations);
    param.orientation = kCallerValue;
    int32_t status = -1;
    {
      ScopedAllocationFailure fail(n);
      status = CallAutoOrient(&param, 1);
    }
    seen.insert(status);
    EXPECT_EQ(c.statuses.count(status), 1u) << "status " << status;
    EXPECT_EQ(LiveBlocks(), live);
    if (status == PGORIENT_STATUS_OK) {
      // A lost answer or sample may leave nothing decided, never a wrong turn.
      EXPECT_TRUE(param.orientation == kTurns || param.orientation == 0 ||
                  param.orientation == kCallerValue)
          << param.orientation;
    } else {
      EXPECT_EQ(param.orientation, 0);
    }
  }
  for (const int32_t s : c.mustSee) EXPECT_EQ(seen.count(s), 1u) << "never saw status " << s;
}

std::string PathName(const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Paths, AllocationFailure,
    ::testing::Values(FailureCase{"Random", OrientPath::kRandom, {0, 1, 4}, {0, 4}},
                      FailureCase{"Zones", OrientPath::kZones, {0, 1, 4, 29}, {0, 4, 29}},
                      FailureCase{"HostLines", OrientPath::kHostLines, {0, 4}, {0, 4}}),
    PathName);

}  // namespace
}  // namespace pgorient_test
