// OrientSettings: how OrientPage goes about one page.
#ifndef PGORIENT_HOST_ORIENT_SETTINGS_H
#define PGORIENT_HOST_ORIENT_SETTINGS_H

#include <cstdint>
#include <string>
#include <vector>

#include "page_tries.h"
#include "pgorient/pgorient.h"
#include "vote_recorder.h"

namespace pgorient_host {

enum class ZoneSource { kNone, kGiven, kAuto };

// A reading of a common length takes about 15 ms on one thread, so 230 of
// them keep most pages under 3 s with their layout analysis. Measured on
// tuning seeds 115 and 116 against 250 readings of any length: with the
// default auto it turns 6 right pages of 2912 undecided and pages over 3 s
// go from 35 to 26; with the language given no answer changes and pages
// over 3 s go from 33 to 14. No other answer changes.
constexpr int kDefaultReadingBudget = 230;

// Readings a page may take before any window backs an orientation; past
// them it ends undecided. Measured on tuning seeds 105 and 106 (3328 files,
// with the default auto and with the language given), as 180 readings of
// any length: it ends 612 pages that would have read on to the whole budget
// and stayed undecided (42500 readings, mostly Korean pages under auto,
// photographs and light prints) and 24 that a later try would have decided
// right; no other answer changes.
constexpr int kUnbackedReadings = 180;

// The same for a page read in one language, which has no other language's
// tries left to back a window late. Chosen on tuning seed 115 (1872 pages
// that are not Korean) against 180: with the language given no answer
// changed and pages over 3 s went from 16 to 6; under auto the same limit
// turned 7 right pages undecided, so auto keeps 180. On seeds 147 and 148,
// generated after the choice (3744 pages), the language given lost 4 right
// pages to undecided and its pages over 3 s went from 25 to 11.
constexpr int kOneLanguageUnbackedReadings = 150;

// Tesseract's layout analysis takes seconds at 600 dpi: a finer page is
// analysed halved until it is not.
constexpr int kMostLayoutDpi = 300;

struct OrientSettings {
  int32_t thresholdMode = 0;  // AutoOrient's second argument
  ZoneSource zoneSource = ZoneSource::kNone;
  std::vector<OrtZone> givenZones;  // for ZoneSource::kGiven
  std::vector<PageTry> tries = DefaultTries();
  // Tesseract readings a page may take over all its tries, weighed by
  // their length (ReadingWeight; 0: no limit). When they are spent the list
  // of tries ends and the page is undecided: a count, not a time, so that
  // answers never depend on the machine's load.
  int readingBudget = kDefaultReadingBudget;
  // While no window backs any orientation, the budget is at most this,
  // weighed the same way (0: only the budget): with the language chosen
  // per page, and with one language.
  int unbackedReadings = kUnbackedReadings;
  int oneLanguageUnbackedReadings = kOneLanguageUnbackedReadings;
  // A page is decided once enough windows back one orientation (the try
  // that would decide it says how many): accepted samples or lines of
  // different images whose best position it is and whose reading there
  // holds at least backingCjk CJK characters, from the tries that decided
  // it so far. One window, however often the library cut it, is one piece
  // of evidence.
  int backingCjk = 3;
  // Windows a decision needs beyond its try's own, for a page whose
  // readings are less to be trusted.
  int extraWindows = 0;
  // The finest resolution the page's layout is analysed at.
  int mostLayoutDpi = kMostLayoutDpi;
  // With the language chosen per page: the one the file's previous page
  // settled on, read first (empty for none). Nothing is shared across files.
  std::string languageGuess;
  // Sees every request of every call with the sample it belongs to (the
  // debug picture).
  SampleObserver* observer = nullptr;
  // Times one more call whose answers all come from memory: the library's
  // own share of a page's time.
  bool measureLibrary = false;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_ORIENT_SETTINGS_H
