/*
 * Pins down how the global-memory, rectangle, DirectDraw and bitmap calls behave on success, on
 * misuse and on a forced failure. The tests that follow resources take a PlxGetCounts snapshot
 * first and compare later ones with it, so objects that already existed do not matter. PlxFailCall
 * arms a failure for a chosen later call, and that state outlives the line that sets it, so a test
 * has to use the failure up or clear it before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ddraw7/ddraw7.h"
#include "plxfaults/plxfaults.h"
#include "plxwin/plxwin.h"
#include "quennet/quennet.h"
#include "support/ddraw_desc.h"

namespace {

TEST(GlobalMemory, HandleIsNotTheDataAndLocksAreCounted) {
  PlxCounts before = PlxGetCounts();
  HGLOBAL zeroed = GlobalAlloc(GHND, 100);
  HGLOBAL dirty = GlobalAlloc(GMEM_MOVEABLE, 100);
  ASSERT_TRUE(zeroed && dirty);
  EXPECT_EQ(GlobalSize(zeroed), 100u);
  auto* a = static_cast<uint8_t*>(GlobalLock(zeroed));
  auto* b = static_cast<uint8_t*>(GlobalLock(dirty));
  ASSERT_TRUE(a && b);
  EXPECT_NE(static_cast<void*>(a), zeroed);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a[i], 0);
    // GMEM_MOVEABLE alone asks for no zeroing, and the expected 0xCD fill exposes a caller that
    // counts on zeros.
    EXPECT_EQ(b[i], 0xCD);
  }
  EXPECT_EQ(PlxGetCounts().globalLocks, before.globalLocks + 2);
  EXPECT_EQ(GlobalLock(zeroed), a);  // a second lock, same address
  // Two locks are held here, so the first unlock leaves one and returns nonzero; the second
  // reaches zero and returns 0.
  EXPECT_NE(GlobalUnlock(zeroed), 0);
  EXPECT_EQ(GlobalUnlock(zeroed), 0);
  EXPECT_EQ(GlobalUnlock(zeroed), 0);  // not locked: nothing changes
  EXPECT_EQ(GlobalUnlock(dirty), 0);
  int bogus = 0;
  EXPECT_EQ(GlobalLock(&bogus), nullptr);
  EXPECT_EQ(GlobalSize(&bogus), 0u);
  // GlobalFree reports failure by handing the handle back and success by returning null.
  EXPECT_EQ(GlobalFree(&bogus), static_cast<HGLOBAL>(&bogus));
  EXPECT_EQ(GlobalFree(zeroed), nullptr);
  EXPECT_EQ(GlobalFree(dirty), nullptr);
  PlxCounts after = PlxGetCounts();
  EXPECT_EQ(after.globalBlocks, before.globalBlocks);
  EXPECT_EQ(after.globalLocks, before.globalLocks);
}

TEST(GlobalMemory, ChosenCallsFail) {
  // The number picks which call fails, counted from here: with 2, the first allocation succeeds
  // and the second returns null. A failure fires once, which is why the second GlobalLock below
  // works again.
  PlxFailCall(PlxCallGlobalAlloc, 2, 0);
  HGLOBAL first = GlobalAlloc(GHND, 8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(GlobalAlloc(GHND, 8), nullptr);
  PlxFailCall(PlxCallGlobalLock, 1, 0);
  EXPECT_EQ(GlobalLock(first), nullptr);
  EXPECT_NE(GlobalLock(first), nullptr);
  GlobalUnlock(first);
  GlobalFree(first);
  PlxClearFailures();
}

TEST(RectServices, EmptyUnionCopy) {
  // Zero width is enough to make a rectangle empty, even with a height of 4.
  RECT a{0, 0, 4, 4}, b{2, 3, 10, 5}, empty{5, 5, 5, 9}, out{};
  EXPECT_FALSE(IsRectEmpty(&a));
  EXPECT_TRUE(IsRectEmpty(&empty));
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_EQ(out.left, 0);
  EXPECT_EQ(out.top, 0);
  EXPECT_EQ(out.right, 10);
  EXPECT_EQ(out.bottom, 5);
  EXPECT_TRUE(UnionRect(&out, &empty, &b));
  EXPECT_EQ(out.left, 2);
  EXPECT_FALSE(UnionRect(&out, &empty, &empty));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(CopyRect(&out, &b));
  EXPECT_EQ(std::memcmp(&out, &b, sizeof out), 0);
}


TEST(DirectDraw, SurfacesDescribeLockAndCount) {
  PlxCounts before = PlxGetCounts();
  void* object = nullptr;
  GUID other = IID_IDirectDraw7;
  // One flipped bit turns the known interface id into one that must be refused.
  other.data1 ^= 1;
  EXPECT_EQ(DirectDrawCreateEx(nullptr, &object, &other, nullptr), DDERR_NOINTERFACE);
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, &IID_IDirectDraw7, nullptr), DD_OK);
  auto* dd = static_cast<IDirectDraw7*>(object);
  EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  DDSURFACEDESC2 d = pelorin::test::RgbSurfaceRequest(5, 3, 24);
  IDirectDrawSurface7* surface = nullptr;
  ASSERT_EQ(dd->CreateSurface(&d, &surface, nullptr), DD_OK);
  EXPECT_EQ(dd->Release(), 0u);  // the surface outlives its DirectDraw object
  DDSURFACEDESC2 got;
  std::memset(&got, 0, sizeof got);
  got.dwSize = 124;  // only the record's own size is accepted
  EXPECT_EQ(surface->GetSurfaceDesc(&got), DDERR_INVALIDPARAMS);
  got.dwSize = sizeof got;
  ASSERT_EQ(surface->GetSurfaceDesc(&got), DD_OK);
  EXPECT_EQ(got.dwWidth, 5u);
  EXPECT_GE(got.lPitch, 15);
  EXPECT_EQ(got.lPitch % 16, 0);  // rows are padded past 15 bytes
  // Describing a surface gives no pixel address; only a lock does.
  EXPECT_EQ(got.lpSurface, nullptr);
  ASSERT_EQ(surface->Lock(nullptr, &got, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_NE(got.lpSurface, nullptr);
  EXPECT_EQ(PlxGetCounts().surfaceLocks, before.surfaceLocks + 1);
  EXPECT_EQ(surface->Lock(nullptr, &got, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  // The last argument is the code the failed call returns. A failed lock must not be counted, or
  // the closing surfaceLocks comparison would be off by one.
  PlxFailCall(PlxCallSurfaceLock, 1, DDERR_SURFACELOST);
  EXPECT_EQ(surface->Lock(nullptr, &got, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(surface->Release(), 0u);
  PlxCounts after = PlxGetCounts();
  EXPECT_EQ(after.directDrawObjects, before.directDrawObjects);
  EXPECT_EQ(after.directDrawSurfaces, before.directDrawSurfaces);
  EXPECT_EQ(after.surfaceLocks, before.surfaceLocks);
}

TEST(Quennet, BitmapsLockOnceAndCount) {
  PlxCounts before = PlxGetCounts();
  // Six 3-byte pixels take 18 bytes, padded to a stride of 20; four such rows make 80 bytes, so
  // index 79 below is the last one.
  BmxBitmapInfo info{6, 4, 24, 20, {}};
  HBMX bitmap = nullptr;
  ASSERT_EQ(BmxCreate(&info, nullptr, &bitmap), 0);
  BmxBitmapInfo got{};
  ASSERT_EQ(BmxGetInfo(bitmap, &got), 0);
  EXPECT_EQ(got.stride, 20);
  void* data = nullptr;
  ASSERT_EQ(BmxLockData(bitmap, &data), 0);
  EXPECT_NE(data, bitmap);
  EXPECT_EQ(static_cast<uint8_t*>(data)[79], 0);
  EXPECT_EQ(BmxLockData(bitmap, &data), BmxErrorBusy);
  // A refused destroy must leave the bitmap alive and locked, since the unlock that follows has to
  // succeed.
  EXPECT_EQ(BmxDestroy(bitmap), BmxErrorBusy);
  EXPECT_EQ(BmxUnlockData(bitmap), 0);
  EXPECT_EQ(BmxUnlockData(bitmap), BmxErrorNotLocked);
  PlxFailCall(PlxCallBmxGetInfo, 1, 42);
  EXPECT_EQ(BmxGetInfo(bitmap, &got), 42);
  EXPECT_EQ(BmxDestroy(bitmap), 0);
  EXPECT_EQ(BmxGetInfo(bitmap, &got), BmxErrorInvalidHandle);
  PlxCounts after = PlxGetCounts();
  EXPECT_EQ(after.bitmaps, before.bitmaps);
  EXPECT_EQ(after.bitmapLocks, before.bitmapLocks);
}

}  // namespace
