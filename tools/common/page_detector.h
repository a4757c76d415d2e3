// PageDetector: a decoded page of any depth to its orientation, made 1-bit
// and given its resolution as the pgorient tool and the Python module both do.
#ifndef PGORIENT_TOOLS_PAGE_DETECTOR_H
#define PGORIENT_TOOLS_PAGE_DETECTOR_H

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "leptonica_handles.h"
#include "model_set.h"
#include "orient_settings.h"
#include "page_outcome.h"

namespace pgorient_tools {

// The 1-bit page the library reads and the page's resolution.
struct PreparedPage {
  // Black pixels set, carrying the resolution it is read at: the page's,
  // or twice that for a coarse gray or colour page thresholded at twice
  // its size.
  pgorient_host::PixPtr binary;
  int dpi = 0;               // the page's own
  std::string dpiSource;     // file, estimated, assumed, or option for a forced one
  int refusedDpi = 0;        // a stored resolution that counted as none, else 0
  bool lightOnDark = false;  // inverted before thresholding (BinarizePage)
  bool stretched = false;    // its coarser side stretched to the finer resolution
  bool enlarged = false;     // thresholded at twice its size
};

// pixels (as decoded: any depth, with colormap or alpha) made 1-bit by
// BinarizePage, at forcedDpi when there is one, else at the resolution
// DecidePageResolution gives it from the stored one (0 for none). Without
// forcedDpi, a page whose stored resolutions differ by kLeastStretch or
// more is first stretched along its coarser side to the finer resolution,
// within kMostEnlargedPixels. A gray or colour page under
// kLeastThresholdDpi is enlarged twice first, within kMostEnlargedPixels.
// Throws
// std::invalid_argument when forcedDpi is outside the usable range, and
// std::runtime_error.
PreparedPage PreparePage(Pix* pixels, int storedXDpi, int storedYDpi, std::optional<int> forcedDpi);
// Strokes a pixel or two wide, which coarse pages of small print have,
// merge when thresholded at the page's own size and keep apart at twice
// it. Measured on screenshots, photographs and spreads: below 125 dpi more
// pages read right enlarged, above it fewer (blurred photographs).
constexpr int kLeastThresholdDpi = 125;
constexpr int64_t kMostEnlargedPixels = 16'000'000;
// Fine-mode faxes (204 x 196 dpi) keep their pixels: their glyphs are 4 %
// flatter (a bound chosen, not measured; the generated faxes are all in
// normal mode).
constexpr double kLeastStretch = 1.2;

// The settings for a page as PreparePage made it.
// - A page read inverted is mostly a screen in dark mode, its print small
//   and coarse: its decisions need kLightOnDarkExtraWindows more windows
//   than each try's own. On 1144 generated screenshots the window more took
//   inverted pages' wrong answers from 2 to 0 and cost 3 right ones.
// - A stretched page is mostly a fax, its glyphs rebuilt from every other
//   row: kStretchedExtraWindows more. On 832 generated faxes of seeds
//   generated after the choice (with the language chosen per page) the
//   window more took the wrong answers from 2 to 0 and cost 34 right ones.
// - An enlarged page's layout is analysed at the page's own resolution:
//   enlarging adds no line to find, and Tesseract's layout of a coarse
//   photograph thresholded at twice its size took 4.8 s, against 0.28 s at
//   its own.
pgorient_host::OrientSettings SettingsForPage(pgorient_host::OrientSettings settings,
                                              const PreparedPage& page);
constexpr int kLightOnDarkExtraWindows = 1;
constexpr int kStretchedExtraWindows = 1;

// AutoOrient's threshold mode for the tool's name of a set: "first" or
// "second". Throws std::invalid_argument.
int32_t ThresholdModeNamed(const std::string& thresholdSet);

struct DetectedPage {
  PreparedPage page;
  pgorient_host::PageOutcome outcome;
};

class PageDetector {
 public:
  // Loads the models of lang (as ParseLanguageChoice reads it) from
  // tessdataDir. Throws std::invalid_argument for a bad choice or a negative
  // reading budget, std::runtime_error (naming the Debian package) for
  // language data that cannot be loaded.
  PageDetector(const std::string& tessdataDir, const std::string& lang,
               pgorient_host::OrientSettings settings);

  // PreparePage, then OrientPage with the settings (and observer, when not
  // null; languageGuess: the language the file's previous page settled on,
  // empty for none). Calls from several threads take turns: the models'
  // engines and the recognizer's memory serve one page at a time.
  DetectedPage Detect(Pix* pixels, int storedXDpi, int storedYDpi, std::optional<int> forcedDpi,
                      pgorient_host::SampleObserver* observer = nullptr,
                      const std::string& languageGuess = std::string());

  const pgorient_host::OrientSettings& settings() const { return settings_; }

 private:
  pgorient_host::OrientSettings settings_;  // checked before any model loads
  pgorient_host::ModelSet models_;
  std::mutex turn_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PAGE_DETECTOR_H
