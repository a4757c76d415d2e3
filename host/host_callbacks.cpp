// AutoOrient's callbacks carry no host pointer of their own, so they find the
// page's recognizer and layout through a scope bound to the calling thread.
#include "host_callbacks.h"

namespace pgorient_host {
namespace {

thread_local HostCallbackScope* boundScope = nullptr;

}  // namespace

HostCallbackScope::HostCallbackScope(PageRecognizer& recognizer, const PageLayout* layout)
    : recognizer_(recognizer), layout_(layout), outer_(boundScope) {
  boundScope = this;
}

HostCallbackScope::~HostCallbackScope() { boundScope = outer_; }

void HostCallbackScope::RethrowFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

int32_t RecognizeForLibrary(RecogRequest* request) {
  HostCallbackScope* scope = boundScope;
  if (scope == nullptr || request == nullptr || scope->failure_) return 0;
  try {
    return scope->recognizer_.Read(*request);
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
    return scope->layout_->DrawLine(zoneIndex, lineIndex, *lineDesc, phase);
  } catch (...) {
    scope->failure_ = std::current_exception();
    if (phase == 0) lineDesc->width = lineDesc->height = 0;
    return 0;
  }
}

}  // namespace pgorient_host
