// The one place every allocation of the library goes through.
// The shipped library binds it to the C allocator (c_allocator.cpp); tests
// bind it to an allocator that can make the n-th allocation fail.
#ifndef PGORIENT_UTIL_ALLOCATOR_H
#define PGORIENT_UTIL_ALLOCATOR_H

#include <cstddef>

namespace pgorient {

void* OrtMalloc(std::size_t size);
void* OrtRealloc(void* block, std::size_t size);
void OrtFree(void* block);

}  // namespace pgorient

#endif
