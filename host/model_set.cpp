// Loading the horizontal and vertical models of the chosen languages.
#include "model_set.h"

#include <stdexcept>

namespace pgorient_host {

std::string ModelName(Language language, bool vertical) {
  return std::string(LanguageName(language)) + (vertical ? "_vert" : "");
}

const char* LanguageName(Language language) {
  return language == Language::kChineseSimplified ? "chi_sim" : "jpn";
}

LanguageChoice ParseLanguageChoice(const std::string& text) {
  if (text == "chi_sim") return LanguageChoice::kChineseSimplified;
  if (text == "jpn") return LanguageChoice::kJapanese;
  if (text == "auto") return LanguageChoice::kAuto;
  throw std::invalid_argument("The language must be chi_sim, jpn or auto, not " + text + ".");
}

ModelSet::ModelSet(const std::string& tessdataDir, LanguageChoice choice) : choice_(choice) {
  for (Language language : {Language::kChineseSimplified, Language::kJapanese}) {
    const bool wanted =
        choice == LanguageChoice::kAuto || (language == Language::kChineseSimplified) ==
                                               (choice == LanguageChoice::kChineseSimplified);
    if (!wanted) continue;
    for (bool vertical : {false, true}) {
      models_[static_cast<int>(language)][vertical ? 1 : 0] =
          std::make_unique<TesseractModel>(tessdataDir, ModelName(language, vertical));
    }
  }
}

bool ModelSet::Has(Language language) const {
  return models_[static_cast<int>(language)][0] != nullptr;
}

TesseractModel& ModelSet::Get(Language language, bool vertical) {
  auto& model = models_[static_cast<int>(language)][vertical ? 1 : 0];
  if (!model)
    throw std::logic_error("The model " + ModelName(language, vertical) + " was not loaded.");
  return *model;
}

}  // namespace pgorient_host
