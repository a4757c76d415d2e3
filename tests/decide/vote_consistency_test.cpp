// Ranking of a vote, the pair and margin tests of the agreement check, and
// what it writes into the result.
#include "decide/vote_consistency.h"

#include <gtest/gtest.h>

#include "decide/vote_summary.h"
#include "failing_allocator.h"
#include "state/ort_state.h"
#include "vote_test_support.h"

namespace pgorient {
namespace {

using pgorient_test::Scores;

ScoreSet Set(const Scores& s) { return ScoreSet{{s[0], s[1], s[2], s[3]}}; }

TEST(VoteSummary, RanksLowestFirstWithTiesInOrder1023) {
  struct Case {
    Scores scores;
    int32_t ranked[3];
  };
  // Among equal scores position 1 comes first, then 0, 2 and 3: {60, 50, 70, 50} ranks 1, 3, 0 and
  // {30, 30, 10, 30} ranks 2, 1, 0.
  const Case cases[] = {
      {{50, 50, 80, 90}, {1, 0, 2}}, {{50, 50, 50, 50}, {1, 0, 2}}, {{10, 20, 30, 40}, {0, 1, 2}},
      {{40, 30, 20, 10}, {3, 2, 1}}, {{20, 30, 10, 40}, {2, 0, 1}}, {{20, 30, 25, 40}, {0, 2, 1}},
      {{20, 30, 40, 35}, {0, 1, 3}}, {{20, 30, 40, 25}, {0, 3, 1}}, {{30, 30, 10, 30}, {2, 1, 0}},
      {{60, 50, 70, 50}, {1, 3, 0}}, {{50, 60, 50, 50}, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    int32_t ranked[3];
    RankPositions(Set(c.scores), ranked);
    EXPECT_EQ(ranked[0], c.ranked[0]) << c.scores[0] << " " << c.scores[1] << " " << c.scores[2];
    EXPECT_EQ(ranked[1], c.ranked[1]) << c.scores[0] << " " << c.scores[1] << " " << c.scores[2];
    EXPECT_EQ(ranked[2], c.ranked[2]) << c.scores[0] << " " << c.scores[1] << " " << c.scores[2];
  }
}

TEST(VoteSummary, TakesIntegerPartsAndTheGapOfTheDifference) {
  struct Case {
    Scores scores;
    VoteSummary expected;
  };
  // The gap is the third lowest score minus the second, not the lead of the best: the first row
  // gives 50 - 40 = 10, where 40 - 30.9 would give 9. Cutting the scores before subtracting would
  // turn the second row's 9 into 10.
  const Case cases[] = {
      {{30.9, 40, 50, 60}, {0, 30, 1, 40, 10}},
      // The gap truncates the difference, not the two scores: 50.2 - 40.9 = 9.3.
      {{70, 40.9, 50.2, 30.5}, {3, 30, 1, 40, 9}},
  };
  for (const Case& c : cases) {
    const VoteSummary v = SummarizeVote(Set(c.scores));
    EXPECT_EQ(v.best, c.expected.best) << c.scores[0];
    EXPECT_EQ(v.bestScore, c.expected.bestScore) << c.scores[0];
    EXPECT_EQ(v.second, c.expected.second) << c.scores[0];
    EXPECT_EQ(v.secondScore, c.expected.secondScore) << c.scores[0];
    EXPECT_EQ(v.gap, c.expected.gap) << c.scores[0];
  }
}

TEST(SameScores, ComparesEveryPositionExactly) {
  OrientVote a{0, {{1.5, 2.5, 3.5, 4.5}}};
  OrientVote b{9, {{1.5, 2.5, 3.5, 4.5}}};
  EXPECT_TRUE(SameScores(a, b));  // the sample number plays no part
  for (int i = 0; i < 4; ++i) {
    OrientVote c = b;
    // One position at a time moves by far less than a whole number, so a comparison that rounds or
    // skips a position fails here.
    c.scores.at[i] += 1e-9;
    EXPECT_FALSE(SameScores(a, c)) << i;
  }
}

class CheckVoteConsistencyTest : public ::testing::Test {
 protected:
  // 77 is no position, so a test can tell a result that was written, even 0, from one left alone.
  void SetUp() override { ortState.param.orientation = 77; }
  void TearDown() override {
    pgorient_test::ResetAllocator();
    ortState.param.orientation = 0;
  }
  CRecordArray<OrientVote> votes;
};

TEST_F(CheckVoteConsistencyTest, Table) {
  struct Case {
    const char* name;
    std::vector<Scores> scores;
    int32_t agreed;
    int32_t result;
  };
  // A pair is two votes with the same best position whose best scores differ in their whole
  // numbers; they need not be close, as 10 and 50 in the third row show. In the rows of two or
  // four votes without a pair, a vote decides when its gap is below 3 * (second - best) / 2 in
  // whole numbers: lowest scores 30, 60, 70 give 10 < 45, but 30, 60, 110 give 50 and fail.
  const Case cases[] = {
      {"pair on 2 with best scores 40 and 41",
       {{80, 90, 40.2, 100}, {85, 95, 41.7, 99}, {120, 60, 70, 90}},
       1,
       2},
      {"same integer part does not pair; three votes skip the margin test",
       {{80, 90, 40.2, 100}, {85, 95, 40.9, 99}, {120, 60, 70, 90}},
       0,
       0},
      {"a pair may be any two votes in the list",
       {{10, 90, 95, 99}, {120, 60, 70, 90}, {50, 51, 90, 99}, {90, 80, 30, 200}},
       1,
       0},
      {"the first vote of the first pair names the position",
       {{90, 20, 95, 99}, {15, 90, 95, 99}, {91, 21, 95, 99}, {16, 90, 95, 99}},
       1,
       1},
      {"a best score of 255 does not start a pair",
       {{255.5, 256, 300, 300}, {30, 60, 110, 200}, {100, 50, 200, 60}, {100, 110, 50, 60}},
       0,
       0},
      {"margin test from four votes: gap 10 < 45",
       {{30, 60, 110, 200}, {100, 50, 200, 60}, {100, 110, 50, 60}, {200, 60, 70, 30}},
       1,
       3},
      {"margin test with fewer than three votes, first decisive vote wins",
       {{80, 40, 60, 150}, {30, 60, 70, 200}},
       1,
       1},
      // 3 * 11 / 2 truncates to 16; 3 * 20 / 2 is 30: neither gap is below.
      {"margin test fails when the gap is not smaller",
       {{30, 41, 57, 200}, {100, 50, 200, 60}, {100, 110, 50, 60}, {150, 60, 90, 40}},
       0,
       0},
  };
  for (const Case& c : cases) {
    pgorient_test::FillVotes(&votes, c.scores);
    // Set again for each row, since the row before wrote its own result.
    ortState.param.orientation = 77;
    EXPECT_EQ(CheckVoteConsistency(votes), c.agreed) << c.name;
    EXPECT_EQ(ortState.param.orientation, c.result) << c.name;
  }
}

TEST_F(CheckVoteConsistencyTest, WithoutMemoryTheResultIsUntouched) {
  pgorient_test::FillVotes(&votes, {{80, 90, 40.2, 100}, {85, 95, 41.7, 99}, {1, 2, 3, 4}});
  // Counted after the votes are stored, so their blocks are included; storing them before the
  // failure is armed also makes the failing allocation the check's own.
  const int64_t live = pgorient_test::LiveBlocks();
  {
    pgorient_test::ScopedAllocationFailure fail(1);
    // The return value is that of a plain disagreement; the difference is that orientation is not
    // cleared to 0.
    EXPECT_EQ(CheckVoteConsistency(votes), 0);
  }
  EXPECT_EQ(ortState.param.orientation, 77);
  // With memory back, the same votes pair on position 2 with 40 and 41, so the failed call left
  // nothing that spoils the next.
  EXPECT_EQ(CheckVoteConsistency(votes), 1);
  EXPECT_EQ(ortState.param.orientation, 2);
  EXPECT_EQ(pgorient_test::LiveBlocks(), live);  // summaries given back
}

}  // namespace
}  // namespace pgorient
