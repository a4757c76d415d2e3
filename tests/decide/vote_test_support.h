// Building vote lists for the decision tests.
#ifndef PGORIENT_TESTS_VOTE_TEST_SUPPORT_H
#define PGORIENT_TESTS_VOTE_TEST_SUPPORT_H

#include <array>
#include <vector>

#include "decide/orient_vote.h"
#include "util/record_array.h"

namespace pgorient_test {

using Scores = std::array<double, 4>;

// Empties the list first, so one list can serve each row of a table in turn, then numbers the
// votes from 0 in the order given. Empty scores leave an empty list.
inline void FillVotes(pgorient::CRecordArray<pgorient::OrientVote>* votes,
                      const std::vector<Scores>& scores) {
  votes->Release();
  int32_t sampleNo = 0;
  for (const Scores& s : scores) {
    pgorient::OrientVote vote{};
    vote.sampleNo = sampleNo++;
    for (int i = 0; i < 4; ++i) vote.scores.at[i] = s[static_cast<size_t>(i)];
    votes->Append(vote);
  }
}

}  // namespace pgorient_test

#endif
