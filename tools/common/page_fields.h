// The fields of one page's answer as the tool's JSON lines and the Python
// module's results name them.
#ifndef PGORIENT_TOOLS_PAGE_FIELDS_H
#define PGORIENT_TOOLS_PAGE_FIELDS_H

#include <nlohmann/json.hpp>
#include <string>

#include "page_outcome.h"

namespace pgorient_tools {

// orientation, degrees, status, decided, decided_by (null when undecided),
// votes, ms, language (null until settled), dpi, dpi_source, layout_ms,
// readings and budget_spent, in that order; times to a tenth of a ms.
nlohmann::ordered_json PageFields(const pgorient_host::PageOutcome& outcome, int dpi,
                                  const std::string& dpiSource);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PAGE_FIELDS_H
