// The acceptance tests and the choice of their thresholds.
#include "decide/accept_scores.h"

#include <gtest/gtest.h>

#include "decide/orient_thresholds.h"

namespace pgorient {
namespace {

struct ScoreCase {
  ScoreSet scores;
  bool accepted;
};

const OrientThresholds kFirst = {70, 50, 130};
const OrientThresholds kSecond = {28, 20, 50};

void ExpectCases(bool (*test)(const ScoreSet&, const OrientThresholds&),
                 const OrientThresholds& limits, std::initializer_list<ScoreCase> cases) {
  for (const ScoreCase& c : cases) {
    const ScoreSet& s = c.scores;
    EXPECT_EQ(test(s, limits), c.accepted)
        << "(" << s.at[0] << ", " << s.at[1] << ", " << s.at[2] << ", " << s.at[3] << ")";
  }
}

TEST(OrientThresholds, OnlyTheLow16BitsCount) {
  const struct {
    int32_t mode;
    int32_t clearLimit, marginLimit, bestLimit;
  } cases[] = {
      {1, 70, 50, 130},      {0, 28, 20, 50},   {0x10000, 28, 20, 50},   {0x10001, 70, 50, 130},
      {0x8000, 70, 50, 130}, {-1, 70, 50, 130}, {INT32_MIN, 28, 20, 50},
  };
  for (const auto& c : cases) {
    const OrientThresholds t = ChooseThresholds(c.mode);
    EXPECT_EQ(t.clearLimit, c.clearLimit) << c.mode;
    EXPECT_EQ(t.marginLimit, c.marginLimit) << c.mode;
    EXPECT_EQ(t.bestLimit, c.bestLimit) << c.mode;
  }
}

TEST(AcceptSampleScores, FirstThresholds) {
  ExpectCases(AcceptSampleScores, kFirst,
              {
                  {{{10, 61, 200, 255}}, true},       // one position unscored; 51 > 50
                  {{{10, 60, 200, 255}}, false},      // a margin of exactly 50 is not enough
                  {{{255, 10, 255, 90}}, false},      // two positions unscored
                  {{{10, 10, 200, 220}}, false},      // a shared lowest score
                  {{{80, 140, 150, 255}}, true},      // gap rule: 60 - 10 = 50, 80 <= 130
                  {{{80, 139, 150, 255}}, false},     // gap rule: 59 - 11 = 48
                  {{{131, 250, 251, 252}}, false},    // the gaps pass, the best is too poor
                  {{{150, 140, 255, 80}}, true},      // the gap rule sorts: 80, 140, 200
                  {{{200, 10, 254.95, 255}}, false},  // above 254.9 is unscored: two
                  {{{255, 10, 254.9, 200}}, true},    // 254.9 itself is a score
                  {{{70, 121, 130, 200}}, true},      // low 70 takes the margin rule: 51
                  {{{70.5, 121, 130, 200}}, false},   // low 70.5 takes the gap rule: 50.5 - 9
                  {{{255, 255, 255, 255}}, false},
              });
}

TEST(AcceptSampleScores, SecondThresholds) {
  ExpectCases(AcceptSampleScores, kSecond,
              {
                  {{{20, 41, 90, 100}}, true},     // 21 > 20
                  {{{20, 40, 90, 100}}, false},    // 20 is not more than 20
                  {{{30, 75, 80, 200}}, true},     // gap rule: 45 - 5 = 40, 30 <= 50
                  {{{51, 100, 101, 102}}, false},  // a = 51 > 50
                  {{{80, 140, 150, 255}}, false},  // accepted by the first set only
              });
}

TEST(AcceptLineScores, FirstThresholds) {
  ExpectCases(AcceptLineScores, kFirst,
              {
                  {{{10, 60, 200, 255}}, true},     // 50 >= 50
                  {{{100, 150, 151, 255}}, true},   // no gap rule for lines
                  {{{131, 250, 251, 252}}, false},  // low above 130
                  {{{255, 10, 255, 90}}, false},    // two positions unscored
                  {{{10, 10, 200, 220}}, false},    // a shared lowest score
                  {{{130, 180, 255, 200}}, true},   // low exactly 130
                  {{{100, 149.5, 200, 255}}, false},
              });
}

TEST(AcceptLineScores, SecondThresholds) {
  ExpectCases(AcceptLineScores, kSecond,
              {
                  {{{45, 65, 90, 100}}, true},   // 65 - 45 = 20
                  {{{51, 90, 95, 100}}, false},  // 51 > 50
                  {{{45, 64, 90, 100}}, false},
              });
}

// Where the two tests part: a sample needs more than the margin, a line only
// the margin; a sample above clearLimit is judged by its gaps.
TEST(AcceptScores, SampleAndLineTestsDiffer) {
  const ScoreSet exactMargin = {{10, 60, 200, 255}};
  EXPECT_FALSE(AcceptSampleScores(exactMargin, kFirst));
  EXPECT_TRUE(AcceptLineScores(exactMargin, kFirst));
  const ScoreSet narrowGaps = {{100, 150, 151, 255}};
  EXPECT_FALSE(AcceptSampleScores(narrowGaps, kFirst));
  EXPECT_TRUE(AcceptLineScores(narrowGaps, kFirst));
}

}  // namespace
}  // namespace pgorient
