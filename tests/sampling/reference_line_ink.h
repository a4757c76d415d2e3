// Pixel-by-pixel counts of rows and columns and the margin trimmer built on
// them: the plain forms the word- and block-wise scanners must agree with.
#ifndef PGORIENT_TESTS_SAMPLING_REFERENCE_LINE_INK_H
#define PGORIENT_TESTS_SAMPLING_REFERENCE_LINE_INK_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient_test {

// Row `line` over columns from..to-1 (alongRow 1) or column `line` over rows
// from..to-1 (alongRow 0), one pixel at a time, stopping at limit.
int32_t ReferenceCountLineInk(const uint8_t* const* rows, int32_t alongRow, int32_t line,
                              int32_t from, int32_t to, int32_t limit);

// Both pairs of sides closing in, in lockstep passes that count each active
// side's line one pixel at a time and end once every active side has minInk.
void ReferenceTrimMargins(const uint8_t* const* rows, OrtRect* rect, int32_t minInk);

}  // namespace pgorient_test

#endif
