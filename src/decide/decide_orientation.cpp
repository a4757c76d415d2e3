// DecideOrientation: the final orientation from the votes of one call and the
// driver's status.
#include "decide/decide_orientation.h"

#include "decide/vote_consistency.h"
#include "state/ort_state.h"

namespace pgorient {

namespace {

constexpr int32_t kNoPosition = -1;

// The first position holding the least score below 255.
int32_t LowestPosition(const ScoreSet& scores) {
  double low = kNoScore;
  int32_t position = kNoPosition;
  for (int32_t j = 0; j < 4; ++j) {
    if (scores.at[j] < low) {
      low = scores.at[j];
      position = j;
    }
  }
  return position;
}

// Like LowestPosition, but the running minimum keeps only the integer part,
// so a later position wins only by at least the fraction of the earlier one.
int32_t LowestWholePosition(const ScoreSet& scores) {
  double low = kNoScore;
  int32_t position = kNoPosition;
  for (int32_t j = 0; j < 4; ++j) {
    if (scores.at[j] < low) {
      low = static_cast<double>(static_cast<int32_t>(scores.at[j]));
      position = j;
    }
  }
  return position;
}

int32_t FindDecision(const CRecordArray<OrientVote>& votes) {
  const bool zones = ortState.param.zones != nullptr;
  const OrientVote* const v = votes.data;
  if (zones && votes.count == 1) return LowestPosition(v[0].scores);
  if (zones && votes.count == 3) {
    if (SameScores(v[0], v[1]) && SameScores(v[1], v[2])) return LowestPosition(v[0].scores);
    return kNoPosition;
  }
  if (votes.count == 2) {
    const int32_t p = LowestWholePosition(v[0].scores);
    if (p != kNoPosition && p == LowestWholePosition(v[1].scores)) return p;
  }
  return kNoPosition;
}

}  // namespace

int32_t DecideOrientation(const CRecordArray<OrientVote>& votes, int32_t status) {
  const int32_t decision = FindDecision(votes);
  if (decision != kNoPosition) {
    ortState.param.orientation = decision;
    return PGORIENT_STATUS_OK;
  }
  if (status != PGORIENT_STATUS_OK) ortState.param.orientation = 0;
  return status;
}

}  // namespace pgorient
