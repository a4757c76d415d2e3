// Gathering the windows behind a page's decided orientations.
#include "decision_backing.h"

#include "library_rules.h"

namespace pgorient_host {

bool DecisionBacking::Backs(const RecordedSample& voter, int32_t orientation) const {
  const int best = BestPosition(voter.scores);
  return best == orientation && voter.cjk[static_cast<size_t>(best)] >= cjk_;
}

bool DecisionBacking::Add(int32_t orientation, const std::vector<RecordedSample>& voters,
                          int windowsNeeded) {
  std::set<uint64_t>& windows = backing_[orientation & 3];
  for (const RecordedSample& voter : voters)
    if (Backs(voter, orientation)) windows.insert(voter.window);
  return static_cast<int>(windows.size()) >= windowsNeeded;
}

bool DecisionBacking::Reaches(const std::vector<const RecordedSample*>& voters,
                              int windowsNeeded) const {
  for (int32_t orientation = 0; orientation < 4; ++orientation) {
    std::set<uint64_t> windows = backing_[orientation];
    for (const RecordedSample* voter : voters)
      if (Backs(*voter, orientation)) windows.insert(voter->window);
    if (static_cast<int>(windows.size()) >= windowsNeeded) return true;
  }
  return false;
}

bool DecisionBacking::empty() const {
  for (const std::set<uint64_t>& windows : backing_)
    if (!windows.empty()) return false;
  return true;
}

}  // namespace pgorient_host
