// Tallies, percentiles and the peer's answer in our codes.
#include "eval_report.h"

#include <gtest/gtest.h>

#include "peer_orientation.h"

namespace {

using pgorient_tools::EvalReport;
using pgorient_tools::MethodAnswer;

MethodAnswer Answer(bool decided, int orientation, double ms, const char* decidedBy = "") {
  MethodAnswer answer;
  answer.decided = decided;
  answer.orientation = orientation;
  answer.ms = ms;
  answer.decidedBy = decidedBy;
  return answer;
}

TEST(EvalReportTest, CountsRightWrongUndecidedAndTheConfusion) {
  // The answers given to Add follow the order of these names, so Overall(0) is ours.
  EvalReport report({"ours", "peer"}, "peer");
  report.Add("p1.png", "a", 1, {Answer(true, 1, 10, "search"), Answer(true, 1, 100)});
  report.Add("p2.png", "a", 2, {Answer(true, 0, 20, "zones"), Answer(false, 0, 100)});
  MethodAnswer failed = Answer(true, 3, 5, "search");
  // The answer 3 would be right for this page, which shows that an error outweighs a correct
  // answer.
  failed.error = "broken";
  report.Add("p3.png", "b", 3, {failed, Answer(true, 3, 100)});
  const pgorient_tools::Tally& ours = report.Overall(0);
  EXPECT_EQ(ours.pages, 3);
  EXPECT_EQ(ours.right, 1);
  EXPECT_EQ(ours.wrong, 1);
  // A failure is counted as such: neither undecided nor its answer.
  EXPECT_EQ(ours.undecided, 0);
  EXPECT_EQ(ours.failed, 1);
  // Indexed by the true code, then the answer: p2.png has code 2 and was answered 0.
  EXPECT_EQ(ours.confusion[2][0], 1);
  EXPECT_EQ(ours.confusion[3][3] + ours.confusion[3][4], 0);
  EXPECT_EQ(ours.ms.size(), 2u);  // the failed page's time is left out
  // p1.png alone; the failed p3.png also names search but counts for neither side.
  EXPECT_EQ(ours.tries.at("search").right, 1);
  EXPECT_EQ(ours.tries.at("search").wrong, 0);
  EXPECT_EQ(ours.tries.at("zones").wrong, 1);
  const std::string markdown = report.Markdown();
  EXPECT_NE(markdown.find("### a"), std::string::npos);
  EXPECT_NE(markdown.find("2→0 ×1"), std::string::npos);
  EXPECT_NE(markdown.find("| zones | 1 | 0 | 1 |"), std::string::npos);
  EXPECT_NE(markdown.find("- p2.png: 2→0 (zones)"), std::string::npos);
  // Ours is right on one page and the peer on two, p1.png and p3.png.
  EXPECT_NE(markdown.find("NOT met: overall right"), std::string::npos);
  // In slice b ours failed its only page and the peer got it right; slice a is a tie at one each.
  EXPECT_NE(markdown.find("behind on b"), std::string::npos);
  // The median of 10 and 20. With the failed page's 5 ms it would be 10.
  EXPECT_NE(markdown.find("met: median time 15 ms"), std::string::npos);
  EXPECT_NE(markdown.find("| ours | 3 | 1 | 1 | 0 | 1 | 33.3 %"), std::string::npos) << markdown;
  EXPECT_EQ(report.Json()["slices"]["a"]["peer"]["undecided"], 1);
  EXPECT_EQ(report.Json()["slices"]["b"]["ours"]["failed"], 1);
}

TEST(EvalReportTest, MedianAndNearestRankPercentile) {
  EXPECT_EQ(pgorient_tools::Median({}), 0);
  EXPECT_EQ(pgorient_tools::Median({5, 1, 3}), 3);
  // An even count takes the mean of the middle two, here 2 and 3.
  EXPECT_EQ(pgorient_tools::Median({4, 1, 3, 2}), 2.5);
  std::vector<double> ten;
  // Filled from 10 down to 1, so a percentile that relied on the input order would fail.
  for (int i = 10; i >= 1; --i) ten.push_back(i);
  // The nearest rank is 90 % of 10 values, the ninth smallest. For a single value the rank 0.9
  // rounds up to 1.
  EXPECT_EQ(pgorient_tools::Percentile(ten, 90), 9);
  EXPECT_EQ(pgorient_tools::Percentile(ten, 100), 10);
  EXPECT_EQ(pgorient_tools::Percentile({7}, 90), 7);
}

TEST(PeerOrientationTest, PeerDegreesBecomeClockwiseQuarterTurnsToUpright) {
  // Seen on pages turned k quarter turns counterclockwise (code k).
  const int cases[][2] = {{0, 0}, {270, 1}, {180, 2}, {90, 3}, {360, 0}};
  // The expected codes follow (360 - degrees) / 90, taken modulo 4: 270 gives 1, 90 gives 3, and
  // both 0 and 360 give 0.
  for (const auto& c : cases) EXPECT_EQ(pgorient_tools::OrientationFromPeerDegrees(c[0]), c[1]);
}

}  // namespace
