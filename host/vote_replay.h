// ReplayDecision: what AutoOrient decided, worked out again from the votes
// the host can see. The library answers status 0 with orientation 0 both
// when its votes agree on 0 and when they do not agree at all (its
// consistency test writes 0 then), so a host that wants to tell "upright"
// from "no agreement" has to follow the votes itself: every sample or line
// whose four readings pass the published acceptance test is a vote, in the
// order read, and the library's consistency test and final rules are
// applied to them as it applies them.
#ifndef PGORIENT_HOST_VOTE_REPLAY_H
#define PGORIENT_HOST_VOTE_REPLAY_H

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sample_trace.h"

namespace pgorient_host {

using Scores = std::array<double, 4>;

// The library's consistency test on votes (their scores, in the order
// stored): the agreed position, or nothing when they do not agree.
std::optional<int> AgreedPosition(const std::vector<Scores>& votes);

// The orientation one AutoOrient call decided, given the accepted votes in
// order and whether the caller handed zones: nothing when the result holds
// only the 0 of a failed consistency test or the caller's own value.
std::optional<int> ReplayDecision(const std::vector<Scores>& votes, bool zonesGiven);

// True when a decision on these votes rests on one window only: a single
// vote, or three exact copies of one (the library's rules for zones).
bool RestsOnOneWindow(const std::vector<Scores>& votes);

// The accepted samples and lines of a traced call, in the order read.
std::vector<Scores> AcceptedVotes(const std::vector<TracedSample>& samples);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_VOTE_REPLAY_H
