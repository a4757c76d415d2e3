// The agreement test over the votes collected so far.
#ifndef PGORIENT_DECIDE_VOTE_CONSISTENCY_H
#define PGORIENT_DECIDE_VOTE_CONSISTENCY_H

#include <cstdint>

#include "decide/orient_vote.h"
#include "util/record_array.h"

namespace pgorient {

bool SameScores(const OrientVote& a, const OrientVote& b);
// 1 and the agreed position in ortState.param.orientation; 0 and 0 written;
// 0 and nothing written when memory runs out.
int32_t CheckVoteConsistency(const CRecordArray<OrientVote>& votes);

}  // namespace pgorient

#endif
