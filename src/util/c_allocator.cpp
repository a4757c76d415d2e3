// Binds the library's allocation seam to the C allocator.
#include <cstdlib>

#include "util/allocator.h"

namespace pgorient {

void* OrtMalloc(std::size_t size) noexcept { return std::malloc(size); }

void* OrtRealloc(void* block, std::size_t size) noexcept { return std::realloc(block, size); }

void OrtFree(void* block) noexcept { std::free(block); }

}  // namespace pgorient
