// The language choice: one language, auto among the default pair, or auto
// among a list; anything else refused with a sentence.
#include "model_set.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pgorient_host {
namespace {

TEST(LanguageChoiceTest, ParsesFixedAutoAndListedChoices) {
  const struct {
    const char* text;
    std::vector<std::string> languages;
    bool automatic;
  } cases[] = {
      {"jpn", {"jpn"}, false},
      {"chi_tra", {"chi_tra"}, false},
      {"auto", {"chi_sim", "jpn"}, true},
      {"auto:chi_tra,jpn,kor", {"chi_tra", "jpn", "kor"}, true},
      {"auto:jpn,jpn,kor", {"jpn", "kor"}, true},
  };
  for (const auto& c : cases) {
    const LanguageChoice choice = ParseLanguageChoice(c.text);
    EXPECT_EQ(choice.languages, c.languages) << c.text;
    EXPECT_EQ(choice.automatic, c.automatic) << c.text;
  }
  for (const char* bad : {"eng", "auto:", "auto:jpn", "auto:jpn,eng", "auto:jpn,", ""})
    EXPECT_THROW(ParseLanguageChoice(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace pgorient_host
