// The one place every allocation of the library goes through.
// The shipped library binds it to the C allocator (c_allocator.cpp); tests
// bind it to an allocator that can make the n-th allocation fail.
#ifndef PGORIENT_UTIL_ALLOCATOR_H
#define PGORIENT_UTIL_ALLOCATOR_H

#include <cstddef>

namespace pgorient {

// Never throw: a call unwinds only for a host's exception, so code between
// callbacks needs no cleanups of its own.
void* OrtMalloc(std::size_t size) noexcept;
void* OrtRealloc(void* block, std::size_t size) noexcept;
void OrtFree(void* block) noexcept;

}  // namespace pgorient

#endif
