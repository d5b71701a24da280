// Ostrel: the platform's lock service.
#pragma once

#include <pthread.h>

#if defined(__GNUC__)
#define OSTREL_API __attribute__((visibility("default")))
#else
#define OSTREL_API
#endif

// An inline mutual-exclusion record. It must not be copied or moved while
// initialised. The mutex checks its use: entering a record the thread
// already holds, leaving one it does not hold, or deleting a held record
// aborts the process at once rather than hanging or corrupting it.
struct TulCriticalSection {
  pthread_mutex_t mutex;
};

extern "C" {
OSTREL_API void TulInitCriticalSection(TulCriticalSection* section);
OSTREL_API void TulEnterCriticalSection(TulCriticalSection* section);
OSTREL_API void TulLeaveCriticalSection(TulCriticalSection* section);
OSTREL_API void TulDeleteCriticalSection(TulCriticalSection* section);
}
