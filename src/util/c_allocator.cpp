// Binds the library's allocation seam to the C allocator.
#include <cstdlib>

#include "util/allocator.h"

namespace pgorient {

void* OrtMalloc(std::size_t size) { return std::malloc(size); }

void* OrtRealloc(void* block, std::size_t size) { return std::realloc(block, size); }

void OrtFree(void* block) { std::free(block); }

}  // namespace pgorient
