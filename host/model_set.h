// ModelSet: the Tesseract models of the chosen languages, horizontal and
// vertical, each loaded once for the whole run.
#ifndef PGORIENT_HOST_MODEL_SET_H
#define PGORIENT_HOST_MODEL_SET_H

#include <memory>
#include <string>

#include "tesseract_model.h"

namespace pgorient_host {

enum class Language { kChineseSimplified = 0, kJapanese = 1 };
enum class LanguageChoice { kChineseSimplified, kJapanese, kAuto };

// "chi_sim", "jpn_vert" and so on.
std::string ModelName(Language language, bool vertical);
const char* LanguageName(Language language);
// "chi_sim", "jpn" or "auto"; throws std::invalid_argument otherwise.
LanguageChoice ParseLanguageChoice(const std::string& text);

class ModelSet {
 public:
  // Loads every model the choice needs. Throws std::runtime_error.
  ModelSet(const std::string& tessdataDir, LanguageChoice choice);

  LanguageChoice choice() const { return choice_; }
  bool Has(Language language) const;
  TesseractModel& Get(Language language, bool vertical);

 private:
  LanguageChoice choice_;
  std::unique_ptr<TesseractModel> models_[2][2];  // [language][vertical]
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_MODEL_SET_H
