// AcceptSampleScores and AcceptLineScores over the four scores of one sample.
#include "decide/accept_scores.h"

#include <cstdint>

namespace pgorient {

namespace {

// Anything above this is a position the recognizer could not score.
constexpr double kUnscoredAbove = 254.9;

int32_t CountUnscored(const ScoreSet& scores) {
  int32_t n = 0;
  for (const double s : scores.at) {
    if (s > kUnscoredAbove) ++n;
  }
  return n;
}

struct Lowest {
  int32_t position;
  double score;
};

// The least of 255.0 and the four scores, and the first position holding it
// (position 0 when no score is below 255.0).
Lowest FindLowest(const ScoreSet& scores) {
  Lowest low = {0, kNoScore};
  for (int32_t i = 0; i < 4; ++i) {
    if (scores.at[i] < low.score) low = Lowest{i, scores.at[i]};
  }
  return low;
}

// The least of 255.0 and the scores of the positions other than lowest.
double RunnerUp(const ScoreSet& scores, int32_t lowest) {
  double next = kNoScore;
  for (int32_t i = 0; i < 4; ++i) {
    if (i != lowest && scores.at[i] < next) next = scores.at[i];
  }
  return next;
}

// The step from best to second must beat the step from second to third by
// the margin; the three lowest scores count as they are, uncapped.
bool PassesGapRule(const ScoreSet& scores, const OrientThresholds& limits) {
  double s[4] = {scores.at[0], scores.at[1], scores.at[2], scores.at[3]};
  for (int32_t i = 1; i < 4; ++i) {
    for (int32_t j = i; j > 0 && s[j] < s[j - 1]; --j) {
      const double t = s[j];
      s[j] = s[j - 1];
      s[j - 1] = t;
    }
  }
  const double a = s[0];
  const double b = s[1];
  const double c = s[2];
  return (b - a) - (c - b) >= static_cast<double>(limits.marginLimit) &&
         a <= static_cast<double>(limits.bestLimit);
}

}  // namespace

bool AcceptSampleScores(const ScoreSet& scores, const OrientThresholds& limits) {
  if (CountUnscored(scores) >= 2) return false;
  const Lowest low = FindLowest(scores);
  if (low.score <= static_cast<double>(limits.clearLimit)) {
    return RunnerUp(scores, low.position) - low.score > static_cast<double>(limits.marginLimit);
  }
  return PassesGapRule(scores, limits);
}

bool AcceptLineScores(const ScoreSet& scores, const OrientThresholds& limits) {
  if (CountUnscored(scores) >= 2) return false;
  const Lowest low = FindLowest(scores);
  if (low.score > static_cast<double>(limits.bestLimit)) return false;
  return RunnerUp(scores, low.position) - low.score >= static_cast<double>(limits.marginLimit);
}

}  // namespace pgorient
