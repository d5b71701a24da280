/*
 * Wraps a pthread mutex as a critical section whose failures end the process with a message
 * instead of reaching the caller. Initialise a section first, pair each enter with a leave on the
 * same thread, and delete it last, once nobody holds it.
 */
#include "ostrel/ostrel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void LockMisuse(const char* call, int error) {
  std::fprintf(stderr, "ostrel: %s failed: %s\n", call, std::strerror(error));
  std::abort();
}

}  // namespace

inline namespace plx {

void TulInitCriticalSection(TulCriticalSection* section) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // With error checking, a second enter by the owning thread or a leave by a thread that does not
  // hold the mutex returns an error, which then aborts; a default mutex could hang there.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
  int error = pthread_mutex_init(&section->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  if (error != 0) LockMisuse("TulInitCriticalSection", error);
}

void TulEnterCriticalSection(TulCriticalSection* section) {
  int error = pthread_mutex_lock(&section->mutex);
  if (error != 0) LockMisuse("TulEnterCriticalSection", error);
}

void TulLeaveCriticalSection(TulCriticalSection* section) {
  int error = pthread_mutex_unlock(&section->mutex);
  if (error != 0) LockMisuse("TulLeaveCriticalSection", error);
}

void TulDeleteCriticalSection(TulCriticalSection* section) {
  int error = pthread_mutex_destroy(&section->mutex);
  if (error != 0) LockMisuse("TulDeleteCriticalSection", error);
}

}  // namespace plx
