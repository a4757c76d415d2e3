// The AutoOrient calls on one bitmap of a page, and how each one's answer is
// read back.
#include "page_bitmap.h"

#include <chrono>

#include "grid_zones.h"
#include "host_callbacks.h"

namespace pgorient_host {
namespace {

// Put into orientation before the call: the library hands the caller's own
// value back when it decides nothing and no consistency test ran.
constexpr int32_t kUndecided = -1;

}  // namespace

PageBitmap::PageBitmap(ModelSet& models, Pix* page, const OrientSettings& settings)
    : models_(models), page_(page), settings_(settings), bitmap_(PackedBitmap::FromPix(page)) {
  if (settings.zoneSource == ZoneSource::kAuto) AnalyseLayout();
  if (settings.zoneSource == ZoneSource::kGiven) zones_ = settings.givenZones;
  if (settings.zoneSource == ZoneSource::kAuto) zones_ = layoutZones_;

  param_.width = bitmap_.width();
  param_.height = bitmap_.height();
  param_.pageRows = bitmap_.rows();
  param_.xRes = static_cast<int32_t>(pixGetXRes(page));
  param_.yRes = static_cast<int32_t>(pixGetYRes(page));
  if (settings.zoneSource != ZoneSource::kNone) {
    param_.zoneCount = static_cast<int32_t>(zones_.size());
    param_.zones = zones_.data();
    // An empty list must still be a list, not the random search.
    static const OrtZone kNoZone{};
    if (zones_.empty()) param_.zones = &kNoZone;
  }
  param_.recognizer = RecognizeForLibrary;
  param_.lineImage = DrawLineForLibrary;
  param_.orientation = kUndecided;
}

void PageBitmap::AnalyseLayout() {
  if (layout_) return;
  const auto begin = std::chrono::steady_clock::now();
  // Layout analysis finds lines, not words: any of the page's models will do.
  layout_ =
      std::make_unique<PageLayout>(models_.Get(0, false), page_, bitmap_, settings_.mostLayoutDpi);
  layoutZones_ = layout_->TextZones();
  layoutMs_ +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

void PageBitmap::LayGrid(int kind) { gridZones_ = GridZones(page_, kind, 15); }

int32_t PageBitmap::ZoneCount(const PageTry& pageTry) const {
  if (pageTry.layout == TryLayout::kZones) return static_cast<int32_t>(layoutZones_.size());
  if (pageTry.layout == TryLayout::kGrid) return static_cast<int32_t>(gridZones_.size());
  return param_.zones != nullptr ? param_.zoneCount : pageTry.searchSeed;
}

CallResult PageBitmap::Call(const PageTry& pageTry, PageRecognizer& recognizer,
                            VoteRecorder& recorder) {
  OrientParam param = param_;
  param.zoneCount = ZoneCount(pageTry);
  if (pageTry.layout == TryLayout::kZones) param.zones = layoutZones_.data();
  if (pageTry.layout == TryLayout::kGrid) param.zones = gridZones_.data();
  param.layout = layout_ ? layout_->host() : nullptr;
  recognizer.ResetRequests();
  recorder.StartCall(param, settings_.thresholdMode);
  HostCallbackScope scope(recognizer, layout_.get(), recorder);
  const int32_t status = AutoOrient(&param, settings_.thresholdMode);
  scope.RethrowFailure();
  CallResult result;
  result.status = status;
  result.orientation = param.orientation;
  if (status == PGORIENT_STATUS_OK && recognizer.requests() > 0) {
    // A 0 that no agreement backs is the consistency test's "no agreement".
    result.votes = recorder.AcceptedVotes();
    for (const RecordedSample* voter : recorder.Accepted()) result.voters.push_back(*voter);
    const std::optional<int> replayed = ReplayDecision(result.votes, param.zones != nullptr);
    result.decided = replayed && *replayed == result.orientation;
  }
  return result;
}

}  // namespace pgorient_host
