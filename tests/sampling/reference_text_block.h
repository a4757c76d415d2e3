// The text-block test one pixel at a time: the plain form the row-wise
// profiles must agree with.
#ifndef PGORIENT_TESTS_SAMPLING_REFERENCE_TEXT_BLOCK_H
#define PGORIENT_TESTS_SAMPLING_REFERENCE_TEXT_BLOCK_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient_test {

// IsTextBlock's answer for rect of a width x height page (1 bit, MSB first),
// its lines running along rows (horizontal) or columns.
int32_t ReferenceIsTextBlock(const uint8_t* const* rows, int32_t width, int32_t height,
                             int32_t xRes, int32_t yRes, OrtRect rect, bool horizontal);

}  // namespace pgorient_test

#endif
