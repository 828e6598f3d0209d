// Reference counts of the object model, and the locks of its own bookkeeping, for the
// host's own sources.
//
// A count is shared by every thread that holds the object, so it changes atomically.
// While the process has a single thread, though, it changes with a plain load and
// store instead of a locked read-modify-write, which costs several times as much and
// serialises the memory accesses around it: the C library says whether a second
// thread may exist, and starting one publishes every write made before (the standard
// library's shared pointers count the same way). The answer of Decrement is the count
// left.
#pragma once

#include <atomic>

#if defined(__GLIBC__) && defined(__has_include)
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define KOR_HOST_KNOWS_SINGLE_THREAD 1
#endif
#endif

namespace KORRefCount {

inline bool SingleThreaded() noexcept {
#if defined(KOR_HOST_KNOWS_SINGLE_THREAD)
  return __libc_single_threaded != 0;
#else
  return false;
#endif
}

inline unsigned long Increment(std::atomic<unsigned long>& count) noexcept {
  if (SingleThreaded()) {
    const unsigned long now = count.load(std::memory_order_relaxed) + 1;
    count.store(now, std::memory_order_relaxed);
    return now;
  }
  return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

inline unsigned long Decrement(std::atomic<unsigned long>& count) noexcept {
  if (SingleThreaded()) {
    const unsigned long now = count.load(std::memory_order_relaxed) - 1;
    count.store(now, std::memory_order_relaxed);
    return now;
  }
  return count.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

// Locks a mutex for its lifetime unless the process has a single thread: then no other
// thread can hold the mutex, nor start before the holder lets go, as long as the code
// under the lock starts no thread (it must not: no code of a module may run under it).
template <class Mutex>
class LockUnlessAlone {
 public:
  explicit LockUnlessAlone(Mutex& mutex) : _mutex(SingleThreaded() ? nullptr : &mutex) {
    if (_mutex) _mutex->lock();
  }
  ~LockUnlessAlone() {
    if (_mutex) _mutex->unlock();
  }
  LockUnlessAlone(const LockUnlessAlone&) = delete;
  LockUnlessAlone& operator=(const LockUnlessAlone&) = delete;

 private:
  Mutex* _mutex;
};

}  // namespace KORRefCount
