// What a recognized symbol tells of a CJK page's turn. Vertical typesetting
// sets Latin words, option names and marks turned in the column, so on the
// page turned sideways they stand upright and read perfectly with the
// horizontal model; Latin read clearly is therefore no sign of an upright
// position. Han, kana and hangul are, and so are digits, which a turned
// table cell reads badly. Every other symbol is reported no surer than
// kNonCjkDistance: it can make a position read worse, never better than a
// middling reading.
#ifndef PGORIENT_HOST_SYMBOL_EVIDENCE_H
#define PGORIENT_HOST_SYMBOL_EVIDENCE_H

#include <cstdint>
#include <vector>

#include "recognized_symbol.h"

namespace pgorient_host {

// The least distance a symbol that is no CJK character or digit is
// reported with: the second threshold set's worst best score, so that such
// readings alone never pass the runner-up rule (measured on the tuning
// corpus: wrong pages 65 -> 10 of 1352).
constexpr uint8_t kNonCjkDistance = 50;

// symbols as evidence of the position they were read in.
std::vector<RecognizedSymbol> AsEvidence(const std::vector<RecognizedSymbol>& symbols);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_SYMBOL_EVIDENCE_H
