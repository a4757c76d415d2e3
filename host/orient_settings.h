// OrientSettings: how OrientPage goes about one page.
#ifndef PGORIENT_HOST_ORIENT_SETTINGS_H
#define PGORIENT_HOST_ORIENT_SETTINGS_H

#include <cstdint>
#include <vector>

#include "page_tries.h"
#include "pgorient/pgorient.h"
#include "vote_recorder.h"

namespace pgorient_host {

enum class ZoneSource { kNone, kGiven, kAuto };

struct OrientSettings {
  int32_t thresholdMode = 0;  // AutoOrient's second argument
  ZoneSource zoneSource = ZoneSource::kNone;
  std::vector<OrtZone> givenZones;  // for ZoneSource::kGiven
  std::vector<PageTry> tries = DefaultTries();
  // Tesseract readings a page may take over all its tries (0: no limit).
  // When they are spent the list of tries ends and the page is undecided:
  // a count, not a time, so that answers never depend on the machine's load.
  int readingBudget = 0;
  // zoneCount without zones: it seeds the sample search and bounds the
  // attempts to min(15, n + 5); 10 allows all fifteen.
  int32_t searchCount = 10;
  // Sees every request of every call with the sample it belongs to (the
  // debug picture).
  SampleObserver* observer = nullptr;
  // Times one more call whose answers all come from memory: the library's
  // own share of a page's time.
  bool measureLibrary = false;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_ORIENT_SETTINGS_H
