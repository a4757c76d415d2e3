// VoteSummary: the ranking of one vote's four scores in whole numbers, as the
// agreement test compares votes.
#ifndef PGORIENT_DECIDE_VOTE_SUMMARY_H
#define PGORIENT_DECIDE_VOTE_SUMMARY_H

#include <cstdint>

#include "decide/orient_vote.h"

namespace pgorient {

struct VoteSummary {
  int32_t best;         // position ranked first (lowest score)
  int32_t bestScore;    // integer part of the score at best
  int32_t second;       // position ranked second
  int32_t secondScore;  // integer part of the score at second
  int32_t gap;          // integer part of (third-ranked score - score at second)
};

// The three lowest positions, lowest first; equal scores rank 1, 0, 2, 3.
void RankPositions(const ScoreSet& scores, int32_t ranked[3]);
VoteSummary SummarizeVote(const ScoreSet& scores);

}  // namespace pgorient

#endif
