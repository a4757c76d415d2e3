// ScoreFreshly: scores one sample so that only scores it produced can be
// judged afterwards.
#ifndef PGORIENT_DRIVER_FRESH_SCORES_H
#define PGORIENT_DRIVER_FRESH_SCORES_H

#include <cstdint>

#include "decide/orient_vote.h"
#include "image/dib.h"
#include "recog/recog_context.h"
#include "recog/score_orientations.h"

namespace pgorient {

// The scoring leaves positions unwritten when it fails part-way or when both
// rectangles are degenerate; every position starts as no score, which the
// acceptance tests reject, and a failed scoring reports false so that the
// caller does not judge it at all.
inline bool ScoreFreshly(const OrtRect* samples, OrientVote* vote, RecogContext* context,
                         COrtImage* image, int32_t skipCut) {
  for (double& s : vote->scores.at) s = kNoScore;
  return ScoreOrientations(samples, vote, context, image, skipCut) == PGORIENT_STATUS_OK;
}

}  // namespace pgorient

#endif
