// The default list of tries. Each later try is a page's next chance after
// every earlier one left it undecided.
#include "page_tries.h"

#include <algorithm>
#include <stdexcept>

namespace pgorient_host {
namespace {

using B = TryBitmap;
using Lg = TryLanguage;
using Ly = TryLayout;
using R = TryRule;

// The random search first: it decides most pages with a dozen readings.
// A decision needs different windows behind it (the last column), and on a
// page of sparse or broken text the search keeps cutting the same few; a
// grid of cells over the inked area offers other windows. The layout costs
// 70 to 260 ms, so it is analysed only for a page the searches left
// undecided. A sparse page offers the search no window with enough text;
// the layout's blocks find its few lines, but they are the host's last
// resort, not zones a caller vouches for, so one window must read clearly
// to count. The page's second bitmap gets the same tries (the `alt-` ones):
// thickened, hairline faces and light scans that break up into specks read
// better; as given, small glyphs that the thickening filled. A page still
// undecided may have been settled in the wrong language. The later tries
// are the likelier to agree on a wrong turn, so they need more windows:
// three on the second bitmap and in the other language, four for the other
// language's grid (measured on seeds generated after the tuning: with two
// windows the other language's tries decided 126 right pages to 2 wrong
// ones; later, the thickened search with two 5 to 1 and other-grid with
// three 42 to 1). A grid's cells on a table hold digits and a word or two,
// which read much alike in a half turn: where an earlier call decided the
// opposite orientation, a grid decision needs one more window (the last
// column; on the tables of eight later seeds it took the wrong answers
// from 5 to 2 with the language chosen per page and from 4 to 2 with it
// given, and no other page of two later seeds changed its answer).
const std::vector<PageTry> kTries = {
    {"search", B::kFirst, Lg::kPage, Ly::kNone, 10, R::kLibrary, 2, 0},
    {"grid", B::kFirst, Lg::kPage, Ly::kGrid, 10, R::kLibrary, 2, 1},
    {"other-search", B::kFirst, Lg::kOther, Ly::kNone, 10, R::kLibrary, 3, 0},
    {"other-grid", B::kFirst, Lg::kOther, Ly::kGrid, 10, R::kLibrary, 4, 1},
    {"zones", B::kFirst, Lg::kPage, Ly::kZones, 10, R::kClearWindow, 2, 0},
    {"lines", B::kFirst, Lg::kPage, Ly::kLines, 10, R::kLibrary, 2, 0},
    {"alt-search", B::kSecond, Lg::kPage, Ly::kNone, 10, R::kLibrary, 3, 0},
    {"alt-grid", B::kSecond, Lg::kPage, Ly::kGrid, 10, R::kLibrary, 3, 1},
    {"alt-zones", B::kSecond, Lg::kPage, Ly::kZones, 10, R::kClearWindow, 3, 0},
    {"other-zones", B::kFirst, Lg::kOther, Ly::kZones, 10, R::kClearWindow, 3, 0},
    {"other-alt-search", B::kSecond, Lg::kOther, Ly::kNone, 10, R::kLibrary, 3, 0},
    {"other-alt-zones", B::kSecond, Lg::kOther, Ly::kZones, 10, R::kClearWindow, 3, 0},
};

}  // namespace

const std::vector<PageTry>& DefaultTries() { return kTries; }

std::vector<PageTry> SelectTries(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (std::none_of(kTries.begin(), kTries.end(),
                     [&](const PageTry& t) { return name == t.name; }))
      throw std::invalid_argument("There is no try named " + name + ".");
  std::vector<PageTry> tries;
  for (const PageTry& t : kTries)
    if (std::find(names.begin(), names.end(), t.name) != names.end()) tries.push_back(t);
  return tries;
}

}  // namespace pgorient_host
