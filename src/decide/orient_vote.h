// ScoreSet and OrientVote: the four scores of one sample, and a kept vote.
#ifndef PGORIENT_DECIDE_ORIENT_VOTE_H
#define PGORIENT_DECIDE_ORIENT_VOTE_H

#include <cstdint>

namespace pgorient {

// Mean candidate distance at positions 0 to 3 (the sample turned that many
// quarter turns clockwise); lower is better, 255.0 is no score.
struct ScoreSet {
  double at[4];
};

constexpr double kNoScore = 255.0;

struct OrientVote {
  int32_t sampleNo;
  ScoreSet scores;
};

}  // namespace pgorient

#endif
