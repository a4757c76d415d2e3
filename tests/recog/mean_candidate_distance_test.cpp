// The mean candidate distance of the answers to one showing.
#include <gtest/gtest.h>

#include <vector>

#include "recog/recog_context.h"

namespace pgorient {
namespace {

struct Answer {
  uint16_t code;
  uint16_t candidateCode;
  uint8_t distance;
};

// Runs the answers through the real collector instead of filling the result list directly. The
// candidate's code goes into bytes 0 and 1, low byte first, and its distance into byte 10, where
// the mean reads them. A fresh context per call keeps the cases apart.
double MeanOf(const std::vector<Answer>& answers) {
  RecogContext context;
  for (const Answer& a : answers) {
    uint8_t candidate[16] = {};
    candidate[0] = static_cast<uint8_t>(a.candidateCode & 0xFF);
    candidate[1] = static_cast<uint8_t>(a.candidateCode >> 8);
    candidate[10] = a.distance;
    EXPECT_EQ(CollectCharResult(a.code, 0, 0, 0, 0, candidate, 0, 0, 0, &context), 1);
  }
  return context.MeanCandidateDistance();
}

// Gives each answer equal codes, so that only the distances decide the result.
std::vector<Answer> Matching(const std::vector<uint8_t>& distances) {
  std::vector<Answer> answers;
  for (uint8_t d : distances) answers.push_back({0x4E00, 0x4E00, d});
  return answers;
}

// Zero distances of matching answers drop out of the divisor: 20, 30 and 40 beside seven zeros
// give 90 / 3 = 30. Mismatched answers add nothing to the sum but still count: (10 + 20) / 4 =
// 7.5. An empty list or too many matching zeros gives 255.
TEST(MeanCandidateDistance, Table) {
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    double expected;
  };
  const Case cases[] = {
      {"empty list", {}, 255.0},
      {"seven zeros of ten are allowed", Matching({0, 0, 0, 0, 0, 0, 0, 20, 30, 40}), 30.0},
      {"eight zeros of ten are not", Matching({0, 0, 0, 0, 0, 0, 0, 0, 30, 40}), 255.0},
      {"a single zero", Matching({0}), 255.0},
      {"a single distance", Matching({17}), 17.0},
      {"mismatches count in the divisor", {{1, 1, 10}, {2, 2, 20}, {3, 4, 200}, {5, 6, 0}}, 7.5},
      {"no code matches", {{1, 2, 9}, {3, 4, 0}}, 0.0},
      // Codes compare in 16 bits: the collector keeps the low half of a1.
      {"high byte of the candidate code counts", {{0x0141, 0x0041, 50}, {0x0141, 0x0141, 8}}, 4.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(MeanOf(c.answers), c.expected) << c.name;
}

// The code 0x12345 is cut to 0x2345, which equals the candidate's bytes 0x45, 0x23 read low byte
// first. Were the upper bits compared, the answer would be a mismatch and the mean 0.
TEST(MeanCandidateDistance, CodeIsComparedInSixteenBits) {
  RecogContext context;
  uint8_t candidate[16] = {};
  candidate[0] = 0x45;
  candidate[1] = 0x23;
  candidate[10] = 12;
  CollectCharResult(0x12345, 0, 0, 0, 0, candidate, 0, 0, 0, &context);
  EXPECT_DOUBLE_EQ(context.MeanCandidateDistance(), 12.0);
}

}  // namespace
}  // namespace pgorient
