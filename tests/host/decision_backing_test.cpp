// The windows a page's decision must rest on: different images, with CJK
// text at the decided position, gathered over the tries.
#include "decision_backing.h"

#include <gtest/gtest.h>

namespace pgorient_host {
namespace {

RecordedSample Voter(uint64_t window, Scores scores, int cjkAtBest) {
  RecordedSample sample;
  sample.positions = 4;
  sample.accepted = true;
  sample.scores = scores;
  sample.window = window;
  sample.cjk = {cjkAtBest, cjkAtBest, cjkAtBest, cjkAtBest};
  return sample;
}

const Scores kNamesZero = {12, 90, 80, 95};
const Scores kNamesOne = {90, 12, 80, 95};
const Scores kNamesTwo = {90, 95, 12, 80};

TEST(DecisionBackingTest, NeedsTwoWindowsWithCjkThatNameTheOrientation) {
  const struct {
    const char* name;
    std::vector<RecordedSample> voters;
    bool decided;
  } cases[] = {
      {"two windows", {Voter(1, kNamesOne, 5), Voter(2, kNamesOne, 5)}, true},
      {"one window cut four times",
       {Voter(1, kNamesOne, 5), Voter(1, kNamesOne, 5), Voter(1, kNamesOne, 5),
        Voter(1, kNamesOne, 5)},
       false},
      {"one window reads two CJK characters",
       {Voter(1, kNamesOne, 5), Voter(2, kNamesOne, 2)},
       false},
      {"one window names another position",
       {Voter(1, kNamesOne, 5), Voter(2, kNamesTwo, 5)},
       false},
  };
  for (const auto& c : cases) {
    DecisionBacking backing(3);
    EXPECT_EQ(backing.Add(1, c.voters, {2, 0}), c.decided) << c.name;
  }
}

TEST(DecisionBackingTest, TriesThatDecideAlikeAddUp) {
  DecisionBacking backing(3);
  EXPECT_FALSE(backing.Add(1, {Voter(7, kNamesOne, 4)}, {2, 0}));
  EXPECT_FALSE(backing.Add(2, {Voter(8, kNamesTwo, 4)}, {2, 0}));  // another orientation
  EXPECT_FALSE(backing.Add(1, {Voter(7, kNamesOne, 4)}, {2, 0}));  // the same window again
  EXPECT_TRUE(backing.Add(1, {Voter(9, kNamesOne, 4)}, {2, 0}));
  // A try that asks for three windows: two are not enough.
  DecisionBacking stricter(3);
  EXPECT_FALSE(stricter.Add(1, {Voter(7, kNamesOne, 4), Voter(9, kNamesOne, 4)}, {3, 0}));
  EXPECT_TRUE(stricter.Add(1, {Voter(10, kNamesOne, 4)}, {3, 0}));
}

// A call in progress may stop reading once its votes, with the windows
// gathered before, back an orientation enough.
TEST(DecisionBackingTest, ReachesWithTheWindowsOfACallInProgress) {
  DecisionBacking backing(3);
  const RecordedSample first = Voter(1, kNamesOne, 5), copy = Voter(1, kNamesOne, 5),
                       second = Voter(2, kNamesOne, 5), other = Voter(3, kNamesTwo, 5);
  EXPECT_FALSE(backing.Reaches({&first, &copy, &other}, {2, 0}));
  EXPECT_TRUE(backing.Reaches({&first, &other, &second}, {2, 0}));
  EXPECT_FALSE(backing.Add(1, {first}, {2, 0}));
  EXPECT_TRUE(backing.Reaches({&second}, {2, 0}));  // with the window an earlier try gave
  EXPECT_FALSE(backing.Reaches({&copy}, {2, 0}));
}

// A half turn that an earlier call decided, backed or not, asks the other
// orientation for more windows; a quarter turn does not.
TEST(DecisionBackingTest, AnEarlierHalfTurnAsksForMoreWindows) {
  const WindowsNeeded need = {2, 1};
  const std::vector<RecordedSample> two = {Voter(1, kNamesZero, 5), Voter(2, kNamesZero, 5)};
  const RecordedSample third = Voter(3, kNamesZero, 5);
  DecisionBacking halfTurn(3);
  EXPECT_FALSE(halfTurn.Add(2, {Voter(9, kNamesTwo, 1)}, need));
  EXPECT_FALSE(halfTurn.Reaches({&two[0], &two[1]}, need));
  EXPECT_TRUE(halfTurn.Reaches({&two[0], &two[1], &third}, need));
  EXPECT_FALSE(halfTurn.Add(0, two, need));
  EXPECT_TRUE(halfTurn.Add(0, {third}, need));

  DecisionBacking quarterTurn(3);
  EXPECT_FALSE(quarterTurn.Add(1, {Voter(9, kNamesOne, 5)}, need));
  EXPECT_TRUE(quarterTurn.Add(0, two, need));
}

}  // namespace
}  // namespace pgorient_host
