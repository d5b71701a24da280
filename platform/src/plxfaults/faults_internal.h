// Shared by the stand-ins: the failure switchboard and the counters. Both
// live in the test-support library (platform/testing), which only test
// programs link; its functions are weak references here, so in a host no
// call is made to fail, nothing is watched, and no test control is exported.
#pragma once

#include <atomic>

#include "plxfaults/plxfaults.h"
#include "plxtypes/plxtypes.h"

inline namespace plx {

struct Counters {
  std::atomic<int32_t> globalBlocks{0};
  std::atomic<int32_t> globalLocks{0};
  std::atomic<int32_t> directDrawObjects{0};
  std::atomic<int32_t> directDrawSurfaces{0};
  std::atomic<int32_t> surfaceLocks{0};
  std::atomic<int32_t> bitmaps{0};
  std::atomic<int32_t> bitmapLocks{0};
};

namespace faults {
// True when this call of `call` is the one armed to fail; *code receives the
// chosen code.
[[gnu::weak]] PLX_PLATFORM_API bool ShouldFail(PlxCall call, int32_t* code);
[[gnu::weak]] PLX_PLATFORM_API Counters& Counts();
}  // namespace faults

inline bool ShouldFail(PlxCall call, int32_t* code) {
  return faults::ShouldFail != nullptr && faults::ShouldFail(call, code);
}

// Without the test-support library the counts go where nobody reads them.
inline Counters& Count() {
  static Counters unwatched;
  return faults::Counts != nullptr ? faults::Counts() : unwatched;
}

}  // namespace plx
