// The orientation driver: up to fifteen sampling attempts, each scored in
// four positions and judged, stopping at the first agreement; then the
// fallback pass when no vote was collected, and the final decision.
#include "driver/orient_driver.h"

#include "decide/accept_scores.h"
#include "decide/decide_orientation.h"
#include "decide/vote_consistency.h"
#include "driver/fresh_scores.h"
#include "driver/host_lines.h"
#include "driver/orient_run.h"
#include "image/dib.h"
#include "recog/recog_context.h"
#include "sampling/content_box.h"
#include "sampling/random_sample.h"
#include "sampling/zone_sample.h"
#include "state/ort_state.h"
#include "util/random.h"
#include "util/record_array.h"

namespace pgorient {

namespace {

constexpr int32_t kMaxAttempts = 15;

enum class SamplingEnd {
  kDone,          // by agreement, by the attempt bound or by a failed zone sampler
  kNoUsableZone,  // the zones hold nothing to sample: the call ends with 0
  kNoMemory,      // a vote could not be stored: the call ends with 4
};

// min(15, zoneCount + 5), or 0 when that is not positive; zoneCount + 5
// cannot overflow below 10.
int32_t AttemptBound(int32_t zoneCount) {
  if (zoneCount >= kMaxAttempts - 5) return kMaxAttempts;
  return zoneCount + 5 > 0 ? zoneCount + 5 : 0;
}

enum class Draw { kReady, kNone, kNoUsableZone, kSamplerFailed };

// Asks the attempt's sampler for a sample; its code stays in run.status,
// except that a zone sampler failing without a code of its own leaves 29.
Draw DrawSample(OrientRun& run, int32_t attempt) {
  const OrientParam& param = ortState.param;
  if (param.zones == nullptr) {
    run.status = PickRandomSample(OrtRand());
    return run.status == PGORIENT_STATUS_OK ? Draw::kReady : Draw::kNone;
  }
  run.status = PickZoneSample(StateSamples(), param.zones, param.zoneCount, attempt);
  switch (run.status) {
    case PGORIENT_STATUS_OK:
      return Draw::kReady;
    case PGORIENT_STATUS_NO_SAMPLE:
      return Draw::kNone;
    case PGORIENT_STATUS_NOTHING_TO_DO:
      return Draw::kNoUsableZone;
    default:
      run.status = PGORIENT_STATUS_ZONE_SAMPLER_FAILED;
      return Draw::kSamplerFailed;
  }
}

SamplingEnd RunSampling(OrientRun& run, COrtImage& image) {
  const int32_t attempts = AttemptBound(ortState.param.zoneCount);
  for (int32_t attempt = 0; attempt < attempts; ++attempt) {
    const Draw draw = DrawSample(run, attempt);
    if (draw == Draw::kNoUsableZone) return SamplingEnd::kNoUsableZone;
    if (draw == Draw::kSamplerFailed) return SamplingEnd::kDone;
    if (draw == Draw::kNone) continue;
    run.vote.sampleNo = run.voteCounter;
    // The scoring gets its own copy: the samplers rewrite the pair in place.
    const OrtRect samples[2] = {ortState.horzRect, ortState.vertRect};
    if (!ScoreFreshly(samples, &run.vote, &run.context, &image, 0)) continue;
    if (!AcceptSampleScores(run.vote.scores, run.thresholds)) continue;
    if (run.votes.Append(run.vote) < 0) return SamplingEnd::kNoMemory;
    if (run.votes.count >= 3 && CheckVoteConsistency(run.votes) == 1) {
      run.status = PGORIENT_STATUS_OK;
      return SamplingEnd::kDone;
    }
    ++run.voteCounter;
  }
  return SamplingEnd::kDone;
}

}  // namespace

OrientOutcome RunOrientDriver(int32_t thresholdMode) {
  CRecordArray<OrientVote> votes;
  FindContentBox();
  RecogContext context;
  COrtImage image;
  image.xRes = ortState.param.xRes;
  image.yRes = ortState.param.yRes;
  context.InstallCallbacks(ortState.param.recognizer, ortState.param.lineImage);
  OrtSrand(static_cast<uint32_t>(ortState.param.zoneCount));
  OrientVote vote = {};
  OrientRun run = {votes, context, vote, ChooseThresholds(thresholdMode), 0, PGORIENT_STATUS_OK};

  // The working objects go back by their destructors on every return:
  // image, then context, then votes.
  switch (RunSampling(run, image)) {
    case SamplingEnd::kNoUsableZone:
      return OrientOutcome{PGORIENT_STATUS_OK, true};
    case SamplingEnd::kNoMemory:
      return OrientOutcome{PGORIENT_STATUS_NO_MEMORY, true};
    case SamplingEnd::kDone:
      break;
  }
  // Without a layout there are no host lines to fall back on.
  if (votes.count == 0 && ortState.param.layout != nullptr) VoteOnHostLines(run);
  return OrientOutcome{DecideOrientation(votes, run.status), false};
}

}  // namespace pgorient
