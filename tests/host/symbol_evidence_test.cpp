// Which symbols speak for a position: CJK characters and digits at their
// distance, anything else never surer than the non-CJK distance.
#include "symbol_evidence.h"

#include <gtest/gtest.h>

namespace pgorient_host {
namespace {

TEST(SymbolEvidenceTest, OnlyCjkAndDigitsKeepASureDistance) {
  const struct {
    char16_t code;
    uint8_t distance, evidence;
  } cases[] = {
      {u'\u4e2d', 3, 3},                // Han
      {u'\u306e', 10, 10},              // hiragana
      {u'\u30ab', 10, 10},              // katakana
      {u'\ud55c', 7, 7},                // hangul
      {u'7', 4, 4},                     // a digit
      {u'm', 4, kNonCjkDistance},       // a Latin letter read surely
      {u'-', 1, kNonCjkDistance},       // punctuation
      {u'\u3002', 2, kNonCjkDistance},  // a CJK full stop is a mark
      {u'g', 200, 200},                 // read badly: stays bad
  };
  for (const auto& c : cases) {
    const std::vector<RecognizedSymbol> evidence = AsEvidence({{c.code, c.distance}});
    ASSERT_EQ(evidence.size(), 1u);
    EXPECT_EQ(evidence[0].code, c.code);
    EXPECT_EQ(evidence[0].distance, c.evidence) << static_cast<int>(c.code);
  }
}

}  // namespace
}  // namespace pgorient_host
