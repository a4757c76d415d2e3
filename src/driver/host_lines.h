// VoteOnHostLines: the fallback pass that scores the text lines the host
// draws from its own layout when sampling collected no vote.
#ifndef PGORIENT_DRIVER_HOST_LINES_H
#define PGORIENT_DRIVER_HOST_LINES_H

#include "driver/orient_run.h"

namespace pgorient {

// Reads ortState.param.layout, which must not be null; appends the accepted
// lines to run.votes and updates run.status and run.voteCounter.
void VoteOnHostLines(OrientRun& run);

}  // namespace pgorient

#endif
