// Gathering the windows behind a page's decided orientations.
#include "decision_backing.h"

#include "library_rules.h"

namespace pgorient_host {

bool DecisionBacking::Add(int32_t orientation, const std::vector<RecordedSample>& voters) {
  std::set<uint64_t>& windows = backing_[orientation & 3];
  for (const RecordedSample& voter : voters) {
    const int best = BestPosition(voter.scores);
    if (best == orientation && voter.cjk[static_cast<size_t>(best)] >= cjk_)
      windows.insert(voter.window);
  }
  return static_cast<int>(windows.size()) >= windows_;
}

}  // namespace pgorient_host
