#include "support/failing_alloc.h"

#include <atomic>
#include <new>

namespace pelorin::test {

namespace {
std::atomic<int64_t> g_failAt{0};
std::atomic<int64_t> g_seen{0};

template <bool Array>
void* CountedAllocate(std::size_t size) noexcept {
  int64_t index = g_seen.fetch_add(1) + 1;
  if (g_failAt.load() != 0 && index == g_failAt.load()) return nullptr;
  try {
    // The throwing forms keep allocation and deallocation matched.
    return Array ? ::operator new[](size) : ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

void FailNthAllocation(int64_t n) {
  g_seen.store(0);
  g_failAt.store(n);
}

int64_t AllocationsSeen() { return g_seen.load(); }

}  // namespace pelorin::test

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return pelorin::test::CountedAllocate<false>(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return pelorin::test::CountedAllocate<true>(size);
}
