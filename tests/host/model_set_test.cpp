// The language choice: one language, auto among the default three, or auto
// among a list; anything else refused with a sentence. Loading its models.
#include "model_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "host_test_support.h"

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
      {"auto", {"chi_sim", "jpn", "chi_tra"}, true},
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

// The models load side by side; which one failed first in time must not
// decide the sentence: it names the first missing model in the list.
TEST(ModelSetTest, AMissingModelIsReportedInListOrder) {
  PGORIENT_REQUIRE_TEST_DATA();
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "models_without_vertical";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* model : {"chi_sim", "jpn"})
    fs::create_symlink(fs::path(DefaultTessdataDir()) / (std::string(model) + ".traineddata"),
                       dir / (std::string(model) + ".traineddata"));
  for (int run = 0; run < 3; ++run) {
    try {
      ModelSet models(dir.string(), ParseLanguageChoice("auto"));
      FAIL() << "loaded without the vertical models";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("chi_sim_vert is missing"), std::string::npos)
          << error.what();
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pgorient_host
