// The final decision: the zone rules for one and three votes, the whole-number
// rule for two, and what happens to the result without a decision.
#include "decide/decide_orientation.h"

#include <gtest/gtest.h>

#include "state/ort_state.h"
#include "vote_test_support.h"

namespace pgorient {
namespace {

using pgorient_test::Scores;

// The tests use only its address: a case stores it in ortState.param.zones to stand for a caller
// who gave zones, and no zone count is set beside it.
const OrtZone kZone = {{0, 0, 9, 9}, 0, {0, 0, 0}};
// Lies outside the positions 0 to 3, so it cannot be taken for a decision.
constexpr int32_t kNoDecision = -1;

struct Case {
  const char* name;
  bool zones;
  std::vector<Scores> scores;
  int32_t decision;  // kNoDecision when there is none
};

// Positions 1 and 2 tie exactly at 80.5, so the answer 1 shows that the earlier one wins.
const Scores kA = {120, 80.5, 80.5, 90};
// Positions 0 and 1 share the whole number 100. Full scores name 1, since 100.2 < 100.7, while
// whole numbers tie and name 0, so this vote tells the one-vote rule from the two-vote rule.
const Scores kB = {100.7, 100.2, 150, 200};

const Case kCases[] = {
    {"zones, one vote: earlier of equal lows", true, {kA}, 1},
    {"zones, one vote: full scores compared", true, {kB}, 1},
    {"no zones, one vote", false, {kA}, kNoDecision},
    {"two votes on different whole positions",
     false,
     {{100.7, 100.2, 150, 200}, {100.1, 99.5, 150, 200}},
     kNoDecision},
    {"two votes 1 and 0", true, {{100.7, 99.9, 150, 200}, {99.5, 99.6, 150, 200}}, kNoDecision},
    {"two votes agree", false, {{120, 80, 90, 95}, {130, 70, 85, 99}}, 1},
    {"two votes agree by whole numbers", true, {kB, {100.9, 100.1, 150, 200}}, 0},
    {"zones, three copies", true, {kA, kA, kA}, 1},
    {"zones, three votes, last differs slightly",
     true,
     {kA, kA, {120, 80.5, 80.5, 90.000001}},
     kNoDecision},
    {"zones, three votes, first differs", true, {{121, 80.5, 80.5, 90}, kA, kA}, kNoDecision},
    {"no zones, three copies", false, {kA, kA, kA}, kNoDecision},
    {"no votes", true, {}, kNoDecision},
    {"four votes", true, {kA, kA, kA, kA}, kNoDecision},
};

class DecideOrientationTest : public ::testing::Test {
 protected:
  // ortState outlives the fixture, so a zone pointer or result left in it would reach later tests
  // in the same program.
  void TearDown() override {
    ortState.param.zones = nullptr;
    ortState.param.orientation = 0;
  }
  CRecordArray<OrientVote> votes;
};

TEST_F(DecideOrientationTest, Table) {
  for (const Case& c : kCases) {
    pgorient_test::FillVotes(&votes, c.scores);
    ortState.param.zones = c.zones ? &kZone : nullptr;
    // A decision must return 0 for each of these; without one the status comes back as it was
    // passed.
    for (const int32_t status : {0, 1, 4, 29}) {
      // No case decides 3, so a 3 found afterwards is the value set here and not a decision.
      ortState.param.orientation = 3;
      const int32_t returned = DecideOrientation(votes, status);
      if (c.decision != kNoDecision) {
        EXPECT_EQ(returned, 0) << c.name << ", status " << status;
        EXPECT_EQ(ortState.param.orientation, c.decision) << c.name << ", status " << status;
      } else {
        EXPECT_EQ(returned, status) << c.name;
        // Without a decision a clean run keeps what the agreement test left.
        EXPECT_EQ(ortState.param.orientation, status == 0 ? 3 : 0)
            << c.name << ", status " << status;
      }
    }
  }
}

}  // namespace
}  // namespace pgorient
