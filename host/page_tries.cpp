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
// The layout costs 70 to 260 ms, so it is analysed only for a page the
// search left undecided. A sparse page offers the search no window with
// enough text; the layout's blocks find its few lines, but they are the
// host's last resort, not zones a caller vouches for, so one window must
// read clearly to decide. Hairline faces and light scans break up into
// specks that read badly: the thickened page gets the same tries. A page
// still undecided may have been settled in the wrong language.
const std::vector<PageTry> kTries = {
    {"search", B::kAsGiven, Lg::kPage, Ly::kNone, R::kLibrary},
    {"lines", B::kAsGiven, Lg::kPage, Ly::kLines, R::kLibrary},
    {"zones", B::kAsGiven, Lg::kPage, Ly::kZones, R::kClearWindow},
    {"thick-search", B::kThickened, Lg::kPage, Ly::kNone, R::kLibrary},
    {"thick-lines", B::kThickened, Lg::kPage, Ly::kLines, R::kLibrary},
    {"thick-zones", B::kThickened, Lg::kPage, Ly::kZones, R::kClearWindow},
    {"other-search", B::kAsGiven, Lg::kOther, Ly::kNone, R::kLibrary},
    {"other-lines", B::kAsGiven, Lg::kOther, Ly::kLines, R::kLibrary},
    {"other-zones", B::kAsGiven, Lg::kOther, Ly::kZones, R::kClearWindow},
    {"other-thick-search", B::kThickened, Lg::kOther, Ly::kNone, R::kLibrary},
    {"other-thick-lines", B::kThickened, Lg::kOther, Ly::kLines, R::kLibrary},
    {"other-thick-zones", B::kThickened, Lg::kOther, Ly::kZones, R::kClearWindow},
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
