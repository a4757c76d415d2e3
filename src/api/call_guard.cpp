// The platform lock behind EnterOrientCall and LeaveOrientCall. Both locks
// are statically initialised, so loading the library runs no code.
#include "api/call_guard.h"

#include <atomic>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace pgorient {

namespace {

#if defined(_WIN32)
SRWLOCK callLock = SRWLOCK_INIT;
// Thread ids are never 0 and unique among running threads.
uintptr_t CurrentThreadKey() { return static_cast<uintptr_t>(GetCurrentThreadId()); }
void Lock() { AcquireSRWLockExclusive(&callLock); }
void Unlock() { ReleaseSRWLockExclusive(&callLock); }
#else
pthread_mutex_t callLock = PTHREAD_MUTEX_INITIALIZER;
// A key unique to each running thread: the address of its own marker.
thread_local char threadMarker;
uintptr_t CurrentThreadKey() { return reinterpret_cast<uintptr_t>(&threadMarker); }
void Lock() { pthread_mutex_lock(&callLock); }
void Unlock() { pthread_mutex_unlock(&callLock); }
#endif

// The thread inside a call, or 0. Only the owner stores its own key, so a
// thread that reads its own key knows it is nested in its own call.
std::atomic<uintptr_t> owner{0};

}  // namespace

bool EnterOrientCall() {
  const uintptr_t self = CurrentThreadKey();
  if (owner.load(std::memory_order_relaxed) == self) return false;
  Lock();
  owner.store(self, std::memory_order_relaxed);
  return true;
}

void LeaveOrientCall() {
  owner.store(0, std::memory_order_relaxed);
  Unlock();
}

}  // namespace pgorient
