// A progress bar on stderr for long runs: items done, rate and time left,
// drawn only when stderr is a terminal.
#ifndef PGORIENT_TOOLS_PROGRESS_BAR_H
#define PGORIENT_TOOLS_PROGRESS_BAR_H

#include <chrono>
#include <cstddef>
#include <string>

namespace pgorient_tools {

// "[#####.....] 12/40 pages  3.1/s  0:09 left" for a bar of width cells.
std::string FormatProgress(size_t done, size_t total, double seconds, const std::string& unit,
                           int width);

class ProgressBar {
 public:
  // Draws only when enabled and stderr is a terminal.
  ProgressBar(size_t total, std::string unit, bool enabled);
  ~ProgressBar();  // clears the bar's line
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(size_t done);

 private:
  size_t total_;
  std::string unit_;
  bool shown_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PROGRESS_BAR_H
