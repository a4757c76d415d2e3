// The library's published rules as the host applies them: the acceptance
// tests and the vote replay on their own, then the replay against the
// library itself with a scripted recognizer.
#include "library_rules.h"

#include <gtest/gtest.h>

#include <random>

#include "glyph_page.h"
#include "page_recognizer.h"
#include "vote_recorder.h"

namespace pgorient_host {
namespace {

// One row for either acceptance test: the scores of the four positions, where the lowest is the
// best.
struct Case {
  Scores scores;
  int32_t thresholdMode;
  bool accepted;
};

TEST(LibraryRulesTest, SampleAcceptanceFollowsThePublishedThresholds) {
  // In mode 1 a margin of 51 passes and 50 does not. With a best score of 80 the gap rule decides:
  // 80, 140, 150 gives 60 - 10 = 50 and passes, while 139 gives 59 - 11 = 48 and fails. A best of
  // 131 is refused whatever the gap, as are two scores of 255 even with a margin of 80. Mode
  // 0x10000 must act like mode 0.
  const Case cases[] = {
      {{10, 61, 200, 255}, 1, true},      {{10, 60, 200, 255}, 1, false},
      {{255, 10, 255, 90}, 1, false},     {{10, 10, 200, 220}, 1, false},
      {{80, 140, 150, 255}, 1, true},     {{80, 139, 150, 255}, 1, false},
      {{131, 250, 251, 252}, 1, false},   {{20, 41, 90, 100}, 0, true},
      {{30, 75, 80, 200}, 0, true},       {{51, 100, 101, 102}, 0, false},
      {{20, 41, 90, 100}, 0x10000, true}, {{30, 75, 80, 200}, 0x10000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SampleScoresAccepted(c.scores, c.thresholdMode), c.accepted)
        << c.scores[0] << " " << c.scores[1] << " " << c.scores[2] << " " << c.scores[3];
}

TEST(LibraryRulesTest, LineAcceptanceHasNoGapRuleAndAnInclusiveMargin) {
  // A margin of exactly 50 passes here in mode 1, and exactly 20 in mode 0. The row 100, 150, 151
  // would miss the gap rule, as 50 - 1 = 49, yet is accepted, so only the best score and the
  // margin count.
  const Case cases[] = {
      {{10, 60, 200, 255}, 1, true},    {{100, 150, 151, 255}, 1, true},
      {{131, 250, 251, 252}, 1, false}, {{255, 10, 255, 90}, 1, false},
      {{45, 65, 90, 100}, 0, true},     {{51, 90, 95, 100}, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineScoresAccepted(c.scores, c.thresholdMode), c.accepted)
        << c.scores[0] << " " << c.scores[1] << " " << c.scores[2] << " " << c.scores[3];
}

// Votes stand in the order they were cast; an empty decided means that the replay must name no
// orientation.
struct ReplayCase {
  const char* name;
  std::vector<Scores> votes;
  bool zones;
  std::optional<int> decided;
};

TEST(LibraryRulesTest, FollowsTheConsistencyTestAndTheFinalRules) {
  // All three are best at position 1 with integer part 7, so they agree on the position but cannot
  // form a pair.
  const Scores unanimousA = {61.4, 7.2, 82.5, 62.8}, unanimousB = {76.4, 7.6, 73.7, 59.1},
               unanimousC = {80.2, 7.1, 73.1, 61.9};
  // A pair needs the same best position and different integer parts: 40.2 and 41.7 pair, 40.2 and
  // 40.9 do not. Two votes alone are compared after truncation: 100.7 and 100.2 tie at 100, which
  // goes to position 0, while 100.1 and 99.5 give position 1, so they part. Ties go to the lower
  // position, as 80.5 twice gives 1. With zones, one vote or three identical ones decide, but a
  // single differing copy undoes that.
  const std::vector<ReplayCase> cases = {
      {"pair on 2", {{80, 90, 40.2, 100}, {85, 95, 41.7, 99}, {120, 60, 70, 90}}, false, 2},
      {"same integer part, three votes",
       {{80, 90, 40.2, 100}, {85, 95, 40.9, 99}, {120, 60, 70, 90}},
       false,
       std::nullopt},
      // Three votes on one position with best scores 7.x: no pair, and the
      // library's result is the 0 of "no agreement".
      {"unanimous but unpaired", {unanimousA, unanimousB, unanimousC}, false, std::nullopt},
      {"fourth vote pairs them", {unanimousA, unanimousB, unanimousC, {70, 9.5, 90, 80}}, false, 1},
      {"margin from four votes",
       {{30, 60, 70, 200}, {90, 20, 95, 99}, {99, 98, 20, 97}, {50, 51, 52, 10}},
       false,
       0},
      {"no margin from four votes",
       {{30, 60, 110, 200}, {200, 20, 50, 100}, {100, 200, 20, 50}, {50, 100, 200, 20}},
       false,
       std::nullopt},
      {"agreement then a disagreeing fifth vote",
       {{10, 90, 95, 99}, {12, 90, 95, 99}, {90, 11, 95, 99}, {90, 95, 13, 99}, {90, 95, 99, 14}},
       false,
       0},
      {"two votes, same position", {{120, 80, 90, 95}, {130, 70, 85, 99}}, false, 1},
      {"two votes, truncation parts them",
       {{100.7, 100.2, 150, 200}, {100.1, 99.5, 150, 200}},
       false,
       std::nullopt},
      {"one vote, no zones", {{10, 90, 95, 99}}, false, std::nullopt},
      {"one vote with zones", {{120, 80.5, 80.5, 90}}, true, 1},
      {"three copies with zones", {unanimousA, unanimousA, unanimousA}, true, 1},
      {"three near copies with zones", {unanimousA, unanimousA, unanimousB}, true, std::nullopt},
      {"no votes", {}, true, std::nullopt},
  };
  for (const ReplayCase& c : cases)
    EXPECT_EQ(ReplayDecision(c.votes, c.zones), c.decided) << c.name;
}

TEST(LibraryRulesTest, OneWindowAndClearVotes) {
  const Scores a = {61.4, 7.2, 82.5, 62.8}, b = {76.4, 7.6, 73.7, 59.1};
  EXPECT_TRUE(RestsOnOneWindow({a}));
  EXPECT_TRUE(RestsOnOneWindow({a, a, a}));
  EXPECT_FALSE(RestsOnOneWindow({a, a, b}));
  EXPECT_FALSE(RestsOnOneWindow({a, a}));
  EXPECT_FALSE(RestsOnOneWindow({}));
  // Second thresholds: clear up to 28, the runner-up more than 20 above.
  const struct {
    // The runner-up is the second lowest score wherever it stands: for 50, 84, 81.7, 124 it is
    // 81.7. That vote fails mode 0 because 50 is above 28, and mode 1 because the margin of 31.7
    // is not above 50.
    Scores vote;
    int32_t thresholdMode;
    bool clear;
  } cases[] = {
      {a, 0, true},
      {{50.0, 84.0, 81.7, 124.0}, 0, false},  // accepted by the gap rule, not clear
      {{28.0, 48.1, 90, 90}, 0, true},
      {{28.0, 48.0, 90, 90}, 0, false},  // the margin must be exceeded
      {{50.0, 84.0, 81.7, 124.0}, 1, false},
      {{70.0, 120.5, 200, 200}, 1, true},  // first thresholds: 70 and 50
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScoresClear(c.vote, c.thresholdMode), c.clear)
        << c.vote[0] << "/" << c.vote[1] << "/" << c.vote[2] << "/" << c.vote[3];
}

// The scripted recognizer: one or two symbols per request, drawn so that
// samples are often accepted, agree or not, and often share the integer
// part of their best score.
struct ScriptedReader {
  std::mt19937 random;
  VoteRecorder recorder;
  std::vector<RecognizedSymbol> sample[4];
  // Counts requests modulo 4, so the script stays in step only while each sample costs exactly
  // four recognizer calls.
  int position = 0;

  // One position gets a distance of 3 to 12 and is never silent; the others get 30 to 200, or
  // nothing about one time in ten. The narrow low range is what makes integer parts collide often.
  void DrawSample() {
    std::uniform_int_distribution<int> pick(0, 3), best(3, 12), other(30, 200), silent(0, 9);
    const int upright = pick(random);
    for (int p = 0; p < 4; ++p) {
      // Without this, a position that turns out silent would keep the symbols of the previous
      // sample.
      sample[p].clear();
      if (p != upright && silent(random) == 0) continue;
      const int d = p == upright ? best(random) : other(random);
      sample[p].push_back({u'\u4e00', static_cast<uint8_t>(d)});
      // The largest value is 200 + 1 = 201, which still fits in uint8_t.
      if (silent(random) < 3) sample[p].push_back({u'\u4e01', static_cast<uint8_t>(d + 1)});
    }
  }
};

// The recognizer callback receives only the request, so it finds its script through this pointer,
// which must be set before AutoOrient runs.
ScriptedReader* reader = nullptr;

int32_t ScriptedRead(RecogRequest* request) {
  // Drawing only at position 0 makes all four readings of a sample come from one draw.
  if (reader->position == 0) reader->DrawSample();
  const std::vector<RecognizedSymbol>& symbols = reader->sample[reader->position];
  reader->position = (reader->position + 1) % 4;
  // The recorder gets the same symbols that are reported to the library, so the replay and the
  // library judge the same readings.
  reader->recorder.Read(*request, symbols);
  return ReportSymbols(*request, symbols);
}

TEST(LibraryRulesTest, AgreesWithTheLibraryOnScriptedReadings) {
  const pgorient_test::GlyphPage page =
      pgorient_test::MakeGlyphPage(1000, 1400, /*vertical=*/false);
  const OrtZone zones[2] = {pgorient_test::ZoneAroundLines(page, 0, 5),
                            pgorient_test::ZoneAroundLines(page, 8, 14)};
  // Counts of calls where the replay named an orientation, and where it named none and the library
  // returned 0.
  int decided = 0, unagreedZero = 0;
  for (uint32_t seed = 0; seed < 150; ++seed)
    for (int32_t thresholdMode : {0, 1})
      for (bool withZones : {false, true}) {
        // A fresh reader for each call starts at position 0 with an empty recorder, so the seed,
        // mode and zones named in a failure are enough to repeat it.
        ScriptedReader scripted;
        scripted.random.seed(seed);
        reader = &scripted;
        OrientParam param{};
        param.width = page.page.width;
        param.height = page.page.height;
        param.pageRows = page.page.Rows();
        param.xRes = param.yRes = 300;
        // Without zones the count sets the number of attempts, so the seeds spread it over 0 to 10
        // to give short and long vote lists.
        param.zoneCount = withZones ? 2 : static_cast<int32_t>(seed % 11);
        param.zones = withZones ? zones : nullptr;
        param.recognizer = ScriptedRead;
        // No orientation has the value -1, so finding it afterwards shows that the caller's value
        // came back, as distinct from a returned 0.
        param.orientation = -1;
        scripted.recorder.StartCall(param, thresholdMode);
        const int32_t status = AutoOrient(&param, thresholdMode);
        reader = nullptr;
        // Calls that end in another status are not compared; the minimum counts at the end keep
        // too many of them from going unnoticed.
        if (status != PGORIENT_STATUS_OK) continue;
        const std::optional<int> replayed =
            ReplayDecision(scripted.recorder.AcceptedVotes(), withZones);
        const std::string where = "seed " + std::to_string(seed) + ", mode " +
                                  std::to_string(thresholdMode) + (withZones ? ", zones" : "");
        if (replayed) {
          EXPECT_EQ(param.orientation, *replayed) << where;
          ++decided;
        } else {
          // A result of 1, 2 or 3 here would be a decision of the library that the replay missed.
          EXPECT_TRUE(param.orientation == 0 || param.orientation == -1)
              << where << ": " << param.orientation;
          unagreedZero += param.orientation == 0 ? 1 : 0;
        }
      }
  // Both kinds of outcome must be common enough for the comparison to mean
  // something.
  EXPECT_GT(decided, 200);
  // The bounds are loose because the standard leaves the algorithm of uniform_int_distribution to
  // each library, so the same seeds may give other counts elsewhere. The loops make 150 * 2 * 2 =
  // 600 calls in all.
  EXPECT_GT(unagreedZero, 10);
}

}  // namespace
}  // namespace pgorient_host
