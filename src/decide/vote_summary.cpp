// Ranking of a vote's scores and its summary in whole numbers.
#include "decide/vote_summary.h"

namespace pgorient {

void RankPositions(const ScoreSet& scores, int32_t ranked[3]) {
  const double* const s = scores.at;
  // Position 1 goes ahead of an equal position 0; positions 2 and 3 are
  // inserted behind every position with an equal score.
  int32_t count = 2;
  ranked[0] = s[0] < s[1] ? 0 : 1;
  ranked[1] = 1 - ranked[0];
  for (int32_t position = 2; position < 4; ++position) {
    int32_t place = 0;
    while (place < count && !(s[position] < s[ranked[place]])) ++place;
    if (place == 3) continue;
    for (int32_t k = (count < 3 ? count : 2); k > place; --k) ranked[k] = ranked[k - 1];
    ranked[place] = position;
    if (count < 3) ++count;
  }
}

VoteSummary SummarizeVote(const ScoreSet& scores) {
  int32_t ranked[3];
  RankPositions(scores, ranked);
  const double* const s = scores.at;
  VoteSummary summary;
  summary.best = ranked[0];
  summary.bestScore = static_cast<int32_t>(s[ranked[0]]);
  summary.second = ranked[1];
  summary.secondScore = static_cast<int32_t>(s[ranked[1]]);
  summary.gap = static_cast<int32_t>(s[ranked[2]] - s[ranked[1]]);
  return summary;
}

}  // namespace pgorient
