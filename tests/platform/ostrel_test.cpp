#include <gtest/gtest.h>

#include "ostrel/ostrel.h"

namespace {

TEST(OstrelLock, EntersAndLeavesInTurn) {
  TulCriticalSection section;
  TulInitCriticalSection(&section);
  TulEnterCriticalSection(&section);
  TulLeaveCriticalSection(&section);
  TulEnterCriticalSection(&section);
  TulLeaveCriticalSection(&section);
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
