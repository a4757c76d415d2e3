// The host's strategy for one page as data: an ordered list of tries, each
// naming the bitmap it reads, the language, how Tesseract's layout is used
// and the rule that makes its answer a decision. OrientPage runs them in
// order until one decides.
#ifndef PGORIENT_HOST_PAGE_TRIES_H
#define PGORIENT_HOST_PAGE_TRIES_H

#include <cstdint>
#include <string>
#include <vector>

namespace pgorient_host {

// A page has two bitmaps: as given, and thickened (every stroke a pixel
// thicker, a 2 x 2 dilation). Which of them is its first depends on its
// resolution and its strokes (OrientPage says how).
enum class TryBitmap {
  kFirst,
  kSecond,
};

enum class TryLanguage {
  kPage,   // the page's language (fixed, or settled from its first images)
  kOther,  // with the language chosen per page, the other one
};

// What a try needs of the layout. Once analysed, a bitmap's layout goes with
// every later call on it: the fallback pass reads it only when sampling
// found no vote, so it changes nothing else.
enum class TryLayout {
  kNone,   // the random search (or the caller's zones) alone
  kLines,  // the layout's lines for the fallback pass
  kZones,  // the layout's text blocks as zones (only without zones of the caller's)
  kGrid,   // window-sized cells of the page as zones, no layout (likewise)
};

enum class TryRule {
  kLibrary,      // the library's decision, as its votes back it
  kClearWindow,  // the same, but one window decides only when it reads clearly
};

struct PageTry {
  const char* name;
  TryBitmap bitmap;
  TryLanguage language;
  TryLayout layout;
  // The random search's seed, the zoneCount without zones: it also bounds
  // the attempts to min(15, seed + 5), so 10 and above allow all fifteen;
  // each seed cuts other windows.
  int32_t searchSeed;
  TryRule rule;
  // The different windows a decision this try completes must rest on.
  int windows;
  // More of them when an earlier call decided the opposite orientation.
  int halfTurnWindows;
};

// The tool's strategy, in order.
const std::vector<PageTry>& DefaultTries();

// The default tries of these names, in the default order. Throws
// std::invalid_argument naming an unknown try.
std::vector<PageTry> SelectTries(const std::vector<std::string>& names);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_TRIES_H
