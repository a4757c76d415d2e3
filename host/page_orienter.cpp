// Setting up one AutoOrient call for a page and reading back its outcome.
#include "page_orienter.h"

#include <chrono>
#include <memory>
#include <stdexcept>

#include "host_callbacks.h"
#include "packed_bitmap.h"
#include "page_layout.h"
#include "page_recognizer.h"
#include "vote_replay.h"

namespace pgorient_host {
namespace {

// Put into orientation before the call: the library hands the caller's own
// value back when it decides nothing and no consistency test ran.
constexpr int32_t kUndecided = -1;

Language AnalyserLanguage(const ModelSet& models) {
  return models.Has(Language::kChineseSimplified) ? Language::kChineseSimplified
                                                  : Language::kJapanese;
}

}  // namespace

namespace {

struct CallResult {
  int32_t status;
  int32_t orientation;
  bool decided;  // the orientation is the library's decision, not a default
};

// trace is null only for the timing call, whose verdict is not looked at.
CallResult CallAutoOrient(OrientParam param, PageRecognizer& recognizer, const PageLayout* layout,
                          int32_t thresholdMode, SampleTrace* trace) {
  param.layout = layout != nullptr ? const_cast<PageLayout*>(layout)->host() : nullptr;
  recognizer.ResetRequests();
  if (trace != nullptr)
    trace->StartCall(param.pageRows, param.width, param.height, param.xRes, thresholdMode);
  HostCallbackScope scope(recognizer, layout, trace);
  const int32_t status = AutoOrient(&param, thresholdMode);
  scope.RethrowFailure();
  CallResult result{status, param.orientation, false};
  if (trace != nullptr && status == PGORIENT_STATUS_OK && recognizer.requests() > 0) {
    // A 0 that no agreement backs is the consistency test's "no agreement".
    const std::optional<int> replayed =
        ReplayDecision(AcceptedVotes(trace->samples()), param.zones != nullptr);
    result.decided = replayed && *replayed == result.orientation;
  }
  return result;
}

}  // namespace

PageOutcome OrientPage(ModelSet& models, Pix* page, const OrientSettings& settings) {
  if (page == nullptr || pixGetDepth(page) != 1)
    throw std::invalid_argument("The page is not 1 bit deep.");
  const int xRes = static_cast<int>(pixGetXRes(page));
  const int yRes = static_cast<int>(pixGetYRes(page));
  if (xRes <= 0 || yRes <= 0) throw std::invalid_argument("The page has no resolution.");

  PackedBitmap bitmap = PackedBitmap::FromPix(page);
  SampleTrace votesOnly(false);
  SampleTrace* trace = settings.trace != nullptr ? settings.trace : &votesOnly;
  PageRecognizer recognizer(models, yRes);
  TesseractModel& analyser = models.Get(AnalyserLanguage(models), false);

  const auto start = std::chrono::steady_clock::now();
  double layoutMs = 0;
  std::unique_ptr<PageLayout> layout;
  auto analyse = [&]() {
    const auto begin = std::chrono::steady_clock::now();
    layout = std::make_unique<PageLayout>(analyser, page, bitmap);
    layoutMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  };
  if (settings.zoneSource == ZoneSource::kAuto) analyse();

  std::vector<OrtZone> zones;
  if (settings.zoneSource == ZoneSource::kGiven) zones = settings.givenZones;
  if (settings.zoneSource == ZoneSource::kAuto) zones = layout->TextZones();

  OrientParam param{};
  param.width = bitmap.width();
  param.height = bitmap.height();
  param.pageRows = bitmap.rows();
  param.xRes = xRes;
  param.yRes = yRes;
  if (settings.zoneSource == ZoneSource::kNone) {
    param.zoneCount = settings.searchCount;
  } else {
    param.zoneCount = static_cast<int32_t>(zones.size());
    param.zones = zones.data();
    // An empty list must still be a list, not the random search.
    static const OrtZone kNoZone{};
    if (zones.empty()) param.zones = &kNoZone;
  }
  param.recognizer = RecognizeForLibrary;
  param.lineImage = DrawLineForLibrary;
  param.orientation = kUndecided;

  // The layout costs a good part of a page's time and only the fallback
  // pass reads it, which runs only when sampling found no vote. So the first
  // call goes without it; an undecided page is asked again with the layout,
  // the same samples being answered from the recognizer's memory.
  const OrientParam* last = &param;
  auto call = [&](const OrientParam& asked) {
    last = &asked;
    return CallAutoOrient(asked, recognizer, layout.get(), settings.thresholdMode, trace);
  };
  CallResult result = call(param);
  // With the language chosen per page, the first requests may have been
  // answered in the other language; asked again, the library meets every
  // image read in the page's language, as with that language fixed.
  if (recognizer.SettleLanguage()) result = call(param);
  if (settings.hostLayout && layout == nullptr && !result.decided) {
    analyse();
    result = call(param);
  }
  // A sparse page often offers the random search no window with enough text
  // in it; the layout's blocks, at hand by now, find its few lines.
  OrientParam zoned = param;
  if (settings.layoutZones && settings.zoneSource == ZoneSource::kNone && layout != nullptr &&
      !result.decided) {
    zones = layout->TextZones();
    zoned.zoneCount = static_cast<int32_t>(zones.size());
    zoned.zones = zones.data();
  }
  const bool layoutZones = zoned.zones != nullptr && zoned.zoneCount > 0;
  if (!result.decided && layoutZones) result = call(zoned);
  // A page still undecided may have been settled in the wrong language: it
  // is asked once more in the other one (which read its first images
  // already), by the search and then by the layout's blocks.
  if (!result.decided && recognizer.SwitchLanguage()) {
    result = call(param);
    if (!result.decided && layoutZones) result = call(zoned);
  }

  PageOutcome outcome;
  outcome.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  outcome.layoutMs = layoutMs;
  outcome.status = result.status;
  outcome.decided = result.decided;
  outcome.orientation = outcome.decided ? result.orientation : 0;
  outcome.requests = recognizer.requests();
  outcome.samples = recognizer.requests() / 4;
  outcome.readings = recognizer.readings();
  outcome.language = recognizer.language();
  outcome.layoutLines = layout ? layout->lineCount() : 0;
  if (settings.measureLibrary) {
    const auto begin = std::chrono::steady_clock::now();
    CallAutoOrient(*last, recognizer, layout.get(), settings.thresholdMode, nullptr);
    outcome.libraryMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  }
  return outcome;
}

}  // namespace pgorient_host
