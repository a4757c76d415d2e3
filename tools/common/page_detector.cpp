// The page's 1-bit form and resolution, and one page at a time through the
// host's tries.
#include "page_detector.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "page_orienter.h"
#include "page_resolution.h"
#include "page_source.h"

namespace pgorient_tools {

// Turns a decoded page into a 1-bit image with a resolution, adjusts the orientation settings to
// how that image was made, and runs one page at a time through the loaded models. Detect drives
// it: PreparePage builds the image and notes whether it was inverted, stretched or enlarged,
// SettingsForPage turns those notes into settings, and OrientPage gets both. The settings are
// checked once, at construction, and each page works on its own copy of them.
PreparedPage PreparePage(Pix* pixels, int storedXDpi, int storedYDpi,
                         std::optional<int> forcedDpi) {
  if (forcedDpi && !pgorient_host::IsUsableResolution(*forcedDpi))
    throw std::invalid_argument("The resolution must be from " +
                                std::to_string(pgorient_host::kLeastUsableDpi) + " to " +
                                std::to_string(pgorient_host::kMostUsableDpi) + " dpi, not " +
                                std::to_string(*forcedDpi) + ".");
  PreparedPage prepared;
  // A fax sent in its normal mode stores half as many rows as columns per
  // inch (204 x 98 dpi), and its glyphs, squashed to half their height,
  // read as nothing: the coarser side is stretched to the finer one's
  // resolution first. A resolution given on the command line is the
  // user's word for both sides.
  pgorient_host::PixPtr stretched;
  // Both sides need a usable stored resolution, since the stretch is their ratio.
  if (!forcedDpi && pgorient_host::IsUsableResolution(storedXDpi) &&
      pgorient_host::IsUsableResolution(storedYDpi)) {
    const int finer = std::max(storedXDpi, storedYDpi), coarser = std::min(storedXDpi, storedYDpi);
    const double stretch = static_cast<double>(finer) / coarser;
    const int64_t area = static_cast<int64_t>(pixGetWidth(pixels)) * pixGetHeight(pixels);
    // A 204 x 98 page gives 204 / 98 = 2.08, so its rows are scaled by 2.08 and its columns by 1.
    // A page that would grow past the pixel limit keeps its uneven resolutions.
    if (stretch >= kLeastStretch && stretch * static_cast<double>(area) <= kMostEnlargedPixels) {
      stretched.reset(pixScale(pixels, static_cast<float>(finer / static_cast<double>(storedXDpi)),
                               static_cast<float>(finer / static_cast<double>(storedYDpi))));
      if (!stretched) throw std::runtime_error("Out of memory for the page.");
      // From here on pixels borrows from stretched, which is declared outside this block because
      // the enlarging below still reads it.
      pixels = stretched.get();
      storedXDpi = storedYDpi = finer;
      prepared.stretched = true;
    }
  }
  prepared.binary = BinarizePage(pixels, &prepared.lightOnDark);
  pgorient_host::PageResolution resolution;
  if (forcedDpi) {
    resolution.xDpi = resolution.yDpi = *forcedDpi;
    prepared.dpiSource = "option";
  } else {
    // The horizontal value is looked at first and the first refused one is kept; 0 or less counts
    // as not stored.
    for (const int stored : {storedXDpi, storedYDpi})
      if (prepared.refusedDpi == 0 && stored > 0 && !pgorient_host::IsUsableResolution(stored))
        prepared.refusedDpi = stored;
    // This takes the 1-bit page, so thresholding at the page's own size has to come first, even
    // when the enlarged result replaces it below.
    resolution = pgorient_host::DecidePageResolution(prepared.binary.get(), storedXDpi, storedYDpi);
    prepared.dpiSource = pgorient_host::ResolutionSourceName(resolution.source);
  }
  prepared.dpi = resolution.yDpi;
  int scale = 1;
  const int64_t area = static_cast<int64_t>(pixGetWidth(pixels)) * pixGetHeight(pixels);
  // Twice the size on both sides is four times the pixels: 2000 x 2000 just fits. A plain 1-bit
  // page has no gray levels left to gain from.
  if (resolution.xDpi < kLeastThresholdDpi && resolution.yDpi < kLeastThresholdDpi &&
      (pixGetDepth(pixels) > 1 || pixGetColormap(pixels) != nullptr) &&
      4 * area <= kMostEnlargedPixels) {
    pgorient_host::PixPtr larger(pixScale(pixels, 2.0f, 2.0f));
    // Unlike the stretch, a failed enlargement is no error: the first binary stays, with scale 1.
    if (larger) {
      prepared.binary = BinarizePage(larger.get());
      prepared.enlarged = true;
      scale = 2;
    }
  }
  // The resolution must match the pixel grid: a 100 dpi page enlarged twice carries 200, while
  // prepared.dpi stays 100.
  pixSetResolution(prepared.binary.get(), scale * resolution.xDpi, scale * resolution.yDpi);
  return prepared;
}

pgorient_host::OrientSettings SettingsForPage(pgorient_host::OrientSettings settings,
                                              const PreparedPage& page) {
  // The extras add up, so a page both inverted and stretched needs two more windows.
  if (page.lightOnDark) settings.extraWindows += kLightOnDarkExtraWindows;
  if (page.stretched) settings.extraWindows += kStretchedExtraWindows;
  // The cap can only be lowered here, never raised above the caller's.
  if (page.enlarged) settings.mostLayoutDpi = std::min(settings.mostLayoutDpi, page.dpi);
  return settings;
}

// The numbers run against the names: "second" is 0 and "first" is 1.
int32_t ThresholdModeNamed(const std::string& thresholdSet) {
  if (thresholdSet == "second") return 0;
  if (thresholdSet == "first") return 1;
  throw std::invalid_argument("The threshold set must be first or second, not " + thresholdSet +
                              ".");
}

namespace {

pgorient_host::OrientSettings Checked(pgorient_host::OrientSettings settings) {
  if (settings.readingBudget < 0)
    throw std::invalid_argument("The reading budget must be 0 (no limit) or more, not " +
                                std::to_string(settings.readingBudget) + ".");
  return settings;
}

}  // namespace

// Members are initialised in the order the class declares them, so settings_ must stay ahead of
// models_ for a bad budget to be refused before loading starts.
PageDetector::PageDetector(const std::string& tessdataDir, const std::string& lang,
                           pgorient_host::OrientSettings settings)
    : settings_(Checked(std::move(settings))),
      models_(tessdataDir, pgorient_host::ParseLanguageChoice(lang)) {}

DetectedPage PageDetector::Detect(Pix* pixels, int storedXDpi, int storedYDpi,
                                  std::optional<int> forcedDpi,
                                  pgorient_host::SampleObserver* observer,
                                  const std::string& languageGuess) {
  // Held until return, so preparing the page is serialised too, and released when anything below
  // throws.
  const std::lock_guard<std::mutex> turn(turn_);
  DetectedPage detected;
  detected.page = PreparePage(pixels, storedXDpi, storedYDpi, forcedDpi);
  // A copy, so this page's extras, observer and language guess don't carry over to the next.
  pgorient_host::OrientSettings settings = SettingsForPage(settings_, detected.page);
  settings.observer = observer;
  settings.languageGuess = languageGuess;
  detected.outcome = pgorient_host::OrientPage(models_, detected.page.binary.get(), settings);
  return detected;
}

}  // namespace pgorient_tools
