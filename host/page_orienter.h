// OrientPage: AutoOrient calls on a 1-bit page with Tesseract as the
// recognizer and Tesseract's layout for the fallback pass, and what they gave.
#ifndef PGORIENT_HOST_PAGE_ORIENTER_H
#define PGORIENT_HOST_PAGE_ORIENTER_H

#include <cstdint>
#include <optional>
#include <vector>

#include "leptonica_handles.h"
#include "model_set.h"
#include "pgorient/pgorient.h"
#include "sample_trace.h"

namespace pgorient_host {

enum class ZoneSource { kNone, kGiven, kAuto };

struct OrientSettings {
  int32_t thresholdMode = 0;  // AutoOrient's second argument
  ZoneSource zoneSource = ZoneSource::kNone;
  std::vector<OrtZone> givenZones;  // for ZoneSource::kGiven
  bool hostLayout = true;           // Tesseract's layout for the fallback pass
  // Without zones: a page still undecided once the layout is at hand is
  // asked once more with the layout's text blocks as zones.
  bool layoutZones = true;
  // A page still undecided after every try is tried again with its strokes
  // thickened by a 2 x 2 dilation.
  bool thickenedRetry = true;
  // zoneCount without zones: it seeds the sample search and bounds the
  // attempts to min(15, n + 5); 10 allows all fifteen.
  int32_t searchCount = 10;
  // Sees the requests of every AutoOrient call (the debug picture).
  SampleTrace* trace = nullptr;
  // Times one more call whose answers all come from memory: the library's
  // own share of a page's time.
  bool measureLibrary = false;
};

struct PageOutcome {
  int32_t status = 0;
  int32_t orientation = 0;  // 0 to 3
  bool decided = false;     // status 0 and the library named an orientation
  int samples = 0;          // samples and lines read in four turns: requests / 4
  int requests = 0;         // recognizer calls of the call that answered
  int readings = 0;         // images Tesseract read (a repeated image is read once)
  double ms = 0;            // layout analysis and the AutoOrient calls
  double layoutMs = 0;      // the layout analysis alone
  double libraryMs = -1;    // with measureLibrary: the call with answers at once
  std::optional<Language> language;
  int layoutLines = 0;
  bool thickened = false;  // decided (or not) on the thickened page
};

// page must be 1 bit deep; its resolution is the page's (both axes > 0).
PageOutcome OrientPage(ModelSet& models, Pix* page, const OrientSettings& settings);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_ORIENTER_H
