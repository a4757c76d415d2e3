// OrientRun: the working objects of one AutoOrient call that the sampling
// loop shares with the fallback pass over the host's lines.
#ifndef PGORIENT_DRIVER_ORIENT_RUN_H
#define PGORIENT_DRIVER_ORIENT_RUN_H

#include <cstdint>

#include "decide/orient_thresholds.h"
#include "decide/orient_vote.h"
#include "recog/recog_context.h"
#include "util/record_array.h"

namespace pgorient {

// The driver owns votes, context and vote; the run only refers to them.
struct OrientRun {
  CRecordArray<OrientVote>& votes;
  RecogContext& context;
  OrientVote& vote;  // reused by every sample; an accepted one is copied into votes
  OrientThresholds thresholds;
  int32_t voteCounter;  // the next sampleNo
  int32_t status;       // a PGORIENT_STATUS_ code, handed to the final decision
};

}  // namespace pgorient

#endif
