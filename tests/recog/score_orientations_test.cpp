// ScoreOrientations: cutting, the four cumulative quarter turns, the scores
// kept per position, and every way out when memory runs out.
#include "recog/score_orientations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "failing_allocator.h"
#include "scripted_recognizer.h"
#include "state/ort_state.h"

namespace pgorient {
namespace {

using pgorient_test::Script;
using pgorient_test::ScriptedAnswer;
using Pixels = std::vector<std::pair<int32_t, int32_t>>;

// Runs ScoreOrientations on a small in-memory page with a scripted recognizer and an allocator
// that can be told to fail. The fixture points the global ortState at its page, and Score hands
// the two sample rectangles to the function under test. The script supplies the answers for each
// recognizer call in turn and records what that call saw, so the tests can compare both the
// sequence of calls and the scores left in vote. The script, the allocator and ortState outlive a
// single test, so setup and teardown both reset them.
constexpr int32_t kPageWidth = 32;
constexpr int32_t kPageHeight = 16;
constexpr double kUnwritten = -1.0;

// One answer whose distance is the score its position should get.
std::vector<ScriptedAnswer> ScoreOf(uint8_t distance) { return {{0x3042, 0x3042, distance}}; }

class ScoreOrientationsTest : public ::testing::Test {
 protected:
  // The allocator is reset before the live blocks are counted, because TearDown compares against
  // that count. Scores are preset to kUnwritten so that a test can see which positions a call left
  // alone.
  void SetUp() override {
    pgorient_test::ResetScript();
    pgorient_test::ResetAllocator();
    liveBefore = pgorient_test::LiveBlocks();
    std::memset(page, 0, sizeof page);
    for (int32_t y = 0; y < kPageHeight; ++y) pageRows[y] = page[y];
    std::memset(&ortState, 0, sizeof ortState);
    ortState.param.pageRows = pageRows;
    context.InstallCallbacks(pgorient_test::ScriptedRecognizer, nullptr);
    Script().watched = &image;
    vote.sampleNo = 7;
    for (double& s : vote.scores.at) s = kUnwritten;
  }

  // Allocation failures are switched off first. The image and the result list must be released
  // before the count is compared, or the blocks they still hold would look like leaks. ortState is
  // cleared because its pageRows points into this fixture, which is about to be destroyed.
  void TearDown() override {
    pgorient_test::ResetAllocator();
    image.Release();
    context.results.Release();
    EXPECT_EQ(pgorient_test::LiveBlocks(), liveBefore);
    std::memset(&ortState, 0, sizeof ortState);
    pgorient_test::ResetScript();
  }

  void SetPagePixel(int32_t x, int32_t y) {
    // The leftmost pixel is the highest bit of its byte: x = 10 gives byte 1 and mask 0x80 >> 2 =
    // 0x20.
    page[y][x >> 3] = static_cast<uint8_t>(page[y][x >> 3] | (0x80 >> (x & 7)));
  }

  int32_t Score(const OrtRect& horz, const OrtRect& vert, int32_t skipCut = 0) {
    const OrtRect samples[2] = {horz, vert};
    return ScoreOrientations(samples, &vote, &context, &image, skipCut);
  }

  std::vector<int32_t> SeenDirFlags() const {
    std::vector<int32_t> flags;
    for (const auto& s : Script().seen) {
      EXPECT_EQ(s.request.direction, s.dirFlag);
      flags.push_back(s.dirFlag);
    }
    return flags;
  }

  std::vector<int32_t> SeenOrientIndices() const {
    std::vector<int32_t> indices;
    for (const auto& s : Script().seen) indices.push_back(s.orientIndex);
    return indices;
  }

