// The AutoOrient calls on one bitmap of a page, and how each one's answer is
// read back.
#include "page_attempt.h"

#include <chrono>

#include "host_callbacks.h"

namespace pgorient_host {
namespace {

// Put into orientation before the call: the library hands the caller's own
// value back when it decides nothing and no consistency test ran.
constexpr int32_t kUndecided = -1;

Language AnalyserLanguage(const ModelSet& models) {
  return models.Has(Language::kChineseSimplified) ? Language::kChineseSimplified
                                                  : Language::kJapanese;
}

double MsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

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
  CallResult result;
  result.status = status;
  result.orientation = param.orientation;
  if (trace != nullptr && status == PGORIENT_STATUS_OK && recognizer.requests() > 0) {
    // A 0 that no agreement backs is the consistency test's "no agreement".
    result.votes = AcceptedVotes(trace->samples());
    const std::optional<int> replayed = ReplayDecision(result.votes, param.zones != nullptr);
    result.decided = replayed && *replayed == result.orientation;
  }
  return result;
}

}  // namespace

PageAttempt::PageAttempt(ModelSet& models, Pix* page, const OrientSettings& settings,
                         PageRecognizer& recognizer)
    : models_(models),
      page_(page),
      settings_(settings),
      recognizer_(recognizer),
      bitmap_(PackedBitmap::FromPix(page)),
      trace_(settings.trace != nullptr ? settings.trace : &votesOnly_) {
  if (settings.zoneSource == ZoneSource::kAuto) Analyse();
  if (settings.zoneSource == ZoneSource::kGiven) zones_ = settings.givenZones;
  if (settings.zoneSource == ZoneSource::kAuto) zones_ = layout_->TextZones();

  param_.width = bitmap_.width();
  param_.height = bitmap_.height();
  param_.pageRows = bitmap_.rows();
  param_.xRes = static_cast<int32_t>(pixGetXRes(page));
  param_.yRes = static_cast<int32_t>(pixGetYRes(page));
  if (settings.zoneSource == ZoneSource::kNone) {
    param_.zoneCount = settings.searchCount;
  } else {
    param_.zoneCount = static_cast<int32_t>(zones_.size());
    param_.zones = zones_.data();
    // An empty list must still be a list, not the random search.
    static const OrtZone kNoZone{};
    if (zones_.empty()) param_.zones = &kNoZone;
  }
  param_.recognizer = RecognizeForLibrary;
  param_.lineImage = DrawLineForLibrary;
  param_.orientation = kUndecided;
  last_ = &param_;
}

void PageAttempt::Analyse() {
  const auto begin = std::chrono::steady_clock::now();
  layout_ =
      std::make_unique<PageLayout>(models_.Get(AnalyserLanguage(models_), false), page_, bitmap_);
  layoutMs_ += MsSince(begin);
}

CallResult PageAttempt::Call(const OrientParam& asked) {
  last_ = &asked;
  return CallAutoOrient(asked, recognizer_, layout_.get(), settings_.thresholdMode, trace_);
}

CallResult PageAttempt::Run() {
  CallResult result = Call(param_);
  // With the language chosen per page, the first requests may have been
  // answered in the other language; asked again, the library meets every
  // image read in the page's language, as with that language fixed.
  if (recognizer_.SettleLanguage()) result = Call(param_);
  // The layout costs a good part of a page's time and only the fallback
  // pass reads it, which runs only when sampling found no vote. So the first
  // call goes without it; an undecided page is asked again with the layout,
  // the same samples being answered from the recognizer's memory.
  if (!result.decided && settings_.hostLayout && layout_ == nullptr) {
    Analyse();
    result = Call(param_);
  }
  // A sparse page often offers the random search no window with enough text
  // in it; the layout's blocks find its few lines.
  if (result.decided || !settings_.layoutZones || settings_.zoneSource != ZoneSource::kNone ||
      layout_ == nullptr)
    return result;
  if (zoned_.pageRows == nullptr) {
    layoutZones_ = layout_->TextZones();
    zoned_ = param_;
    zoned_.zoneCount = static_cast<int32_t>(layoutZones_.size());
    zoned_.zones = layoutZones_.data();
  }
  if (layoutZones_.empty()) return result;
  result = Call(zoned_);
  // With zones the library lets one window decide. The layout's blocks are
  // the host's last resort, not zones a caller vouches for, so such a
  // decision counts only on a clear reading: a page left undecided is
  // better than one turned wrong.
  if (result.decided && RestsOnOneWindow(result.votes) &&
      !ScoresClear(result.votes[0].data(), settings_.thresholdMode))
    result.decided = false;
  return result;
}

double PageAttempt::TimeLastCall() {
  const auto begin = std::chrono::steady_clock::now();
  CallAutoOrient(*last_, recognizer_, layout_.get(), settings_.thresholdMode, nullptr);
  return MsSince(begin);
}

}  // namespace pgorient_host
