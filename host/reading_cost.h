// ReadingCost: what a page's Tesseract readings cost, kept as sums from
// which a least-squares line splits the time into a fixed cost per reading
// and a cost per line height of text read. Tesseract scales every line to
// its network's height, so a reading costs mostly its length in line
// heights, and a little more the more pixels it holds.
#ifndef PGORIENT_HOST_READING_COST_H
#define PGORIENT_HOST_READING_COST_H

namespace pgorient_host {

// What one reading weighs against a page's reading budget: its fixed cost,
// which on one thread is about as much as 7 line heights of text (9.1 ms
// and 1.2 ms per line height, fitted over the 3328 pages of seeds 117 and
// 118, 183 000 readings), plus the line heights it reads, in readings of a
// 5-line-height line, the common length of a sample. A long line of a big
// sample or of the layout counts for more than one reading, a short one
// for less.
inline double ReadingWeight(double length) {
  constexpr double kFixedLineHeights = 7;
  constexpr double kCommonLength = 5;
  return (kFixedLineHeights + length) / (kFixedLineHeights + kCommonLength);
}

struct ReadingCost {
  int readings = 0;
  double ms = 0;
  double lengths = 0;  // sum of the lines' lengths in line heights
  double lengthsSquared = 0;
  double lengthMs = 0;  // sum of lengths times ms

  void Add(double length, double imageMs) {
    ++readings;
    ms += imageMs;
    lengths += length;
    lengthsSquared += length * length;
    lengthMs += length * imageMs;
  }
  ReadingCost& operator+=(const ReadingCost& other) {
    readings += other.readings;
    ms += other.ms;
    lengths += other.lengths;
    lengthsSquared += other.lengthsSquared;
    lengthMs += other.lengthMs;
    return *this;
  }

  // ms = fixedMs + msPerLength * length, fitted over the readings; both 0
  // with fewer than two readings or images all of one size.
  struct Split {
    double fixedMs = 0;
    double msPerLength = 0;
  };
  Split Fit() const {
    const double n = readings;
    const double spread = n * lengthsSquared - lengths * lengths;
    if (readings < 2 || spread <= 0) return {};
    const double slope = (n * lengthMs - lengths * ms) / spread;
    return {(ms - slope * lengths) / n, slope};
  }
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_READING_COST_H
