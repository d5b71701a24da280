// The test controls of the platform stand-ins. The stand-ins reach this
// switchboard and these counters through weak references, so they work only
// in a program that links this library.
#include <mutex>

#include "../src/plxfaults/faults_internal.h"

inline namespace plx {
namespace faults {

namespace {
struct Armed {
  int32_t remaining = 0;  // calls to let through plus one; 0 disarmed
  int32_t code = 0;
};
std::mutex g_lock;
Armed g_armed[PlxCallCount];
}  // namespace

bool ShouldFail(PlxCall call, int32_t* code) {
  std::lock_guard<std::mutex> hold(g_lock);
  Armed& armed = g_armed[call];
  if (armed.remaining == 0) return false;
  if (--armed.remaining != 0) return false;
  *code = armed.code;
  return true;
}

Counters& Counts() {
  static Counters counters;
  return counters;
}

}  // namespace faults
}  // namespace plx

extern "C" {

void PlxFailCall(PlxCall call, int32_t nth, int32_t code) {
  if (call < 0 || call >= PlxCallCount) return;
  std::lock_guard<std::mutex> hold(plx::faults::g_lock);
  plx::faults::g_armed[call] = plx::faults::Armed{nth > 0 ? nth : 0, code};
}

void PlxClearFailures() {
  std::lock_guard<std::mutex> hold(plx::faults::g_lock);
  for (auto& armed : plx::faults::g_armed) armed = plx::faults::Armed{};
}

PlxCounts PlxGetCounts() {
  plx::Counters& c = plx::faults::Counts();
  return PlxCounts{c.globalBlocks.load(), c.globalLocks.load(), c.directDrawObjects.load(),
                   c.directDrawSurfaces.load(), c.surfaceLocks.load(), c.bitmaps.load(),
                   c.bitmapLocks.load()};
}

}  // extern "C"
