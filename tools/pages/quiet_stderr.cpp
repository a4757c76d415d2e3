// Redirecting descriptor 2 rather than installing handlers: the codecs are
// reached through Leptonica, which sets up their error handling itself.
#include "quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define PGORIENT_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PGORIENT_SANITIZED 1
#endif
#ifdef PGORIENT_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace pgorient_tools {
namespace {

std::atomic<bool> gLeftAlone{false};

}  // namespace

void LeaveStderrAlone() { gLeftAlone = true; }

QuietStderr::QuietStderr() {
  if (gLeftAlone) return;
  std::fflush(stderr);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0 && dup2(null, 2) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(null);
#ifdef PGORIENT_SANITIZED
  // A crash inside a codec must still be reported.
  if (saved_ >= 0)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(saved_)));
#endif
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
#ifdef PGORIENT_SANITIZED
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(2)));
#endif
}

}  // namespace pgorient_tools
