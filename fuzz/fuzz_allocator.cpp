// The allocation seam for the fuzzers: the C allocator with counting, junk
// in fresh memory and failures on request.
#include "fuzz_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "util/allocator.h"

namespace {
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> liveBlocks{0};
std::atomic<int64_t> failAtNumber{0};
std::atomic<bool> failLater{false};
std::atomic<uint8_t> junkByte{0};

bool ShouldFail() {
  const int64_t n = ++allocations;
  const int64_t at = failAtNumber.load();
  return at != 0 && (n == at || (failLater.load() && n > at));
}
}  // namespace

namespace pgorient_fuzz {
int64_t LiveBlocks() { return liveBlocks.load(); }
int64_t Allocations() { return allocations.load(); }
void ArmAllocator(uint8_t junk, int64_t failAt, bool failAfter) {
  allocations = 0;
  junkByte = junk;
  failAtNumber = failAt;
  failLater = failAfter;
}
}  // namespace pgorient_fuzz

namespace pgorient {

void* OrtMalloc(std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  void* const block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  ++liveBlocks;
  std::memset(block, junkByte.load(), size);
  return block;
}

void* OrtRealloc(void* block, std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  // Under AddressSanitizer the usable size is the size asked for; elsewhere
  // it may be more, which only means fewer junk bytes.
  const std::size_t oldSize = block == nullptr ? 0 : malloc_usable_size(block);
  void* const grown = std::realloc(block, size == 0 ? 1 : size);
  if (grown == nullptr) return nullptr;
  if (block == nullptr) ++liveBlocks;
  if (size > oldSize)
    std::memset(static_cast<uint8_t*>(grown) + oldSize, junkByte.load(), size - oldSize);
  return grown;
}

void OrtFree(void* block) noexcept {
  if (block != nullptr) --liveBlocks;
  std::free(block);
}

}  // namespace pgorient
