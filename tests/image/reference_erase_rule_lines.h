// The rule-line eraser one pixel at a time: the plain form the word- and
// byte-wise scanner must agree with.
#ifndef PGORIENT_TESTS_IMAGE_REFERENCE_ERASE_RULE_LINES_H
#define PGORIENT_TESTS_IMAGE_REFERENCE_ERASE_RULE_LINES_H

#include <cstdint>

namespace pgorient_test {

// Erases, in place, the runs along rows (alongRows) or columns of a 1-bit
// image (MSB first) that EraseRuleLines erases.
void ReferenceEraseRuleLines(uint8_t* const* rows, int32_t width, int32_t height, int32_t xRes,
                             int32_t yRes, bool alongRows);

}  // namespace pgorient_test

#endif
