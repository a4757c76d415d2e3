// Keeping the image codecs' own messages off the terminal: libpng, libjpeg
// and libtiff print to stderr before the tool can say what went wrong.
#ifndef PGORIENT_TOOLS_QUIET_STDERR_H
#define PGORIENT_TOOLS_QUIET_STDERR_H

namespace pgorient_tools {

// While it lives, file descriptor 2 goes to /dev/null; sanitizer reports
// still reach the real stderr. One at a time per process, and none after
// LeaveStderrAlone.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// For page reading inside another program's process (the Python module),
// whose other threads may be writing to stderr: from now on QuietStderr
// does nothing.
void LeaveStderrAlone();

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_QUIET_STDERR_H
