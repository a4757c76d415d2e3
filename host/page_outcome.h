// PageOutcome: what OrientPage found for one page and what it cost.
#ifndef PGORIENT_HOST_PAGE_OUTCOME_H
#define PGORIENT_HOST_PAGE_OUTCOME_H

#include <cstdint>
#include <string>
#include <vector>

#include "reading_cost.h"
#include "vote_recorder.h"

namespace pgorient_host {

struct PageOutcome {
  int32_t status = 0;
  int32_t orientation = 0;     // 0 to 3
  bool decided = false;        // a try's rule took the library's answer
  std::string decidedBy;       // that try's name; empty when undecided
  int samples = 0;             // samples and lines read in four turns: requests / 4
  int requests = 0;            // recognizer calls of the last call
  int readings = 0;            // images Tesseract read (a repeated image is read once)
  double weighedReadings = 0;  // the same, weighed by length as the budget weighs them
  bool budgetSpent = false;    // the reading budget ended the tries
  double ms = 0;               // layout analysis and the AutoOrient calls
  double layoutMs = 0;         // the layout analysis alone
  ReadingCost cost;            // every reading
  ReadingCost settlingCost;    // the readings while the language was open
  // Readings and time after the first try: the retries.
  int retryReadings = 0;
  double retryMs = 0;
  double libraryMs = -1;  // with measureLibrary: the last call with answers at once
  std::string language;   // the page's language once settled, else empty
  int layoutLines = 0;    // lines Tesseract found on the last call's bitmap
  // The tries that ran, in order, with the readings each one took and
  // whether its call decided (before the backing rule).
  struct TryRun {
    std::string name;
    int readings = 0;
    bool decided = false;
  };
  std::vector<TryRun> tries;
  std::vector<RecordedSample> lastSamples;  // what the last call read
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_OUTCOME_H
