// ScoreOrientations: cuts one sample, shows it to the recognizer unturned and
// after one, two and three clockwise quarter turns, and keeps four scores.
#include "recog/score_orientations.h"

#include "image/quarter_turn.h"
#include "state/ort_state.h"
#include "util/ort_rect.h"

namespace pgorient {

namespace {

// Shows the image in positions 0 to 3, turning it once more before each
// position after the first; its text lines alternate direction with every
// turn, starting from lineDir.
int32_t ScoreFourPositions(OrientVote* vote, RecogContext* context, COrtImage* image,
                           int32_t lineDir) {
  for (int32_t i = 0; i < 4; ++i) {
    image->orientIndex = i;
    if (i > 0) {
      image->dirFlag = lineDir ^ (i & 1);
      const int32_t turned = TurnQuarterClockwise(image);
      if (turned != PGORIENT_STATUS_OK) return turned;
    }
    context->RecognizeSample(*image);
    vote->scores.at[i] = context->MeanCandidateDistance();
    context->results.Release();
  }
  return PGORIENT_STATUS_OK;
}

}  // namespace

int32_t ScoreOrientations(const OrtRect* samples, OrientVote* vote, RecogContext* context,
                          COrtImage* image, int32_t skipCut) {
  const bool cut = (skipCut & 0xFF) == 0;
  const OrtRect& horzRect = samples[0];
  const OrtRect& vertRect = samples[1];

  if (!IsDegenerate(horzRect)) {
    image->dirFlag = 0;
    if (cut &&
        (image->Cut(ortState.param.pageRows, horzRect) == 0 || image->EraseRuleLines(1) == 0)) {
      return PGORIENT_STATUS_NOTHING_TO_DO;
    }
    const int32_t status = ScoreFourPositions(vote, context, image, 0);
    if (status != PGORIENT_STATUS_OK) return status;
  }

  if (IsDegenerate(vertRect)) return PGORIENT_STATUS_OK;
  image->dirFlag = 1;
  if (cut &&
      (image->Cut(ortState.param.pageRows, vertRect) == 0 || image->EraseRuleLines(0) == 0)) {
    return PGORIENT_STATUS_NO_MEMORY;
  }
  return ScoreFourPositions(vote, context, image, 1);
}

}  // namespace pgorient
