#include "ostrel/ostrel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// While one thread holds the record no other gets past Enter; once it
// leaves, the waiting thread enters, and the record can be taken again.
TEST(OstrelLock, EntersAndLeavesInTurn) {
  TulCriticalSection section;
  TulInitCriticalSection(&section);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::atomic<bool> started{false}, entered{false};
    TulEnterCriticalSection(&section);
    std::thread other([&] {
      started = true;
      TulEnterCriticalSection(&section);
      entered = true;
      TulLeaveCriticalSection(&section);
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "a second thread got past a held record";
    TulLeaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(entered);
  }
  TulDeleteCriticalSection(&section);
}

// A misused lock stops the process at once instead of hanging a test.
TEST(OstrelLockDeathTest, ReenteringOrLeavingUnheldOrDeletingHeldAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TulCriticalSection s;
        TulInitCriticalSection(&s);
        TulEnterCriticalSection(&s);
        TulEnterCriticalSection(&s);
      },
      "TulEnterCriticalSection");
  EXPECT_DEATH(
      {
        TulCriticalSection s;
        TulInitCriticalSection(&s);
        TulLeaveCriticalSection(&s);
      },
      "TulLeaveCriticalSection");
  EXPECT_DEATH(
      {
        TulCriticalSection s;
        TulInitCriticalSection(&s);
        TulEnterCriticalSection(&s);
        TulDeleteCriticalSection(&s);
      },
      "TulDeleteCriticalSection");
}

}  // namespace
