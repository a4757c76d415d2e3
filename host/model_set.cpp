// The language choice and loading the horizontal and vertical models of it.
#include "model_set.h"

#include <algorithm>
#include <stdexcept>

namespace pgorient_host {

// Turns the language option into a list of names and loads two models for each. A Language is an
// index into that list, and the same index finds the model pair in models_, so the order fixed by
// ParseLanguageChoice must not change after loading. Only the parser checks names against the
// known list.
const std::vector<std::string>& KnownLanguages() {
  static const std::vector<std::string> languages = {"chi_sim", "chi_tra", "jpn", "kor"};
  return languages;
}

namespace {

void CheckKnown(const std::string& name) {
  const std::vector<std::string>& known = KnownLanguages();
  if (std::find(known.begin(), known.end(), name) == known.end())
    throw std::invalid_argument(
        "The language must be chi_sim, chi_tra, jpn, kor, auto or "
        "auto:LANG,LANG..., not " +
        name + ".");
}

}  // namespace

LanguageChoice ParseLanguageChoice(const std::string& text) {
  LanguageChoice choice;
  if (text == "auto") return {{"chi_sim", "jpn"}, true};
  if (text.rfind("auto:", 0) != 0) {
    CheckKnown(text);
    return {{text}, false};
  }
  choice.automatic = true;
  // Skips the five characters of "auto:".
  size_t from = 5;
  // The <= lets an empty tail or a trailing comma yield an empty name, which CheckKnown rejects.
  while (from <= text.size()) {
    // For "auto:jpn,kor" (12 characters) from is 5, then 9; the second find gives npos, capped to
    // 12, and from = 13 ends the loop.
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string name = text.substr(from, comma - from);
    CheckKnown(name);
    if (std::find(choice.languages.begin(), choice.languages.end(), name) == choice.languages.end())
      choice.languages.push_back(name);
    from = comma + 1;
  }
  // Repeats were dropped above, so "auto:jpn,jpn" fails here too.
  if (choice.languages.size() < 2)
    throw std::invalid_argument("auto: needs at least two languages, as in auto:chi_tra,jpn.");
  return choice;
}

ModelSet::ModelSet(const std::string& tessdataDir, LanguageChoice choice)
    : choice_(std::move(choice)) {
  // Horizontal before vertical for each name: Get relies on this order.
  for (const std::string& name : choice_.languages)
    for (const char* suffix : {"", "_vert"})
      models_.push_back(std::make_unique<TesseractModel>(tessdataDir, name + suffix));
}

const std::string& ModelSet::Name(Language language) const {
  return choice_.languages.at(static_cast<size_t>(language));
}

std::optional<Language> ModelSet::Find(const std::string& name) const {
  const auto found = std::find(choice_.languages.begin(), choice_.languages.end(), name);
  if (found == choice_.languages.end()) return std::nullopt;
  return static_cast<Language>(found - choice_.languages.begin());
}

// Language 1, vertical, is entry 3; at() throws std::out_of_range for an index outside the list.
TesseractModel& ModelSet::Get(Language language, bool vertical) {
  return *models_.at(static_cast<size_t>(2 * language + (vertical ? 1 : 0)));
}

}  // namespace pgorient_host
