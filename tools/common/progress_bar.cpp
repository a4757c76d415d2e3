// Drawing the progress bar with carriage returns on one terminal line.
#include "progress_bar.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace pgorient_tools {

// Expects done to be at most total: the number of dots, width - filled, is cast to an unsigned
// size.
std::string FormatProgress(size_t done, size_t total, double seconds, const std::string& unit,
                           int width) {
  // An empty run counts as finished, which avoids dividing by zero and shows a full bar.
  const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  // Rounded down, so the last cell fills only at the end: 10 of 40 in 30 cells is 7.5 and draws 7.
  const int filled = static_cast<int>(share * width);
  std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                    std::string(static_cast<size_t>(width - filled), '.') + "]";
  char text[160];
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  // Without a rate there is no estimate, and the division below would be by zero.
  if (done == 0 || rate <= 0) {
    std::snprintf(text, sizeof text, " %zu/%zu %s", done, total, unit.c_str());
  } else {
    // 28 items left at 3.1/s is 9 seconds, shown as 0:09. Minutes are not split into hours: 3700
    // seconds shows as 61:40.
    const long left = std::lround(static_cast<double>(total - done) / rate);
    std::snprintf(text, sizeof text, " %zu/%zu %s  %.1f/s  %ld:%02ld left", done, total,
                  unit.c_str(), rate, left / 60, left % 60);
  }
  return bar + text;
}

ProgressBar::ProgressBar(size_t total, std::string unit, bool enabled)
    : total_(total),
      unit_(std::move(unit)),
      shown_(enabled && isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {
  // Shows the empty bar at once; a count of 0 passes the redraw limit although lastDraw_ has only
  // just been set.
  Update(0);
}

ProgressBar::~ProgressBar() {
  // Returns to the first column and erases to the end of the line, so later output starts on a
  // clean line.
  if (shown_) std::fprintf(stderr, "\r\033[K");
}

void ProgressBar::Update(size_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // At most ten redraws a second, but always the first and the last.
  if (done != 0 && done != total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fprintf(stderr, "\r\033[K%s", FormatProgress(done, total_, seconds, unit_, 30).c_str());
  std::fflush(stderr);
}

}  // namespace pgorient_tools
