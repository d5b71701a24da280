// Runs a call once with each of its allocations failing in turn, then once
// with none failing.
#pragma once

#include <cstdint>

#include "support/failing_alloc.h"

namespace pelorin::test {

// run(k) makes the call with allocation k failing; check(k, failed) judges
// it (failed false for the final run, in which no allocation failed).
// Returns how many runs had an allocation fail.
template <class Run, class Check>
int64_t ForEachFailedRun(Run run, Check check) {
  for (int64_t k = 1;; ++k) {
    FailNthAllocation(k);
    run(k);
    const bool failed = AllocationsSeen() >= k;
    FailNthAllocation(0);
    check(k, failed);
    if (!failed) return k - 1;
  }
}

}  // namespace pelorin::test
