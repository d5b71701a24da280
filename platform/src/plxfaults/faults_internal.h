// Shared by the stand-ins: the failure switchboard and the counters.
#pragma once

#include <atomic>

#include "plxfaults/plxfaults.h"

namespace plx {

// True when this call of `call` is the one armed to fail; *code receives the
// chosen code.
bool ShouldFail(PlxCall call, int32_t* code);

struct Counters {
  std::atomic<int32_t> globalBlocks{0};
  std::atomic<int32_t> globalLocks{0};
  std::atomic<int32_t> directDrawObjects{0};
  std::atomic<int32_t> directDrawSurfaces{0};
  std::atomic<int32_t> surfaceLocks{0};
  std::atomic<int32_t> bitmaps{0};
  std::atomic<int32_t> bitmapLocks{0};
};
Counters& Count();

}  // namespace plx
