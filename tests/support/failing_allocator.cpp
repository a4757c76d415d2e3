// The allocation seam for tests: the C allocator with counting and failures.
#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "util/allocator.h"

namespace {
// Backs the library's allocation functions with the C allocator while counting calls and failing
// chosen ones. Each malloc or realloc first draws a number, which the failure settings are checked
// against, so refused calls count too. The settings are shared by the whole process.
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> liveBlocks{0};
std::atomic<int64_t> failAt{0};
std::atomic<bool> failAll{false};
std::atomic<int32_t> freshFill{-1};

bool ShouldFail() {
  const int64_t n = ++allocations;
  return failAll.load() || (failAt.load() != 0 && n == failAt.load());
}
}  // namespace

namespace pgorient_test {
int64_t AllocationCount() { return allocations.load(); }
int64_t LiveBlocks() { return liveBlocks.load(); }
void FailAllocationNumber(int64_t n) {
  allocations = 0;
  failAt = n;
  failAll = false;
}
void FailAllAllocations(bool fail) { failAll = fail; }
void FillFreshBlocks(int32_t byte) { freshFill = byte; }
// Leaves liveBlocks alone, because blocks still held will be freed later.
void ResetAllocator() {
  allocations = 0;
  failAt = 0;
  failAll = false;
  freshFill = -1;
}
}  // namespace pgorient_test

namespace pgorient {

void* OrtMalloc(std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  // malloc(0) may return null, which callers would take for a failure.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  ++liveBlocks;
  const int32_t fill = freshFill.load();
  if (fill >= 0) std::memset(block, fill, size);
  return block;
}

void* OrtRealloc(void* block, std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  void* grown = std::realloc(block, size == 0 ? 1 : size);
  // Only growing from null adds a block; a failed realloc leaves the old one alive.
  if (grown != nullptr && block == nullptr) ++liveBlocks;
  return grown;
}

void OrtFree(void* block) noexcept {
  if (block != nullptr) --liveBlocks;
  std::free(block);
}

}  // namespace pgorient
