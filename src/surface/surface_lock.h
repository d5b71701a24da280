// The surface's queue lock and the guard that holds it for a scope.
#pragma once

#include "ostrel/ostrel.h"

namespace pelorin {

class SurfaceLock {
 public:
  SurfaceLock() { TulInitCriticalSection(&section_); }
  ~SurfaceLock() { TulDeleteCriticalSection(&section_); }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

  TulCriticalSection* section() { return &section_; }

 private:
  TulCriticalSection section_;
};

// Leaves the lock on every exit from the scope, early returns included.
class ScopedLock {
 public:
  explicit ScopedLock(TulCriticalSection* section) : section_(section) {
    TulEnterCriticalSection(section_);
  }
  explicit ScopedLock(SurfaceLock& lock) : ScopedLock(lock.section()) {}
  ~ScopedLock() { TulLeaveCriticalSection(section_); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  TulCriticalSection* section_;
};

}  // namespace pelorin
