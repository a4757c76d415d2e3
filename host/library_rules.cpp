// The library's acceptance, consistency and decision rules from the host's side.
#include "library_rules.h"

#include <algorithm>

namespace pgorient_host {
namespace {

int Unscored(const Scores& scores) {
  return static_cast<int>(
      std::count_if(scores.begin(), scores.end(), [](double score) { return score > 254.9; }));
}

// The lowest score and its position, the first of equals.
int Lowest(const Scores& scores, double& low) {
  low = 255.0;
  int at = 0;
  for (int i = 0; i < 4; ++i)
    if (scores[static_cast<size_t>(i)] < low) {
      low = scores[static_cast<size_t>(i)];
      at = i;
    }
  return at;
}

double NextAfter(const Scores& scores, int lowest) {
  double next = 255.0;
  for (int i = 0; i < 4; ++i)
    if (i != lowest) next = std::min(next, scores[static_cast<size_t>(i)]);
  return next;
}

struct Ranking {
  int best, bestScore, second, secondScore, gap;
};

// Positions by score, lowest first; equal scores rank 1, 0, 2, 3 as the
// library ranks them. Scores are truncated as the library truncates them.
Ranking Rank(const Scores& s) {
  size_t order[4] = {1, 0, 2, 3};
  std::stable_sort(order, order + 4, [&](size_t a, size_t b) { return s[a] < s[b]; });
  return {static_cast<int>(order[0]), static_cast<int>(s[order[0]]), static_cast<int>(order[1]),
          static_cast<int>(s[order[1]]), static_cast<int>(s[order[2]] - s[order[1]])};
}

// The lowest position, the first of equals. With truncate, a later position
// must lie below the integer part of the lowest so far (the two-vote rule).
int LowestPosition(const Scores& s, bool truncate) {
  double low = 255.0;
  int at = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] < low) {
      at = static_cast<int>(i);
      low = truncate ? static_cast<double>(static_cast<int>(s[i])) : s[i];
    }
  return at;
}

}  // namespace

ThresholdSet ThresholdSetOf(int32_t thresholdMode) {
  if ((thresholdMode & 0xFFFF) != 0) return {70, 50, 130};
  return {28, 20, 50};
}

bool SampleScoresAccepted(const Scores& scores, int32_t thresholdMode) {
  const ThresholdSet limits = ThresholdSetOf(thresholdMode);
  if (Unscored(scores) >= 2) return false;
  double low = 0;
  const int lowest = Lowest(scores, low);
  if (low <= limits.clear) return NextAfter(scores, lowest) - low > limits.margin;
  Scores sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  const double a = sorted[0], b = sorted[1], c = sorted[2];
  return (b - a) - (c - b) >= limits.margin && a <= limits.best;
}

bool LineScoresAccepted(const Scores& scores, int32_t thresholdMode) {
  const ThresholdSet limits = ThresholdSetOf(thresholdMode);
  if (Unscored(scores) >= 2) return false;
  double low = 0;
  const int lowest = Lowest(scores, low);
  if (low > limits.best) return false;
  return NextAfter(scores, lowest) - low >= limits.margin;
}

bool ScoresClear(const Scores& scores, int32_t thresholdMode) {
  const ThresholdSet limits = ThresholdSetOf(thresholdMode);
  double low = 0;
  const int lowest = Lowest(scores, low);
  return low <= limits.clear && NextAfter(scores, lowest) - low > limits.margin;
}

double MeanDistance(const std::vector<RecognizedSymbol>& symbols) {
  if (symbols.empty()) return 255.0;
  double sum = 0;
  for (const RecognizedSymbol& symbol : symbols) sum += symbol.distance;
  return sum / static_cast<double>(symbols.size());
}

std::optional<int> AgreedPosition(const std::vector<Scores>& votes) {
  std::vector<Ranking> ranked;
  for (const Scores& vote : votes) ranked.push_back(Rank(vote));
  for (size_t a = 0; a < ranked.size(); ++a) {
    if (ranked[a].bestScore == 255) continue;
    for (size_t b = a + 1; b < ranked.size(); ++b)
      if (ranked[b].best == ranked[a].best && ranked[b].bestScore != ranked[a].bestScore)
        return ranked[a].best;
  }
  if (ranked.size() == 3) return std::nullopt;
  for (const Ranking& r : ranked)
    if (r.gap < 3 * (r.secondScore - r.bestScore) / 2) return r.best;
  return std::nullopt;
}

std::optional<int> ReplayDecision(const std::vector<Scores>& votes, bool zonesGiven) {
  // The result after the last consistency test: the library runs it after
  // every vote stored once there are three.
  std::optional<int> agreed;
  std::vector<Scores> stored;
  for (const Scores& vote : votes) {
    stored.push_back(vote);
    if (stored.size() >= 3) agreed = AgreedPosition(stored);
  }

  if (zonesGiven && RestsOnOneWindow(votes)) return LowestPosition(votes[0], false);
  if (votes.size() == 2) {
    const int first = LowestPosition(votes[0], true);
    if (first == LowestPosition(votes[1], true)) return first;
  }
  return agreed;
}

bool RestsOnOneWindow(const std::vector<Scores>& votes) {
  return votes.size() == 1 || (votes.size() == 3 && votes[0] == votes[1] && votes[1] == votes[2]);
}

}  // namespace pgorient_host
