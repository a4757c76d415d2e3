// The one loop over a page's tries, and the outcome it leaves.
#include "page_orienter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

#include "decision_backing.h"
#include "page_bitmap.h"
#include "page_recognizer.h"
#include "stroke_width.h"

namespace pgorient_host {
namespace {

double MsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

// A page is read thickened first where its strokes are thin: at print
// resolutions a pixel more on every stroke mends the broken strokes of
// light prints and hairline faces. Measured on a tuning seed (1664 files):
// 13 more pages decided right and 1 fewer with the default auto, 7 more
// with the language given, all of them light prints. Thickened first at
// every print resolution, strokes of normal weight gained nothing and, on
// later seeds, Korean pages read by the Chinese model turned wrong; at screen
// resolutions and on 200 dpi scans the pixel fills the counters of small
// glyphs, and as many pages turned undecided as right.
constexpr int kLeastThickFirstDpi = 250;
constexpr double kThinStrokeInches = 0.3 / 25.4;  // 3.5 pixels at 300 dpi

bool ThickenedFirst(Pix* page) {
  const l_int32 dpi = std::min(pixGetXRes(page), pixGetYRes(page));
  return dpi >= kLeastThickFirstDpi && MeanInkRun(page) <= kThinStrokeInches * dpi;
}

// The page's two bitmaps, each made when a try first needs it.
class PageBitmaps {
 public:
  PageBitmaps(ModelSet& models, Pix* page, const OrientSettings& settings)
      : models_(models), page_(page), settings_(settings), thickFirst_(ThickenedFirst(page)) {}

  PageBitmap& Get(TryBitmap which) {
    const bool thick = (which == TryBitmap::kSecond) != thickFirst_;
    if (!thick) {
      if (!given_) given_ = std::make_unique<PageBitmap>(models_, page_, settings_);
      return *given_;
    }
    if (!thickened_) {
      thick_.reset(pixDilateBrick(nullptr, page_, 2, 2));
      if (!thick_) throw std::runtime_error("Out of memory for the thickened page.");
      pixCopyResolution(thick_.get(), page_);
      thickened_ = std::make_unique<PageBitmap>(models_, thick_.get(), settings_);
    }
    return *thickened_;
  }

  double layoutMs() const {
    return (given_ ? given_->layoutMs() : 0) + (thickened_ ? thickened_->layoutMs() : 0);
  }

