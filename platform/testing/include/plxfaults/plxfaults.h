// Test controls of the platform stand-ins: make a chosen call fail with a
// chosen code, and count what is alive and what is locked, so that a test
// can prove every error path and that nothing is left locked or leaked.
// They come from the test-support library pelorin_platform_testing, which
// only test programs link; hosts never see them.
#pragma once

#include <cstdint>

#include "plxtypes/plxtypes.h"

enum PlxCall : int32_t {
  PlxCallGlobalAlloc,
  PlxCallGlobalLock,
  PlxCallDirectDrawCreateEx,
  PlxCallSetCooperativeLevel,
  PlxCallDirectDrawCreateSurface,
  PlxCallGetSurfaceDesc,
  PlxCallSurfaceLock,
  PlxCallSurfaceUnlock,
  PlxCallBmxGetInfo,
  PlxCallBmxLockData,
  PlxCallGlobalSize,
  PlxCallCount
};

struct PlxCounts {
  int32_t globalBlocks;        // blocks from GlobalAlloc not yet freed
  int32_t globalLocks;         // GlobalLock calls not yet matched by GlobalUnlock
  int32_t directDrawObjects;   // IDirectDraw7 objects alive
  int32_t directDrawSurfaces;  // IDirectDrawSurface7 objects alive
  int32_t surfaceLocks;        // surface locks not yet unlocked
  int32_t bitmaps;             // Quennet bitmaps alive
  int32_t bitmapLocks;         // BmxLockData calls not yet unlocked
};

extern "C" {
// The nth call of `call` from now on (1 = the next one) fails with `code`
// (for the calls that answer a pointer or a flag, it answers null or 0).
PLX_PLATFORM_API void PlxFailCall(PlxCall call, int32_t nth, int32_t code);
// Disarms every armed failure.
PLX_PLATFORM_API void PlxClearFailures();
PLX_PLATFORM_API PlxCounts PlxGetCounts();
}
