// Makes the Nth allocation of the component fail, or hands out its fresh
// memory filled with a poison byte. The component allocates through the
// non-throwing operator new; this support replaces it for the test binary.
#pragma once

#include <cstdint>

namespace pelorin::test {

// From now on, the nth non-throwing allocation (1 = the next one) returns
// null, and every one after it succeeds again. 0 disarms.
void FailNthAllocation(int64_t n);

// Non-throwing allocations seen since the last FailNthAllocation call.
int64_t AllocationsSeen();

// From now on every non-throwing allocation arrives filled with `byte`
// (0 to 255), as stale heap content would; -1 hands memory out as it comes.
void PoisonFreshMemory(int32_t byte);

// Calls `body` with allocation k failing for k = 1, 2, ... until a run
// makes fewer than k allocations; returns how many runs failed one.
template <class Body>
int64_t ForEachAllocationFailure(Body body) {
  int64_t k = 1;
  for (;; ++k) {
    FailNthAllocation(k);
    body();
    bool reached = AllocationsSeen() >= k;
    FailNthAllocation(0);
    if (!reached) break;
  }
  return k - 1;
}

}  // namespace pelorin::test
