// Weighing recognized symbols as evidence of a turn.
#include "symbol_evidence.h"

#include <algorithm>

#include "cjk_script.h"

namespace pgorient_host {

std::vector<RecognizedSymbol> AsEvidence(const std::vector<RecognizedSymbol>& symbols) {
  std::vector<RecognizedSymbol> evidence = symbols;
  for (RecognizedSymbol& symbol : evidence) {
    const bool digit = symbol.code >= u'0' && symbol.code <= u'9';
    if (!IsCjk(symbol.code) && !digit) symbol.distance = std::max(symbol.distance, kNonCjkDistance);
  }
  return evidence;
}

}  // namespace pgorient_host
