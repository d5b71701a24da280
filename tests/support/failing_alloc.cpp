/*
 * Replaces the non-throwing operator new and new[], so each such request passes through
 * CountedAllocate. It numbers the request, refuses the one g_failAt names, and otherwise hands the
 * memory on through Poisoned.
 */
#include "support/failing_alloc.h"

#include <atomic>
#include <cstring>
#include <new>

namespace pelorin::test {

namespace {
std::atomic<int64_t> g_failAt{0};
std::atomic<int64_t> g_seen{0};
std::atomic<int32_t> g_poison{-1};

void* Poisoned(void* memory, std::size_t size) {
  const int32_t byte = g_poison.load();
  if (memory != nullptr && byte >= 0) std::memset(memory, byte, size);
  return memory;
}

template <bool Array>
void* CountedAllocate(std::size_t size) noexcept {
  // fetch_add returns the old count, so the first request after a reset is number 1. Refused
  // requests count too.
  int64_t index = g_seen.fetch_add(1) + 1;
  if (g_failAt.load() != 0 && index == g_failAt.load()) return nullptr;
  try {
    // The throwing forms keep allocation and deallocation matched.
    return Poisoned(Array ? ::operator new[](size) : ::operator new(size), size);
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

void FailNthAllocation(int64_t n) {
  // The count restarts, so n is relative to this call: after five requests, n = 2 refuses the
  // seventh.
  g_seen.store(0);
  g_failAt.store(n);
}

int64_t AllocationsSeen() { return g_seen.load(); }

void PoisonFreshMemory(int32_t byte) { g_poison.store(byte); }

}  // namespace pelorin::test

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return pelorin::test::CountedAllocate<false>(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return pelorin::test::CountedAllocate<true>(size);
}