 private:
  ModelSet& models_;
  Pix* page_;
  const OrientSettings& settings_;
  const bool thickFirst_;
  std::unique_ptr<PageBitmap> given_;
  PixPtr thick_;
  std::unique_ptr<PageBitmap> thickened_;
};

// A try's answer, judged by its rule.
bool Decides(const PageTry& pageTry, const CallResult& result, int32_t thresholdMode) {
  if (!result.decided) return false;
  if (pageTry.rule == TryRule::kClearWindow && RestsOnOneWindow(result.votes))
    return ScoresClear(result.votes[0], thresholdMode);
  return true;
}

WindowsNeeded NeedOf(const PageTry& pageTry, const OrientSettings& settings) {
  return {pageTry.windows + settings.extraWindows, pageTry.halfTurnWindows};
}

int UnbackedBudget(const OrientSettings& settings, bool automatic) {
  const int budget = settings.readingBudget;
  const int unbacked = automatic ? settings.unbackedReadings : settings.oneLanguageUnbackedReadings;
  if (unbacked <= 0 || budget <= 0) return budget;
  return std::min(unbacked, budget);
}

}  // namespace

PageOutcome OrientPage(ModelSet& models, Pix* page, const OrientSettings& settings) {
  if (page == nullptr || pixGetDepth(page) != 1)
    throw std::invalid_argument("The page is not 1 bit deep.");
  const int yRes = static_cast<int>(pixGetYRes(page));
  if (pixGetXRes(page) <= 0 || yRes <= 0)
    throw std::invalid_argument("The page has no resolution.");

  const auto start = std::chrono::steady_clock::now();
  // A page without ink offers no sample to any try, and its layout alone
  // would cost 0.2 s on an A4 page (a blank page of a scanned book).
  int blank = 0;
  if (pixZero(page, &blank) == 0 && blank) {
    PageOutcome outcome;
    outcome.status = PGORIENT_STATUS_NO_SAMPLE;
    outcome.ms = MsSince(start);
    return outcome;
  }
  PageRecognizer recognizer(models, yRes);
  if (models.automatic() && !settings.languageGuess.empty())
    if (const std::optional<Language> guess = models.Find(settings.languageGuess))
      recognizer.set_language_guess(*guess);
  VoteRecorder recorder;
  recorder.set_observer(settings.observer);
  PageBitmaps bitmaps(models, page, settings);

  PageOutcome outcome;
  CallResult result;
  PageBitmap* last = nullptr;
  const PageTry* lastTry = nullptr;
  bool switched = false;
  DecisionBacking backing(settings.backingCjk);
  const PageTry* running = nullptr;  // the try whose call is in progress
  recorder.set_goal([&](const std::vector<const RecordedSample*>& voters) {
    return backing.Reaches(voters, NeedOf(*running, settings));
  });
  // How the lines of the samples accepted so far run, for the grid's kind.
  int vertical = 0, horizontal = 0;
  // A call made again with the same bitmap, language, layout and zones would
  // only be answered from memory with the same votes.
  std::set<std::tuple<const PageBitmap*, bool, bool, bool, int32_t>> made;
  int firstReadings = -1;
  std::chrono::steady_clock::time_point firstEnd;
  for (const PageTry& pageTry : settings.tries) {
    const bool other = pageTry.language == TryLanguage::kOther;
    if (other != switched) {
      if (!recognizer.UseOtherLanguage(other)) continue;
      switched = other;
    }
    const bool zoned = pageTry.layout == TryLayout::kZones || pageTry.layout == TryLayout::kGrid;
    if (zoned && settings.zoneSource != ZoneSource::kNone) continue;
    PageBitmap& bitmap = bitmaps.Get(pageTry.bitmap);
    if (pageTry.layout == TryLayout::kLines || pageTry.layout == TryLayout::kZones)
      bitmap.AnalyseLayout();
    if (pageTry.layout == TryLayout::kGrid)
      bitmap.LayGrid(vertical == horizontal ? 2 : vertical > horizontal ? 1 : 0);
    if (zoned && bitmap.ZoneCount(pageTry) == 0) continue;
    if (!made.emplace(&bitmap, switched, bitmap.analysed(), zoned, bitmap.ZoneCount(pageTry))
             .second)
      continue;

    // A page whose windows back no orientation yet gets the smaller budget.
    recognizer.set_budget(backing.empty() ? UnbackedBudget(settings, models.automatic())
                                          : settings.readingBudget);
    const int readingsBefore = recognizer.readings();
    running = &pageTry;
    result = bitmap.Call(pageTry, recognizer, recorder);
    // With the language chosen per page, the first requests may have been
    // answered in the other language; asked again, the library meets every
    // image read in the page's language, as with that language fixed. A
    // sparse page's first samples are mostly blank paper and specks: with
    // no evidence the Chinese model would read on, and a Japanese page then
    // needed the other language's stricter tries. Its language stays open
    // through the next try, whose grid cells hold its text.
    const bool mayOpen = firstReadings < 0 && !result.decided && !recognizer.spent();
    if (recognizer.SettleLanguage(mayOpen)) result = bitmap.Call(pageTry, recognizer, recorder);
    last = &bitmap;
    lastTry = &pageTry;
    outcome.tries.push_back({pageTry.name, recognizer.readings() - readingsBefore,
                             Decides(pageTry, result, settings.thresholdMode)});
    for (const RecordedSample& voter : result.voters) ++(voter.vertical ? vertical : horizontal);
    if (firstReadings < 0) {
      firstReadings = recognizer.readings();
      firstEnd = std::chrono::steady_clock::now();
    }
    // What the library answered after the budget ran out rests on samples
    // it could not read.
    if (recognizer.spent()) {
      outcome.budgetSpent = true;
      break;
    }
    if (Decides(pageTry, result, settings.thresholdMode) &&
        backing.Add(result.orientation, result.voters, NeedOf(pageTry, settings))) {
      outcome.decided = true;
      outcome.decidedBy = pageTry.name;
      break;
    }
  }

  outcome.ms = MsSince(start);
  outcome.layoutMs = bitmaps.layoutMs();
  outcome.status = result.status;
  outcome.orientation = outcome.decided ? result.orientation : 0;
  outcome.requests = recognizer.requests();
  outcome.samples = recognizer.requests() / 4;
  outcome.readings = recognizer.readings();
  outcome.weighedReadings = recognizer.weighed();
  outcome.cost = recognizer.cost();
  outcome.settlingCost = recognizer.settlingCost();
  if (firstReadings >= 0) {
    outcome.retryReadings = recognizer.readings() - firstReadings;
    outcome.retryMs = MsSince(firstEnd);
  }
  if (recognizer.language()) outcome.language = models.Name(*recognizer.language());
  outcome.lastSamples = recorder.samples();
  if (last != nullptr) {
    outcome.layoutLines = last->layoutLines();
    if (settings.measureLibrary) {
      VoteRecorder unwatched;
      recognizer.set_memory_only(true);
      const auto begin = std::chrono::steady_clock::now();
      last->Call(*lastTry, recognizer, unwatched);
      outcome.libraryMs = MsSince(begin);
    }
  }
  return outcome;
}

}  // namespace pgorient_host
