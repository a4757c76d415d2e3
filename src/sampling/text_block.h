// IsTextBlock: does a sample rectangle hold lines of text in a direction?
#ifndef PGORIENT_SAMPLING_TEXT_BLOCK_H
#define PGORIENT_SAMPLING_TEXT_BLOCK_H

#include <cstdint>

namespace pgorient {

// Tests ortState.horzRect (horizontal 1) or ortState.vertRect (horizontal 0).
int32_t IsTextBlock(int32_t horizontal);

}  // namespace pgorient

#endif
