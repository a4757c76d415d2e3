// RecogContext::MeanCandidateDistance: how well the recognizer's top
// candidates fit the characters it reported for one showing of a sample.
#include <cstdint>

#include "decide/orient_vote.h"
#include "recog/recog_context.h"

namespace pgorient {

double RecogContext::MeanCandidateDistance() const {
  const int32_t n = results.count;
  double sum = 0.0;
  int32_t zeros = 0;
  for (int32_t i = 0; i < n; ++i) {
    const CharResult& r = results.data[i];
    const uint16_t candidateCode =
        static_cast<uint16_t>(r.candidate[0] | (static_cast<uint16_t>(r.candidate[1]) << 8));
    if (r.code != candidateCode) continue;
    const uint8_t distance = r.candidate[10];
    if (distance == 0) {
      ++zeros;
    } else {
      sum += distance;
    }
  }
  // Widened so that a huge list cannot overflow the 70 % bound.
  if (n == 0 || static_cast<int64_t>(zeros) > static_cast<int64_t>(n) * 70 / 100) return kNoScore;
  return sum / static_cast<double>(n - zeros);
}

}  // namespace pgorient
