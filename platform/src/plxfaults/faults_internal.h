// Shared by the stand-ins: the failure switchboard and the counters. Both
// live in the test-support library (platform/testing), which only test
// programs link; its functions are weak references here, so in a host no
// call is made to fail, nothing is watched, and no test control is exported.
#pragma once

#include <atomic>

#include "plxfaults/plxfaults.h"
#include "plxtypes/plxtypes.h"

namespace plx {

struct Counters {
  std::atomic<int32_t> globalBlocks{0};
  std::atomic<int32_t> globalLocks{0};
  std::atomic<int32_t> directDrawObjects{0};
  std::atomic<int32_t> directDrawSurfaces{0};
  std::atomic<int32_t> surfaceLocks{0};
  std::atomic<int32_t> bitmaps{0};
  std::atomic<int32_t> bitmapLocks{0};
};

namespace testing {
// True when this call of `call` is the one armed to fail; *code receives the
// chosen code.
[[gnu::weak]] PLX_PLATFORM_API bool ShouldFail(PlxCall call, int32_t* code);
[[gnu::weak]] PLX_PLATFORM_API Counters& Counts();
}  // namespace testing

inline bool ShouldFail(PlxCall call, int32_t* code) {
  return testing::ShouldFail != nullptr && testing::ShouldFail(call, code);
}

// Without the test-support library the counts go where nobody reads them.
inline Counters& Count() {
  static Counters unwatched;
  return testing::Counts != nullptr ? testing::Counts() : unwatched;
}

}  // namespace plx
