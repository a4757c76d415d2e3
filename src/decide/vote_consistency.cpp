// The agreement test: two votes on one position with different best scores,
// or from four votes on one vote whose best position stands clearly apart.
#include "decide/vote_consistency.h"

#include <cstddef>
#include <cstdint>

#include "decide/vote_summary.h"
#include "state/ort_state.h"
#include "util/allocator.h"

namespace pgorient {

namespace {

constexpr int32_t kNoPosition = -1;

// Two votes for one position only count when their best scores differ in the
// integer part.
int32_t FindAgreeingPair(const VoteSummary* summaries, int32_t n) {
  for (int32_t a = 0; a < n; ++a) {
    if (summaries[a].bestScore == 255) continue;
    for (int32_t b = a + 1; b < n; ++b) {
      if (summaries[b].best == summaries[a].best &&
          summaries[b].bestScore != summaries[a].bestScore) {
        return summaries[a].best;
      }
    }
  }
  return kNoPosition;
}

// A vote whose third score lies less than one and a half best-to-second
// steps beyond its second score.
int32_t FindDecisiveVote(const VoteSummary* summaries, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const VoteSummary& v = summaries[i];
    if (v.gap < 3 * (v.secondScore - v.bestScore) / 2) return v.best;
  }
  return kNoPosition;
}

}  // namespace

bool SameScores(const OrientVote& a, const OrientVote& b) {
  for (int32_t i = 0; i < 4; ++i) {
    if (!(a.scores.at[i] == b.scores.at[i])) return false;
  }
  return true;
}

int32_t CheckVoteConsistency(const CRecordArray<OrientVote>& votes) {
  const int32_t n = votes.count;
  int32_t agreed = kNoPosition;
  if (n > 0) {
    if (static_cast<std::size_t>(n) > SIZE_MAX / sizeof(VoteSummary)) return 0;
    VoteSummary* const summaries =
        static_cast<VoteSummary*>(OrtMalloc(static_cast<std::size_t>(n) * sizeof(VoteSummary)));
    if (summaries == nullptr) return 0;
    for (int32_t i = 0; i < n; ++i) summaries[i] = SummarizeVote(votes.data[i].scores);
    agreed = FindAgreeingPair(summaries, n);
    if (agreed == kNoPosition && n != 3) agreed = FindDecisiveVote(summaries, n);
    OrtFree(summaries);
  }
  if (agreed == kNoPosition) {
    ortState.param.orientation = 0;
    return 0;
  }
  ortState.param.orientation = agreed;
  return 1;
}

}  // namespace pgorient
