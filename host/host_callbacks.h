// The C callbacks the host hands to AutoOrient, and the scope that binds
// them to one page's recognizer and layout for the length of the call.
#ifndef PGORIENT_HOST_HOST_CALLBACKS_H
#define PGORIENT_HOST_HOST_CALLBACKS_H

#include <cstdint>
#include <exception>

#include "page_layout.h"
#include "page_recognizer.h"
#include "pgorient/pgorient.h"
#include "vote_recorder.h"

namespace pgorient_host {

// RecognizerCallback: answers the request with the bound PageRecognizer.
int32_t RecognizeForLibrary(RecogRequest* request);

// LineImageCallback: draws a line of the bound PageLayout.
int32_t DrawLineForLibrary(HostLayout* layout, RecogRequest* page, int32_t zoneIndex,
                           int32_t lineIndex, RecogRequest* lineDesc, int32_t phase);

// Binds the callbacks on this thread. No exception may cross the library,
// so a callback that fails keeps the exception, answers nothing from then
// on, and RethrowFailure() raises it once AutoOrient has returned.
class HostCallbackScope {
 public:
  // recorder sees every request and every line drawn.
  HostCallbackScope(PageRecognizer& recognizer, const PageLayout* layout, VoteRecorder& recorder);
  ~HostCallbackScope();
  HostCallbackScope(const HostCallbackScope&) = delete;
  HostCallbackScope& operator=(const HostCallbackScope&) = delete;

  void RethrowFailure() const;

 private:
  friend int32_t RecognizeForLibrary(RecogRequest*);
  friend int32_t DrawLineForLibrary(HostLayout*, RecogRequest*, int32_t, int32_t, RecogRequest*,
                                    int32_t);

  PageRecognizer& recognizer_;
  const PageLayout* layout_;
  VoteRecorder& recorder_;
  HostCallbackScope* outer_;
  std::exception_ptr failure_;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_HOST_CALLBACKS_H
