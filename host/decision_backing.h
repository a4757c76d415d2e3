// DecisionBacking: the windows behind each orientation a page's tries have
// decided so far. The library lets a call decide on one window cut several
// times over, or on samples that read a few Latin letters; a page is taken
// as decided only once enough different windows with CJK text back one
// orientation, gathered over the tries.
#ifndef PGORIENT_HOST_DECISION_BACKING_H
#define PGORIENT_HOST_DECISION_BACKING_H

#include <cstdint>
#include <set>
#include <vector>

#include "vote_recorder.h"

namespace pgorient_host {

// What a try's decision must rest on: this many different windows, and
// halfTurn more when an earlier call decided the opposite orientation.
struct WindowsNeeded {
  int windows = 2;
  int halfTurn = 0;
};

class DecisionBacking {
 public:
  // cjk: the CJK characters a window's reading at its best position must
  // hold to back that orientation.
  explicit DecisionBacking(int cjk) : cjk_(cjk) {}

  // A call decided orientation on these accepted samples and lines; each
  // one whose best position it is and that reads enough CJK there backs
  // it. True once the orientation has the windows needed behind it.
  bool Add(int32_t orientation, const std::vector<RecordedSample>& voters,
           const WindowsNeeded& need);

  // True when these accepted samples of a call in progress, with the windows
  // gathered so far, already back some orientation with the windows needed:
  // the call's further samples can tell nothing the decision needs.
  bool Reaches(const std::vector<const RecordedSample*>& voters, const WindowsNeeded& need) const;

  // True while no window backs any orientation.
  bool empty() const;

 private:
  bool Backs(const RecordedSample& voter, int32_t orientation) const;
  int Needed(int32_t orientation, const WindowsNeeded& need) const;

  int cjk_;
  std::set<uint64_t> backing_[4];  // window fingerprints, by orientation
  bool decided_[4] = {};           // by some call, backed or not
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_DECISION_BACKING_H
