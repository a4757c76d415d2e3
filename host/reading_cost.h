// ReadingCost: what a page's Tesseract readings cost, kept as sums from
// which a least-squares line splits the time into a fixed cost per reading
// and a cost per pixel of sample.
#ifndef PGORIENT_HOST_READING_COST_H
#define PGORIENT_HOST_READING_COST_H

namespace pgorient_host {

struct ReadingCost {
  int readings = 0;
  double ms = 0;
  double pixels = 0;  // sum of the images' pixel counts
  double pixelsSquared = 0;
  double pixelMs = 0;  // sum of pixels times ms

  void Add(double imagePixels, double imageMs) {
    ++readings;
    ms += imageMs;
    pixels += imagePixels;
    pixelsSquared += imagePixels * imagePixels;
    pixelMs += imagePixels * imageMs;
  }
  ReadingCost& operator+=(const ReadingCost& other) {
    readings += other.readings;
    ms += other.ms;
    pixels += other.pixels;
    pixelsSquared += other.pixelsSquared;
    pixelMs += other.pixelMs;
    return *this;
  }

  // ms = fixedMs + msPerPixel * pixels, fitted over the readings; both 0
  // with fewer than two readings or images all of one size.
  struct Split {
    double fixedMs = 0;
    double msPerPixel = 0;
  };
  Split Fit() const {
    const double n = readings;
    const double spread = n * pixelsSquared - pixels * pixels;
    if (readings < 2 || spread <= 0) return {};
    const double slope = (n * pixelMs - pixels * ms) / spread;
    return {(ms - slope * pixels) / n, slope};
  }
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_READING_COST_H
