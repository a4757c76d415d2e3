// The language choice and loading the horizontal and vertical models of it.
#include "model_set.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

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

// Loading more models at once than there are processors to run them only
// makes them take turns, at a cost.
size_t UsableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

LanguageChoice ParseLanguageChoice(const std::string& text) {
  LanguageChoice choice;
  if (text == "auto") return {{"chi_sim", "jpn", "chi_tra"}, true};
  if (text.rfind("auto:", 0) != 0) {
    CheckKnown(text);
    return {{text}, false};
  }
  choice.automatic = true;
  size_t from = 5;
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string name = text.substr(from, comma - from);
    CheckKnown(name);
    if (std::find(choice.languages.begin(), choice.languages.end(), name) == choice.languages.end())
      choice.languages.push_back(name);
    from = comma + 1;
  }
  if (choice.languages.size() < 2)
    throw std::invalid_argument("auto: needs at least two languages, as in auto:chi_tra,jpn.");
  return choice;
}

ModelSet::ModelSet(const std::string& tessdataDir, LanguageChoice choice)
    : choice_(std::move(choice)) {
  std::vector<std::string> files;
  for (const std::string& name : choice_.languages)
    for (const char* suffix : {"", "_vert"}) files.push_back(name + suffix);
  // A model takes about 125 ms to load, most of what a one-page run spends
  // before its first reading, and each loads on its own, so they load side
  // by side, one per processor this process may use. A model that fails
  // reports as it would loading one after another: the first in the list.
  models_.resize(files.size());
  std::vector<std::exception_ptr> failures(files.size());
  std::atomic<size_t> next{0};
  const auto loadRest = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      try {
        models_[i] = std::make_unique<TesseractModel>(tessdataDir, files[i]);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> loaders;
  const size_t helpers = std::min(files.size(), UsableProcessors()) - 1;
  try {
    while (loaders.size() < helpers) loaders.emplace_back(loadRest);
  } catch (const std::system_error&) {
    // No thread to spare: the ones started and this one load the rest.
  }
  loadRest();
  for (std::thread& loader : loaders) loader.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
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
