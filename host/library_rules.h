// The library's published rules, applied by the host to what it saw of a
// call: the threshold sets, the acceptance tests of samples and lines, the
// mean distance of a reading, and the consistency test with the final
// decision. The library answers status 0 with orientation 0 both when its
// votes agree on 0 and when they do not agree at all, so a host that wants
// to tell "upright" from "no agreement" follows the votes itself.
#ifndef PGORIENT_HOST_LIBRARY_RULES_H
#define PGORIENT_HOST_LIBRARY_RULES_H

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "recognized_symbol.h"

namespace pgorient_host {

// Mean distances at positions 0 to 3 (clockwise quarter turns); 255 is none.
using Scores = std::array<double, 4>;

struct ThresholdSet {
  double clear;   // a best score up to this is judged by the runner-up margin alone
  double margin;  // how far the best position must stand out
  double best;    // the worst best score a vote may have
};

// The set AutoOrient's thresholdMode selects (only its low 16 bits count).
ThresholdSet ThresholdSetOf(int32_t thresholdMode);

// The acceptance tests that make a sample's or a drawn line's scores a vote.
bool SampleScoresAccepted(const Scores& scores, int32_t thresholdMode);
bool LineScoresAccepted(const Scores& scores, int32_t thresholdMode);
// Clear scores: the lowest within the clear limit, the runner-up more than
// the margin above it.
bool ScoresClear(const Scores& scores, int32_t thresholdMode);

// The score the library gives a reading whose symbols are each reported as
// their own top choice at their distance; 255 for no symbol.
double MeanDistance(const std::vector<RecognizedSymbol>& symbols);

// The consistency test on votes (their scores, in the order stored): the
// agreed position, or nothing when they do not agree.
std::optional<int> AgreedPosition(const std::vector<Scores>& votes);

// The orientation one AutoOrient call decided, given its accepted votes in
// order and whether the caller handed zones: nothing when the result holds
// only the 0 of a failed consistency test or the caller's own value.
std::optional<int> ReplayDecision(const std::vector<Scores>& votes, bool zonesGiven);

// True when a decision on these votes rests on one window only: a single
// vote, or three exact copies of one (the library's rules for zones).
bool RestsOnOneWindow(const std::vector<Scores>& votes);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_LIBRARY_RULES_H
