// The acceptance tests that turn a sample's or a host line's ScoreSet into a
// vote: does one position stand out clearly enough?
#ifndef PGORIENT_DECIDE_ACCEPT_SCORES_H
#define PGORIENT_DECIDE_ACCEPT_SCORES_H

#include "decide/orient_thresholds.h"
#include "decide/orient_vote.h"

namespace pgorient {

// The sampling test: the runner-up margin (strictly more than marginLimit)
// for a best score up to clearLimit, else the gap rule.
bool AcceptSampleScores(const ScoreSet& scores, const OrientThresholds& limits);

// The host-line test: a best score up to bestLimit and a runner-up margin of
// at least marginLimit.
bool AcceptLineScores(const ScoreSet& scores, const OrientThresholds& limits);

}  // namespace pgorient

#endif
