// Test binding of the library's allocation seam: counts blocks and can make
// the n-th allocation from now fail.
#ifndef PGORIENT_TESTS_FAILING_ALLOCATOR_H
#define PGORIENT_TESTS_FAILING_ALLOCATOR_H

#include <cstdint>

namespace pgorient_test {

// Allocations (malloc and realloc) made since the last Reset.
int64_t AllocationCount();
// Blocks taken and not yet given back, over the whole process.
int64_t LiveBlocks();
// Makes allocation number n (1-based, counted from now) fail; 0 disables.
void FailAllocationNumber(int64_t n);
// Makes every allocation from now fail (true) or none (false).
void FailAllAllocations(bool fail);
// Fills every block malloc hands out from now with byte (0 to 255), or
// leaves them as they come (-1), so that no unset byte can pass for a value.
void FillFreshBlocks(int32_t byte);
// Counts from zero again, disables failures and stops filling.
void ResetAllocator();

// Arms failure n for the lifetime of the object.
class ScopedAllocationFailure {
 public:
  explicit ScopedAllocationFailure(int64_t n) { FailAllocationNumber(n); }
  ~ScopedAllocationFailure() { ResetAllocator(); }
  ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
  ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

}  // namespace pgorient_test

#endif
