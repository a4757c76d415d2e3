// Grouping a call's requests into samples and scoring them as the library does.
#include "vote_recorder.h"

namespace pgorient_host {

void VoteRecorder::StartCall(const OrientParam& param, int32_t thresholdMode) {
  thresholdMode_ = thresholdMode;
  samples_.clear();
  pendingLine_ = false;
  if (observer_ != nullptr) observer_->StartCall(param);
}

void VoteRecorder::LineDrawn(int zone, int lineIndex, const OrtRect& rect) {
  line_ = RecordedSample{};
  line_.line = true;
  line_.zone = zone;
  line_.lineIndex = lineIndex;
  line_.lineRect = rect;
  pendingLine_ = true;
}

void VoteRecorder::Read(const RecogRequest& request, const std::vector<RecognizedSymbol>& symbols) {
  if (samples_.empty() || samples_.back().positions >= 4 || pendingLine_) {
    RecordedSample sample;
    if (pendingLine_) sample = line_;
    pendingLine_ = false;
    sample.vertical = request.direction == 1;
    samples_.push_back(sample);
  }
  RecordedSample& sample = samples_.back();
  if (sample.positions < 4)
    sample.scores[static_cast<size_t>(sample.positions)] = MeanDistance(symbols);
  ++sample.positions;
  if (sample.positions == 4)
    sample.accepted = sample.line ? LineScoresAccepted(sample.scores, thresholdMode_)
                                  : SampleScoresAccepted(sample.scores, thresholdMode_);
  if (observer_ != nullptr) observer_->Shown(request, samples_.size() - 1, sample);
}

std::vector<Scores> VoteRecorder::AcceptedVotes() const {
  std::vector<Scores> votes;
  for (const RecordedSample& sample : samples_)
    if (sample.positions == 4 && sample.accepted) votes.push_back(sample.scores);
  return votes;
}

}  // namespace pgorient_host
