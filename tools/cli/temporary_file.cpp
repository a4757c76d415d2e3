// The signal handler only unlinks the armed name and dies by the signal's
// default action, both async-signal-safe.
#include "temporary_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace pgorient_tools {
namespace {

std::atomic<const char*> armedPath{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "the handler reads it");

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndEnd(int signal) {
  const char* path = armedPath.load();
  if (path != nullptr) unlink(path);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);  // delivered with the default action once the handler returns
}

// Signals the caller chose to ignore (nohup) stay ignored.
void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : kEndingSignals) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) {
  const std::string pattern = target + ".tmpXXXXXX";
  path_ = std::make_unique<char[]>(pattern.size() + 1);
  std::memcpy(path_.get(), pattern.c_str(), pattern.size() + 1);
  InstallHandlers();
  // Armed before it exists: a signal in between finds nothing to remove.
  armedPath.store(path_.get());
  const int fd = mkstemp(path_.get());
  if (fd < 0) {
    const int error = errno;
    armedPath.store(nullptr);
    path_.reset();
    throw std::runtime_error("Cannot create a temporary file beside " + target + ": " +
                             std::strerror(error) + ".");
  }
  // mkstemp makes the file private; the output gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
}

TemporaryFile::~TemporaryFile() {
  if (!path_) return;
  unlink(path_.get());
  armedPath.store(nullptr);  // after the unlink, so that no signal in between leaves the file
}

void TemporaryFile::Release() {
  armedPath.store(nullptr);
  path_.reset();
}

}  // namespace pgorient_tools
