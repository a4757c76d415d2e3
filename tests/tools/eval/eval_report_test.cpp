// Tallies, percentiles, the manifest and the peer's answer in our codes.
#include "eval_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "corpus_manifest.h"
#include "peer_orientation.h"

namespace {

using pgorient_tools::EvalReport;
using pgorient_tools::MethodAnswer;

MethodAnswer Answer(bool decided, int orientation, double ms) {
  MethodAnswer answer;
  answer.decided = decided;
  answer.orientation = orientation;
  answer.ms = ms;
  return answer;
}

TEST(EvalReportTest, CountsRightWrongUndecidedAndTheConfusion) {
  EvalReport report({"ours", "peer"}, "peer");
  report.Add("a", 1, {Answer(true, 1, 10), Answer(true, 1, 100)});
  report.Add("a", 2, {Answer(true, 0, 20), Answer(false, 0, 100)});
  MethodAnswer failed = Answer(true, 3, 5);
  failed.error = "broken";
  report.Add("b", 3, {failed, Answer(true, 3, 100)});
  const pgorient_tools::Tally& ours = report.Overall(0);
  EXPECT_EQ(ours.pages, 3);
  EXPECT_EQ(ours.right, 1);
  EXPECT_EQ(ours.wrong, 1);
  // A failure is counted as such: neither undecided nor its answer.
  EXPECT_EQ(ours.undecided, 0);
  EXPECT_EQ(ours.failed, 1);
  EXPECT_EQ(ours.confusion[2][0], 1);
  EXPECT_EQ(ours.confusion[3][3] + ours.confusion[3][4], 0);
  EXPECT_EQ(ours.ms.size(), 2u);  // the failed page's time is left out
  const std::string markdown = report.Markdown();
  EXPECT_NE(markdown.find("### a"), std::string::npos);
  EXPECT_NE(markdown.find("2→0 ×1"), std::string::npos);
  EXPECT_NE(markdown.find("NOT met: overall right"), std::string::npos);
  EXPECT_NE(markdown.find("behind on b"), std::string::npos);
  EXPECT_NE(markdown.find("met: median time 15 ms"), std::string::npos);
  EXPECT_NE(markdown.find("| ours | 3 | 1 | 1 | 0 | 1 | 33.3 %"), std::string::npos) << markdown;
  EXPECT_EQ(report.Json()["slices"]["a"]["peer"]["undecided"], 1);
  EXPECT_EQ(report.Json()["slices"]["b"]["ours"]["failed"], 1);
}

TEST(EvalReportTest, MedianAndNearestRankPercentile) {
  EXPECT_EQ(pgorient_tools::Median({}), 0);
  EXPECT_EQ(pgorient_tools::Median({5, 1, 3}), 3);
  EXPECT_EQ(pgorient_tools::Median({4, 1, 3, 2}), 2.5);
  std::vector<double> ten;
  for (int i = 10; i >= 1; --i) ten.push_back(i);
  EXPECT_EQ(pgorient_tools::Percentile(ten, 90), 9);
  EXPECT_EQ(pgorient_tools::Percentile(ten, 100), 10);
  EXPECT_EQ(pgorient_tools::Percentile({7}, 90), 7);
}

TEST(PeerOrientationTest, PeerDegreesBecomeClockwiseQuarterTurnsToUpright) {
  // Seen on pages turned k quarter turns counterclockwise (code k).
  const int cases[][2] = {{0, 0}, {270, 1}, {180, 2}, {90, 3}, {360, 0}};
  for (const auto& c : cases) EXPECT_EQ(pgorient_tools::OrientationFromPeerDegrees(c[0]), c[1]);
}

TEST(CorpusManifestTest, RoundTripsAndNamesTheBadLine) {
  char pattern[] = "/tmp/pgorient_manifest_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  pgorient_tools::ManifestRow row{"p.png", 3, "sparse", 200, "jpn", "vertical", "IPAMincho"};
  pgorient_tools::WriteManifest(folder + "/m.tsv", {row});
  const auto rows = pgorient_tools::ReadManifest(folder + "/m.tsv");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].file, folder + "/p.png");
  EXPECT_EQ(rows[0].code, 3);
  EXPECT_EQ(rows[0].dpi, 200);
  EXPECT_EQ(rows[0].font, "IPAMincho");
  std::ofstream(folder + "/bad.tsv") << "file\tcode\tslice\tdpi\nq.png\t4\tx\t300\n";
  try {
    pgorient_tools::ReadManifest(folder + "/bad.tsv");
    ADD_FAILURE() << "code 4 was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
  }
  (void)!system(("rm -rf " + folder).c_str());
}

}  // namespace
