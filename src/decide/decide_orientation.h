// The final decision over the votes of one call.
#ifndef PGORIENT_DECIDE_DECIDE_ORIENTATION_H
#define PGORIENT_DECIDE_DECIDE_ORIENTATION_H

#include <cstdint>

#include "decide/orient_vote.h"
#include "util/record_array.h"

namespace pgorient {

int32_t DecideOrientation(const CRecordArray<OrientVote>& votes, int32_t status);

}  // namespace pgorient

#endif
