// PageOutcome: what OrientPage found for one page and what it cost.
#ifndef PGORIENT_HOST_PAGE_OUTCOME_H
#define PGORIENT_HOST_PAGE_OUTCOME_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model_set.h"
#include "vote_recorder.h"

namespace pgorient_host {

struct PageOutcome {
  int32_t status = 0;
  int32_t orientation = 0;  // 0 to 3
  bool decided = false;     // a try's rule took the library's answer
  std::string decidedBy;    // that try's name; empty when undecided
  int samples = 0;          // samples and lines read in four turns: requests / 4
  int requests = 0;         // recognizer calls of the last call
  int readings = 0;         // images Tesseract read (a repeated image is read once)
  double ms = 0;            // layout analysis and the AutoOrient calls
  double layoutMs = 0;      // the layout analysis alone
  double libraryMs = -1;    // with measureLibrary: the last call with answers at once
  std::optional<Language> language;
  int layoutLines = 0;                      // lines Tesseract found on the last call's bitmap
  std::vector<RecordedSample> lastSamples;  // what the last call read
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_OUTCOME_H
