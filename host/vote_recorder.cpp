// Grouping a call's requests into samples and scoring them as the library does.
#include "vote_recorder.h"

#include "cjk_script.h"

namespace pgorient_host {
namespace {

// FNV-1a over the image's size, direction and pixels (the bits past a row's
// last pixel left out).
uint64_t Fingerprint(const RecogRequest& request) {
  uint64_t hash = 14695981039346656037ull;
  auto add = [&](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
  // Size and direction go in first, low byte first whatever the platform, so equal pixel bytes
  // under another shape or direction are hashed as different input.
  for (int32_t value : {request.width, request.height, int32_t{request.direction}})
    for (int shift = 0; shift < 32; shift += 8) add(static_cast<uint8_t>(value >> shift));
  if (request.rows == nullptr || request.width <= 0) return hash;
  const int32_t bytes = (request.width + 7) / 8;
  // Width 10 takes 2 bytes and shifts by 6, so the mask 0xC0 keeps the last two pixels; width 16
  // shifts by 0 and keeps the whole byte.
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << (bytes * 8 - request.width));
  for (int32_t y = 0; y < request.height; ++y) {
    for (int32_t b = 0; b + 1 < bytes; ++b) add(request.rows[y][b]);
    add(static_cast<uint8_t>(request.rows[y][bytes - 1] & lastMask));
  }
  return hash;
}

}  // namespace

void VoteRecorder::StartCall(const OrientParam& param, int32_t thresholdMode) {
  thresholdMode_ = thresholdMode;
  samples_.clear();
  pendingLine_ = false;
  // The observer and the goal stay set from call to call; only what was recorded is reset.
  reached_ = false;
  if (observer_ != nullptr) observer_->StartCall(param);
}

void VoteRecorder::LineDrawn(int zone, int lineIndex, const OrtRect& rect) {
  // The line is only held here. The next Read turns it into a sample, so a line that is never read
  // leaves no entry in samples_.
  line_ = RecordedSample{};
  line_.line = true;
  line_.zone = zone;
  line_.lineIndex = lineIndex;
  line_.lineRect = rect;
  pendingLine_ = true;
}

void VoteRecorder::Read(const RecogRequest& request, const std::vector<RecognizedSymbol>& symbols) {
  // A pending line opens a new sample even when the last one has fewer than four readings; that
  // one then stays incomplete and is never accepted.
  if (samples_.empty() || samples_.back().positions >= 4 || pendingLine_) {
    RecordedSample sample;
    if (pendingLine_) sample = line_;
    pendingLine_ = false;
    sample.vertical = request.direction == 1;
    sample.window = Fingerprint(request);
    samples_.push_back(sample);
  }
  RecordedSample& sample = samples_.back();
  if (sample.positions < 4) {
    const size_t position = static_cast<size_t>(sample.positions);
    sample.scores[position] = MeanDistance(symbols);
    for (const RecognizedSymbol& symbol : symbols)
      sample.cjk[position] += IsCjk(symbol.code) ? 1 : 0;
  }
  ++sample.positions;
  if (sample.positions == 4) {
    sample.accepted = sample.line ? LineScoresAccepted(sample.scores, thresholdMode_)
                                  : SampleScoresAccepted(sample.scores, thresholdMode_);
    // The goal is asked only after a newly accepted sample, and no more once it has been met, so
    // reached_ holds until StartCall.
    if (sample.accepted && goal_ && !reached_) reached_ = goal_(Accepted());
  }
  if (observer_ != nullptr) observer_->Shown(request, samples_.size() - 1, sample);
}

// The pointers lead into samples_, so a later Read that adds a sample, or StartCall, can leave
// them dangling. AcceptedVotes copies the scores instead.
std::vector<const RecordedSample*> VoteRecorder::Accepted() const {
  std::vector<const RecordedSample*> accepted;
  for (const RecordedSample& sample : samples_)
    if (sample.positions == 4 && sample.accepted) accepted.push_back(&sample);
  return accepted;
}

std::vector<Scores> VoteRecorder::AcceptedVotes() const {
  std::vector<Scores> votes;
  for (const RecordedSample& sample : samples_)
    if (sample.positions == 4 && sample.accepted) votes.push_back(sample.scores);
  return votes;
}

}  // namespace pgorient_host
