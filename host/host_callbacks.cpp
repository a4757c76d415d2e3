// AutoOrient's callbacks carry no host pointer of their own, so they find the
// page's recognizer and layout through a scope bound to the calling thread.
#include "host_callbacks.h"

namespace pgorient_host {
namespace {

// Routes each callback to the innermost scope alive on its thread: the constructor stores the
// scope in boundScope, the callbacks look it up there, and the destructor puts the outer one back.
// Requests go to the recognizer and lines to the layout, and the recorder is told of both. The
// first exception is kept in failure_, and from then on the callbacks return 0 without reading or
// drawing.
thread_local HostCallbackScope* boundScope = nullptr;

}  // namespace

HostCallbackScope::HostCallbackScope(PageRecognizer& recognizer, const PageLayout* layout,
                                     VoteRecorder& recorder)
    : recognizer_(recognizer), layout_(layout), recorder_(recorder), outer_(boundScope) {
  boundScope = this;
}

// Scopes must end in reverse order of creation, on the thread that made them, or boundScope is
// left pointing at the wrong one.
HostCallbackScope::~HostCallbackScope() { boundScope = outer_; }

void HostCallbackScope::RethrowFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

int32_t RecognizeForLibrary(RecogRequest* request) {
  HostCallbackScope* scope = boundScope;
  if (scope == nullptr || request == nullptr || scope->failure_) return 0;
  try {
    // Once the call's votes suffice, its further samples are not read.
    const int32_t result = scope->recorder_.reached() ? scope->recognizer_.Pass(*request)
                                                      : scope->recognizer_.Read(*request);
    // Recorded only after reached() was asked, so a request that completes the votes has itself
    // been read in full.
    scope->recorder_.Read(*request, scope->recognizer_.lastAnswer());
    return result;
  } catch (...) {
    scope->failure_ = std::current_exception();
    return 0;
  }
}

int32_t DrawLineForLibrary(HostLayout* layout, RecogRequest* /*page*/, int32_t zoneIndex,
                           int32_t lineIndex, RecogRequest* lineDesc, int32_t phase) {
  HostCallbackScope* scope = boundScope;
  if (scope == nullptr || lineDesc == nullptr) return 0;
  const bool ours = scope->layout_ != nullptr && layout == scope->layout_->host();
  if (!ours || scope->failure_) {
    if (phase == 0) lineDesc->width = lineDesc->height = 0;
    return 0;
  }
  try {
    const int32_t result = scope->layout_->DrawLine(zoneIndex, lineIndex, *lineDesc, phase);
    if (phase == 1 && result != 0) {
      const LayoutLine& line =
          scope->layout_->offered()[static_cast<size_t>(zoneIndex)][static_cast<size_t>(lineIndex)];
      // OrtRect's right and bottom are inclusive: left 10 and width 5 give right 14.
      scope->recorder_.LineDrawn(
          zoneIndex, lineIndex,
          OrtRect{line.left, line.top, line.left + line.width - 1, line.top + line.height - 1});
    }
    return result;
  } catch (...) {
    scope->failure_ = std::current_exception();
    if (phase == 0) lineDesc->width = lineDesc->height = 0;
    return 0;
  }
}

}  // namespace pgorient_host
