// ScoreOrientations: one sample shown in four quarter turns, four scores.
#ifndef PGORIENT_RECOG_SCORE_ORIENTATIONS_H
#define PGORIENT_RECOG_SCORE_ORIENTATIONS_H

#include <cstdint>

#include "decide/orient_vote.h"
#include "image/dib.h"
#include "pgorient/pgorient.h"
#include "recog/recog_context.h"

namespace pgorient {

// samples: horzRect then vertRect. 0 done; 2 horizontal cut or erase failed;
// 4 vertical cut or erase, or a quarter turn, failed.
int32_t ScoreOrientations(const OrtRect* samples, OrientVote* vote, RecogContext* context,
                          COrtImage* image, int32_t skipCut);

}  // namespace pgorient

#endif
