// Gathering the windows behind a page's decided orientations.
#include "decision_backing.h"

#include "library_rules.h"

namespace pgorient_host {

bool DecisionBacking::Backs(const RecordedSample& voter, int32_t orientation) const {
  const int best = BestPosition(voter.scores);
  return best == orientation && voter.cjk[static_cast<size_t>(best)] >= cjk_;
}

int DecisionBacking::Needed(int32_t orientation, const WindowsNeeded& need) const {
  // The mask wraps the half turn: for orientation 3, (3 + 2) & 3 is 1, so with windows 2 and
  // halfTurn 1 an earlier decision for 1 raises the need to 3.
  return need.windows + (decided_[(orientation + 2) & 3] ? need.halfTurn : 0);
}

bool DecisionBacking::Add(int32_t orientation, const std::vector<RecordedSample>& voters,
                          const WindowsNeeded& need) {
  std::set<uint64_t>& windows = backing_[orientation & 3];
  // The set keeps one entry per fingerprint, so a window cut again, in this try or an earlier one,
  // adds nothing to the count.
  for (const RecordedSample& voter : voters)
    if (Backs(voter, orientation)) windows.insert(voter.window);
  const bool backed = static_cast<int>(windows.size()) >= Needed(orientation, need);
  decided_[orientation & 3] = true;
  return backed;
}

bool DecisionBacking::Reaches(const std::vector<const RecordedSample*>& voters,
                              const WindowsNeeded& need) const {
  for (int32_t orientation = 0; orientation < 4; ++orientation) {
    // Works on a copy, since the call is still in progress and its samples must not count as
    // gathered until Add gets them.
    std::set<uint64_t> windows = backing_[orientation];
    for (const RecordedSample* voter : voters)
      if (Backs(*voter, orientation)) windows.insert(voter->window);
    if (static_cast<int>(windows.size()) >= Needed(orientation, need)) return true;
  }
  return false;
}

// Looks at windows only, so it can stay true after Add has marked an orientation as decided.
bool DecisionBacking::empty() const {
  for (const std::set<uint64_t>& windows : backing_)
    if (!windows.empty()) return false;
  return true;
}

}  // namespace pgorient_host
