// Ostrel: the platform's lock service.
#pragma once

#include <pthread.h>

#include "plxtypes/plxtypes.h"

// An inline mutual-exclusion record. It must not be copied or moved while
// initialised. The mutex checks its use: entering a record the thread
// already holds, leaving one it does not hold, or deleting a held record
// aborts the process at once rather than hanging or corrupting it.
struct TulCriticalSection {
  pthread_mutex_t mutex;
};

inline namespace plx {
PLX_PLATFORM_API void TulInitCriticalSection(TulCriticalSection* section);
PLX_PLATFORM_API void TulEnterCriticalSection(TulCriticalSection* section);
PLX_PLATFORM_API void TulLeaveCriticalSection(TulCriticalSection* section);
PLX_PLATFORM_API void TulDeleteCriticalSection(TulCriticalSection* section);
}  // namespace plx
