// VoteRecorder: what the host saw of one AutoOrient call, from the requests
// it answered: every sample and drawn line in the order read, the four mean
// distances of the answers it gave, and whether the published acceptance
// test makes them a vote.
#ifndef PGORIENT_HOST_VOTE_RECORDER_H
#define PGORIENT_HOST_VOTE_RECORDER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "library_rules.h"
#include "pgorient/pgorient.h"

namespace pgorient_host {

struct RecordedSample {
  bool line = false;  // a line of the host's layout, drawn for the fallback pass
  int zone = -1, lineIndex = -1;
  OrtRect lineRect{};     // a drawn line's place on the page, inclusive
  bool vertical = false;  // its text runs vertically (unturned)
  int positions = 0;      // positions read, 4 when complete
  Scores scores = {255.0, 255.0, 255.0, 255.0};
  std::array<int, 4> cjk{};  // CJK characters reported at each position
  bool accepted = false;     // by the library's acceptance test for its kind
  // The unturned image's fingerprint: the library often cuts one window
  // again, and its copies are one piece of evidence, not several.
  uint64_t window = 0;
};

// Sees each call's page and each request together with the sample it
// belongs to (the debug picture locates samples on the page this way).
class SampleObserver {
 public:
  virtual ~SampleObserver() = default;
  // The page's rows are valid until the call ends.
  virtual void StartCall(const OrientParam& param) = 0;
  // sample is the request's sample as recorded so far, numbered from 0.
  virtual void Shown(const RecogRequest& request, size_t number, const RecordedSample& sample) = 0;
};

class VoteRecorder {
 public:
  // A new call on param's page: what the last one left is dropped.
  void StartCall(const OrientParam& param, int32_t thresholdMode);
  // The host drew a line of its layout (rect in page pixels) for the
  // fallback pass; the next four readings are that line's.
  void LineDrawn(int zone, int lineIndex, const OrtRect& rect);
  // A request and the symbols the host reported for it.
  void Read(const RecogRequest& request, const std::vector<RecognizedSymbol>& symbols);

  void set_observer(SampleObserver* observer) { observer_ = observer; }
  // Once the call's accepted samples reach this (checked after each one),
  // reached() is true until the next call.
  void set_goal(std::function<bool(const std::vector<const RecordedSample*>&)> goal) {
    goal_ = std::move(goal);
  }
  bool reached() const { return reached_; }
  const std::vector<RecordedSample>& samples() const { return samples_; }
  // The accepted samples and lines, in the order read, and their scores.
  std::vector<const RecordedSample*> Accepted() const;
  std::vector<Scores> AcceptedVotes() const;

 private:
  int32_t thresholdMode_ = 0;
  std::vector<RecordedSample> samples_;
  bool pendingLine_ = false;
  RecordedSample line_;
  SampleObserver* observer_ = nullptr;
  std::function<bool(const std::vector<const RecordedSample*>&)> goal_;
  bool reached_ = false;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_VOTE_RECORDER_H
