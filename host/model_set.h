// ModelSet: the Tesseract models of the chosen languages, horizontal and
// vertical, each loaded once for the whole run.
#ifndef PGORIENT_HOST_MODEL_SET_H
#define PGORIENT_HOST_MODEL_SET_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tesseract_model.h"

namespace pgorient_host {

// A language's place in its ModelSet's list.
using Language = int;

// The languages the host reads: Tesseract's CJK models, each with a _vert
// model beside it.
const std::vector<std::string>& KnownLanguages();

// One language, or with automatic the candidates chosen from per page.
struct LanguageChoice {
  std::vector<std::string> languages;
  bool automatic = false;
};

// "chi_sim", "chi_tra", "jpn", "kor", "auto" (among chi_sim, jpn and chi_tra) or
// "auto:chi_tra,jpn,kor" (among those given). Throws std::invalid_argument
// with one sentence.
LanguageChoice ParseLanguageChoice(const std::string& text);

class ModelSet {
 public:
  // Loads every model the choice needs. Throws std::runtime_error.
  ModelSet(const std::string& tessdataDir, LanguageChoice choice);

  bool automatic() const { return choice_.automatic; }
  int count() const { return static_cast<int>(choice_.languages.size()); }
  const std::vector<std::string>& names() const { return choice_.languages; }
  const std::string& Name(Language language) const;
  std::optional<Language> Find(const std::string& name) const;
  TesseractModel& Get(Language language, bool vertical);

 private:
  LanguageChoice choice_;
  std::vector<std::unique_ptr<TesseractModel>> models_;  // [2 * language + vertical]
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_MODEL_SET_H