  uint8_t page[kPageHeight][kPageWidth / 8];
  const uint8_t* pageRows[kPageHeight];
  RecogContext context;
  COrtImage image;
  OrientVote vote;
  int64_t liveBefore = 0;
};

// With left equal to right and top equal to bottom this counts as no sample, so a test can pass
// the other rectangle alone.
const OrtRect kNone = {0, 0, 0, 0};
const OrtRect kHorz = {3, 2, 20, 4};  // cut as bytes 0..2 of rows 2..4: 24 x 3
const OrtRect kVert = {8, 0, 15, 9};  // cut as byte 1 of rows 0..9: 8 x 10

TEST_F(ScoreOrientationsTest, HorizontalSampleTurnsCumulativelyThroughFourPositions) {
  SetPagePixel(0, 2);  // the top-left pixel of the cut
  Script().answersPerCall = {ScoreOf(10), ScoreOf(20), ScoreOf(30), ScoreOf(40)};

  EXPECT_EQ(Score(kHorz, kNone), PGORIENT_STATUS_OK);
  ASSERT_EQ(Script().seen.size(), 4u);
  EXPECT_EQ(SeenDirFlags(), (std::vector<int32_t>{0, 1, 0, 1}));
  EXPECT_EQ(SeenOrientIndices(), (std::vector<int32_t>{0, 1, 2, 3}));
  // Each position is one more clockwise turn of the same image.
  const int32_t sizes[4][2] = {{24, 3}, {3, 24}, {24, 3}, {3, 24}};
  // A clockwise turn of a w x h image sends (x, y) to (h - 1 - y, x): (0, 0) in 24 x 3 goes to (2,
  // 0), that in 3 x 24 to (23, 2), and that in 24 x 3 to (0, 23).
  const Pixels pixel[4] = {{{0, 0}}, {{2, 0}}, {{23, 2}}, {{0, 23}}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Script().seen[i].request.width, sizes[i][0]) << i;
    EXPECT_EQ(Script().seen[i].request.height, sizes[i][1]) << i;
    EXPECT_EQ(Script().seen[i].blackPixels, pixel[i]) << i;
  }
  for (int32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(vote.scores.at[i], 10.0 * (i + 1));
  EXPECT_EQ(vote.sampleNo, 7);
  // Left at three quarter turns.
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 24);
  EXPECT_EQ(image.orientIndex, 3);
  EXPECT_EQ(image.dirFlag, 1);
}

TEST_F(ScoreOrientationsTest, VerticalSampleStartsWithColumns) {
  Script().answersPerCall = {ScoreOf(5), ScoreOf(6), ScoreOf(7), ScoreOf(8)};
  EXPECT_EQ(Score(kNone, kVert), PGORIENT_STATUS_OK);
  // A vertical sample starts at flag 1 and alternates from there, the reverse of a horizontal one,
  // while orientIndex still counts from 0 to 3.
  EXPECT_EQ(SeenDirFlags(), (std::vector<int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(SeenOrientIndices(), (std::vector<int32_t>{0, 1, 2, 3}));
  ASSERT_EQ(Script().seen.size(), 4u);
  EXPECT_EQ(Script().seen[0].request.width, 8);
  EXPECT_EQ(Script().seen[0].request.height, 10);
  for (int32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(vote.scores.at[i], 5.0 + i);
}

TEST_F(ScoreOrientationsTest, WithBothRectanglesTheVerticalScoresRemain) {
  // The first four answers go to the horizontal sample and the last four to the vertical one,
  // whose 50 to 80 overwrite 1 to 4 in the same slots.
  Script().answersPerCall = {ScoreOf(1),  ScoreOf(2),  ScoreOf(3),  ScoreOf(4),
                             ScoreOf(50), ScoreOf(60), ScoreOf(70), ScoreOf(80)};
  EXPECT_EQ(Score(kHorz, kVert), PGORIENT_STATUS_OK);
  EXPECT_EQ(SeenDirFlags(), (std::vector<int32_t>{0, 1, 0, 1, 1, 0, 1, 0}));
  for (int32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(vote.scores.at[i], 50.0 + 10.0 * i);
}

TEST_F(ScoreOrientationsTest, DegenerateRectanglesAreSkipped) {
  const OrtRect pairs[][2] = {
      {kNone, kNone}, {{5, 0, 5, 9}, {0, 3, 9, 3}},  // one column wide, one row high
  };
  for (const auto& pair : pairs) {
    EXPECT_EQ(Score(pair[0], pair[1]), PGORIENT_STATUS_OK);
    EXPECT_TRUE(Script().seen.empty());
    for (double s : vote.scores.at) EXPECT_EQ(s, kUnwritten);
  }
}

TEST_F(ScoreOrientationsTest, EveryPositionStartsFromAnEmptyList) {
  // The fourth call has no scripted answer. If the list were not emptied after position 2, its 42
  // would show up again in position 3.
  Script().answersPerCall = {{}, {}, ScoreOf(42)};
  EXPECT_EQ(Score(kHorz, kNone), PGORIENT_STATUS_OK);
  const double expected[4] = {kNoScore, kNoScore, 42.0, kNoScore};
  for (int32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(vote.scores.at[i], expected[i]) << i;
  EXPECT_EQ(context.results.count, 0);
  EXPECT_EQ(context.results.data, nullptr);
}

TEST_F(ScoreOrientationsTest, AnswersHeldOnEntryCountTowardTheFirstPosition) {
  uint8_t candidate[16] = {};
  candidate[0] = 0x42;
  candidate[10] = 30;
  ASSERT_EQ(CollectCharResult(0x42, 0, 0, 0, 0, candidate, 0, 0, 0, &context), 1);
  Script().answersPerCall = {ScoreOf(10)};
  EXPECT_EQ(Score(kHorz, kNone), PGORIENT_STATUS_OK);
  // The held 30 and the scripted 10 average to (30 + 10) / 2 = 20. Position 1 then has no answers,
  // so the held one is used only once.
  EXPECT_DOUBLE_EQ(vote.scores.at[0], 20.0);
  EXPECT_DOUBLE_EQ(vote.scores.at[1], kNoScore);
}

TEST_F(ScoreOrientationsTest, WithoutRecognizerEveryPositionScoresNothing) {
  context.InstallCallbacks(nullptr, nullptr);
  EXPECT_EQ(Score(kHorz, kNone), PGORIENT_STATUS_OK);
  for (double s : vote.scores.at) EXPECT_DOUBLE_EQ(s, kNoScore);
}

TEST_F(ScoreOrientationsTest, OnlyTheLowByteOfSkipCutCounts) {
  // A drawn line image with a rule line that the erasing would remove.
  auto drawImage = [this] {
    // The second drawing finds the image left by the first run, which must go before Create. A row
    // of 100 pixels takes 13 bytes, and x from 5 to 94 makes 90 of them black.
    image.Release();
    ASSERT_EQ(image.Create(100, 10, 1), 1);
    for (int32_t y = 0; y < 10; ++y) std::memset(image.rows[y], 0, 13);
    for (int32_t x = 5; x <= 94; ++x) {
      image.rows[4][x >> 3] = static_cast<uint8_t>(image.rows[4][x >> 3] | (0x80 >> (x & 7)));
    }
  };

  drawImage();
  EXPECT_EQ(Score(kHorz, kNone, 1), PGORIENT_STATUS_OK);
  ASSERT_EQ(Script().seen.size(), 4u);
  EXPECT_EQ(Script().seen[0].request.width, 100);
  EXPECT_EQ(Script().seen[0].request.height, 10);
  EXPECT_EQ(Script().seen[0].blackPixels.size(), 90u);

  pgorient_test::ResetScript();
  Script().watched = &image;
  drawImage();
  // The low byte of 0x100 is 0, so the cut takes place and a 24 x 3 piece of the page replaces the
  // drawn image.
  EXPECT_EQ(Score(kHorz, kNone, 0x100), PGORIENT_STATUS_OK);
  ASSERT_EQ(Script().seen.size(), 4u);
  EXPECT_EQ(Script().seen[0].request.width, 24);
  EXPECT_EQ(Script().seen[0].request.height, 3);
}

TEST_F(ScoreOrientationsTest, FailedCutWritesNoScore) {
  struct Case {
    OrtRect horz;
    OrtRect vert;
    int32_t status;
  };
  // The status depends on which cut fails: the horizontal one gives NOTHING_TO_DO, even with a
  // vertical rectangle waiting, and the vertical one NO_MEMORY.
  const Case cases[] = {{kHorz, kNone, PGORIENT_STATUS_NOTHING_TO_DO},
                        {kHorz, kVert, PGORIENT_STATUS_NOTHING_TO_DO},
                        {kNone, kVert, PGORIENT_STATUS_NO_MEMORY}};
  for (const Case& c : cases) {
    {
      pgorient_test::ScopedAllocationFailure fail(1);
      EXPECT_EQ(Score(c.horz, c.vert), c.status);
    }
    EXPECT_TRUE(Script().seen.empty());
    for (double s : vote.scores.at) EXPECT_EQ(s, kUnwritten);
  }
}

TEST_F(ScoreOrientationsTest, MemoryRunningOutLaterKeepsTheScoresBefore) {
  struct Case {
    const char* what;
    OrtRect vert;
    int32_t failAfterCall;  // every allocation fails once this call is answered
    size_t calls;
  };
  // Calls are numbered from 0. Failing after call 1 leaves positions 0 and 1 with 11 and 12 and
  // the other two unwritten; failing after call 3 leaves all four horizontal scores in place,
  // since the vertical sample never reaches the recognizer.
  const Case cases[] = {
      {"second quarter turn", kNone, 1, 2},
      {"vertical cut after the horizontal sample", kVert, 3, 4},
  };
  for (const Case& c : cases) {
    pgorient_test::ResetScript();
    Script().watched = &image;
    Script().answersPerCall = {ScoreOf(11), ScoreOf(12), ScoreOf(13), ScoreOf(14)};
    const int32_t failAfter = c.failAfterCall;
    Script().afterCall = [failAfter](int32_t call) {
      if (call == failAfter) pgorient_test::FailAllAllocations(true);
    };
    for (double& s : vote.scores.at) s = kUnwritten;

    EXPECT_EQ(Score(kHorz, c.vert), PGORIENT_STATUS_NO_MEMORY) << c.what;
    pgorient_test::ResetAllocator();
    EXPECT_EQ(Script().seen.size(), c.calls) << c.what;
    for (size_t i = 0; i < 4; ++i) {
      const double expected = i < c.calls ? 11.0 + static_cast<double>(i) : kUnwritten;
      EXPECT_DOUBLE_EQ(vote.scores.at[i], expected) << c.what << " position " << i;
    }
    EXPECT_EQ(context.results.count, 0) << c.what;
  }
}

}  // namespace
}  // namespace pgorient
