// CRecordArray: the library's one container, a growable array of plain
// records grown linearly in steps of at least 1024 records.
#ifndef PGORIENT_UTIL_RECORD_ARRAY_H
#define PGORIENT_UTIL_RECORD_ARRAY_H

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "util/allocator.h"

namespace pgorient {

// Holds records in one contiguous heap block that Insert fills and Grow enlarges, with both Append
// forms inserting at count. Growing or shrinking can move the block, so pointers into data do not
// outlive those calls. The destructor frees the block through Release.
template <typename T>
struct CRecordArray {
  static_assert(std::is_trivially_copyable<T>::value, "records are copied bytewise");

  int32_t count = 0;
  int32_t capacity = 0;
  int32_t growBy = 1024;
  int32_t initialCapacity = 1024;
  T* data = nullptr;

  CRecordArray() = default;
  // A copy would share data, and both destructors would free it.
  CRecordArray(const CRecordArray&) = delete;
  CRecordArray& operator=(const CRecordArray&) = delete;
  ~CRecordArray() { Release(); }

  // Byte count of n records, or 0 when it would not fit in size_t.
  static std::size_t BytesFor(int32_t n) {
    if (n <= 0 || static_cast<std::size_t>(n) > SIZE_MAX / sizeof(T)) return 0;
    return static_cast<std::size_t>(n) * sizeof(T);
  }

  int32_t Grow(int32_t n) {
    int32_t m = n;
    // Appending to a full 1024 gives n = 1025 and m = 2048; near INT32_MAX the step is skipped and
    // exactly n is requested.
    if (capacity <= INT32_MAX - growBy && capacity + growBy > m) m = capacity + growBy;
    if (data == nullptr && initialCapacity > m) m = initialCapacity;
    const std::size_t bytes = BytesFor(m);
    if (bytes == 0) return 0;
    void* block = data == nullptr ? OrtMalloc(bytes) : OrtRealloc(data, bytes);
    // Data and capacity change only on success, so Insert can return -1 with count intact.
    if (block == nullptr) return 0;
    data = static_cast<T*>(block);
    capacity = m;
    return 1;
  }

  // src must lie outside this array, since it is read after the block may have moved.
  int32_t Insert(int32_t pos, const T* src, int32_t n) {
    if (n <= 0 || pos < 0 || pos > count || n > INT32_MAX - count) return -1;
    if (count + n > capacity && Grow(count + n) == 0) return -1;
    if (pos < count) {
      // The ranges may overlap: with count 5, pos 2 and n 2, records 2 to 4 move to 4 to 6.
      std::memmove(data + pos + n, data + pos, static_cast<std::size_t>(count - pos) * sizeof(T));
    }
    std::memcpy(data + pos, src, static_cast<std::size_t>(n) * sizeof(T));
    count += n;
    return pos;
  }

  int32_t Append(const T* src, int32_t n) { return Insert(count, src, n); }
  int32_t Append(const T& record) { return Insert(count, &record, 1); }

  void ShrinkToFit() {
    if (count == capacity) return;
    if (count == 0) {
      Release();
      return;
    }
    void* block = OrtMalloc(static_cast<std::size_t>(count) * sizeof(T));
    // Without memory the array simply keeps its larger block.
    if (block == nullptr) return;
    std::memcpy(block, data, static_cast<std::size_t>(count) * sizeof(T));
    OrtFree(data);
    data = static_cast<T*>(block);
    capacity = count;
  }

  void Release() {
    if (data != nullptr) OrtFree(data);
    data = nullptr;
    count = 0;
    capacity = 0;
  }
};

}  // namespace pgorient

#endif
