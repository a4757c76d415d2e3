// One page's outcome and resolution as named fields.
#include "page_fields.h"

namespace pgorient_tools {
namespace {

// Rounds to the nearest tenth by adding a half before the cast cuts off the fraction: 12.36 gives
// 124.1, then 124, then 12.4. This suits times of zero or more.
double TenthsOfMs(double ms) { return static_cast<double>(static_cast<long>(ms * 10 + 0.5)) / 10; }

// Absent text becomes JSON null, so readers can tell it from an empty string.
nlohmann::ordered_json TextOrNull(bool present, const std::string& text) {
  return present ? nlohmann::ordered_json(text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json PageFields(const pgorient_host::PageOutcome& outcome, int dpi,
                                  const std::string& dpiSource) {
  // ordered_json keeps the fields in the order listed, where plain json would sort them by name.
  // Degrees follow from the code: 3 gives 270.
  return {{"orientation", outcome.orientation},
          {"degrees", 90 * outcome.orientation},
          {"status", outcome.status},
          {"decided", outcome.decided},
          {"decided_by", TextOrNull(outcome.decided, outcome.decidedBy)},
          {"votes", outcome.samples},
          {"ms", TenthsOfMs(outcome.ms)},
          {"language", TextOrNull(!outcome.language.empty(), outcome.language)},
          {"dpi", dpi},
          {"dpi_source", dpiSource},
          {"layout_ms", TenthsOfMs(outcome.layoutMs)},
          {"readings", outcome.readings},
          {"budget_spent", outcome.budgetSpent}};
}

}  // namespace pgorient_tools
