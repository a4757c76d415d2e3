// The fuzzers' binding of the library's allocation seam: counts blocks, fills
// every fresh byte with a chosen junk value and fails allocations on request.
#ifndef PGORIENT_FUZZ_FUZZ_ALLOCATOR_H
#define PGORIENT_FUZZ_FUZZ_ALLOCATOR_H

#include <cstdint>

namespace pgorient_fuzz {

// Blocks taken through the seam and not given back.
int64_t LiveBlocks();
// Allocations (malloc and realloc) since the last ArmAllocator.
int64_t Allocations();

// From now on: fresh bytes (new blocks, the grown part of a reallocated one)
// hold junk, and allocation number failAt (1-based, counted from now) fails,
// with every later one too when failAfter is set; failAt 0 fails nothing.
// Two runs that differ only in junk must give the same answers: the library
// may not let bytes it never wrote decide anything.
void ArmAllocator(uint8_t junk, int64_t failAt, bool failAfter);

}  // namespace pgorient_fuzz

#endif
