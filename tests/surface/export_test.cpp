/*
 * Exports patterned surfaces as global memory bitmaps (kind 2) and DirectDraw surfaces (kind 1),
 * then checks headers, pixel bytes, failure paths and the way back through
 * CreateSurfaceFromHandle. An exported handle belongs to the test, which frees it by kind, with
 * GlobalFree or with Release. Balance is set up before the exports, and its Check comes once
 * everything acquired since then has been given back. Failures are injected by PlxFailCall, whose
 * second argument picks which call fails, and PlxClearFailures ends them.
 */
#include <gtest/gtest.h>

#include "component/surface_builder.h"
#include "handle_fixtures.h"
#include "surface/surface_export.h"

namespace pelorin {

using namespace surface_test;

namespace {

// A patterned surface; null on failure.
CPelorinBuffer* Patterned(const PelorinDesc& d) {
  CPelorinBuffer* s = MakeSurface(d);
  if (s) FillPattern(s);
  return s;
}

std::vector<uint8_t> BlockBytes(HGLOBAL block) {
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  // The length is GlobalSize, so the size checks in the tests demand a block with no spare bytes
  // at its end.
  std::vector<uint8_t> v(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return v;
}

TEST(ExportGlobalBitmap, RgbHeaderAndBottomRowFirst) {
  CPelorinBuffer* s = Patterned(Desc(1, 640, 480, 1920, 1));
  ASSERT_NE(s, nullptr);
  void* handle = nullptr;
  int32_t created = 0;
  ASSERT_EQ(s->ExportHandle(HandleKindGlobalBitmap, &handle, &created), kPelorinOk);
  EXPECT_EQ(created, 1);
  std::vector<uint8_t> b = BlockBytes(handle);
  ASSERT_EQ(b.size(), 40u + 1920 * 480);
  EXPECT_EQ(Get32(&b[0]), 40);
  EXPECT_EQ(Get32(&b[4]), 640);
  // In a bitmap header a positive height means bottom row first, which is why the pixel check
  // starts from row 479.
  EXPECT_EQ(Get32(&b[8]), 480);
  EXPECT_EQ(b[12] | b[13] << 8, 1);
  EXPECT_EQ(b[14] | b[15] << 8, 24);
  EXPECT_EQ(Get32(&b[16]), 0);
  EXPECT_EQ(Get32(&b[20]), 1920 * 480);
  // The last four header fields, resolution and palette counts, stay zero.
  for (int off = 24; off < 40; off += 4) EXPECT_EQ(Get32(&b[off]), 0);
  // The bitmap's first row in memory is the top-down surface's bottom row.
  for (size_t i = 0; i < 1920; ++i) ASSERT_EQ(b[40 + i], PatternByte(479 * 1920 + i));
  // The block is independent of the surface, and releasing the surface would not free it.
  GlobalFree(handle);
  s->Release();
}

struct LayoutCase {
  const char* name;
  PelorinDesc desc;
  int32_t bitCount;
  int32_t imageSize;
  // Byte i of the image comes from surface byte source(i), or is 0 when
  // source answers -1.
  int64_t (*source)(int64_t i);
};

TEST(ExportGlobalBitmap, LayoutsByFormat) {
  // Bitmap rows are padded to a multiple of 4 bytes: 5 becomes 8, 15 becomes 16 and 12 stays.
  // Surface padding is dropped on the way: YUY2 image byte 13 is byte 1 of row 1 and comes from 13
  // / 12 * 14 + 1 = 15. For the mask, image byte 0 comes from row 3, at 3 * 5 = 15.
  const LayoutCase cases[] = {
      // 8 x 8 planar: 64 Y, 16 V, 16 U bytes, in the surface's order.
      {"Planar", Desc(4, 8, 8), 12, 96, [](int64_t i) { return i; }},
      // YUY2 keeps its own row order whatever it is.
      {"Yuy2BottomUp", Desc(5, 6, 4, 14, 0), 16, 48,
       [](int64_t i) { return i / 12 * 14 + i % 12; }},
      // A mask: rows padded to 8 bytes, bottom row first; the mask's bytes.
      {"Mask", Desc(3, 5, 4, 5, 1), 8, 32,
       [](int64_t i) { return i % 8 < 5 ? (3 - i / 8) * 5 + i % 8 : int64_t{-1}; }},
      // RGB24 of odd width: 15-byte rows padded to 16.
      {"Rgb24OddWidth", Desc(1, 5, 4, 15, 0), 24, 64,
       [](int64_t i) { return i % 16 < 15 ? i / 16 * 15 + i % 16 : int64_t{-1}; }},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPelorinBuffer* s = Patterned(c.desc);
    ASSERT_NE(s, nullptr);
    void* handle = nullptr;
    int32_t created = 0;
    ASSERT_EQ(s->ExportHandle(2, &handle, &created), kPelorinOk);
    std::vector<uint8_t> b = BlockBytes(handle);
    ASSERT_EQ(b.size(), 40u + c.imageSize);
    EXPECT_EQ(b[14], c.bitCount);
    EXPECT_EQ(Get32(&b[20]), c.imageSize);
    for (int64_t i = 0; i < c.imageSize; ++i) {
      int64_t from = c.source(i);
      // Padding has to be written as zero, not left with whatever the block held.
      ASSERT_EQ(b[40 + i], from < 0 ? 0 : PatternByte(from)) << i;
    }
    GlobalFree(handle);
    s->Release();
  }
}

TEST(ExportGlobalBitmap, FailuresFreeTheBlock) {
  CPelorinBuffer* s = Patterned(Desc(2, 8, 8));
  ASSERT_NE(s, nullptr);
  // Set up after the surface exists, so Check has to run before the surface is released.
  Balance balance;
  void* handle = reinterpret_cast<void*>(0x1);
  int32_t created = 7;
  PlxFailCall(PlxCallGlobalAlloc, 1, 0);
  EXPECT_EQ(s->ExportHandle(2, &handle, &created), kPelorinFail);
  PlxFailCall(PlxCallGlobalLock, 1, 0);  // writing the header
  EXPECT_EQ(s->ExportHandle(2, &handle, &created), kPelorinFail);
  // The header and the pixels are written under separate locks; 2 lets the first one pass.
  PlxFailCall(PlxCallGlobalLock, 2, 0);  // writing the pixels
  EXPECT_EQ(s->ExportHandle(2, &handle, &created), kPelorinFail);
  PlxClearFailures();
  // Neither output may change on failure, so both still hold their markers after three failed
  // exports.
  EXPECT_EQ(handle, reinterpret_cast<void*>(0x1));
  EXPECT_EQ(created, 7);
  EXPECT_EQ(s->ExportHandle(0, &handle, &created), kPelorinNotSupported);
  EXPECT_EQ(s->ExportHandle(3, &handle, &created), kPelorinNotSupported);
  EXPECT_EQ(s->ExportHandle(2, nullptr, &created), kPelorinInvalidArgument);
  balance.Check();
  s->Release();
}

TEST(ExportDirectDraw, RgbAndPlanar) {
  Balance balance;
  CPelorinBuffer* rgb = Patterned(Desc(2, 6, 5, 24, 1));
  CPelorinBuffer* planar = Patterned(Desc(4, 320, 240));
  CPelorinBuffer* odd = Patterned(Desc(4, 8, 7));
  ASSERT_TRUE(rgb && planar && odd);
  void* handle = nullptr;
  int32_t created = 0;

  ASSERT_EQ(rgb->ExportHandle(1, &handle, &created), kPelorinOk);
  auto* surface = static_cast<IDirectDrawSurface7*>(handle);
  DDSURFACEDESC2 d;
  std::vector<uint8_t> memory = DdBytes(surface, &d);
  EXPECT_EQ(d.dwWidth, 6u);
  EXPECT_EQ(d.dwHeight, 5u);
  EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 32u);
  EXPECT_EQ(d.ddpfPixelFormat.dwRBitMask, 0xFF0000u);
  // Both bits of the mask must be set; other capability bits are ignored.
  EXPECT_EQ(d.ddsCaps.dwCaps & 0x840u, 0x840u);
  for (int row = 0; row < 5; ++row) {
    // Rows are found through lPitch, because DirectDraw chooses the pitch of its surface and it
    // may exceed the 24 bytes of a row.
    for (int i = 0; i < 24; ++i) ASSERT_EQ(memory[row * d.lPitch + i], PatternByte(row * 24 + i));
  }
  surface->Release();

  ASSERT_EQ(planar->ExportHandle(1, &handle, &created), kPelorinOk);
  surface = static_cast<IDirectDrawSurface7*>(handle);
  memory = DdBytes(surface, &d);
  EXPECT_EQ(d.dwWidth, 320u);
  // Planar data travels in a 24-bit container of half the height: 320 * 3 * 120 = 115200 bytes,
  // just what 320 x 240 needs at one and a half bytes a pixel.
  EXPECT_EQ(d.dwHeight, 120u);
  EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 24u);
  for (int i = 0; i < 320 * 240 * 3 / 2; ++i) ASSERT_EQ(memory[i], PatternByte(i)) << i;
  surface->Release();

  // An odd height: the container has room for the last row.
  ASSERT_EQ(odd->ExportHandle(1, &handle, &created), kPelorinOk);
  surface = static_cast<IDirectDrawSurface7*>(handle);
  memory = DdBytes(surface, &d);
  // The height is rounded up. 8 x 7 needs 56 + 12 + 12 = 80 bytes, and three container rows of 24
  // would hold only 72.
  EXPECT_EQ(d.dwHeight, 4u);
  ASSERT_GE(memory.size(), 84u);
  for (int i = 0; i < 56; ++i) ASSERT_EQ(memory[i], PatternByte(i)) << i;
  for (int i = 0; i < 12; ++i) ASSERT_EQ(memory[56 + i], PatternByte(56 + i)) << i;
  // U moves: the surface keeps it at 56 * 5 / 4 = 70, but the container has it right after the 12
  // bytes of V, at 56 + 12 = 68.
  for (int i = 0; i < 12; ++i) ASSERT_EQ(memory[68 + i], PatternByte(70 + i)) << i;
  surface->Release();
  rgb->Release();
  planar->Release();
  odd->Release();
  balance.Check();
}

TEST(ExportDirectDraw, Failures) {
  CPelorinBuffer* rgb = Patterned(Desc(1, 8, 8));
  CPelorinBuffer* yuy2 = Patterned(Desc(5, 8, 8));
  CPelorinBuffer* mask = Patterned(Desc(3, 8, 8));
  ASSERT_TRUE(rgb && yuy2 && mask);
  Balance balance;
  void* handle = nullptr;
  int32_t created = 0;
  // A known kind that cannot take the format gives the general failure, unlike the unknown kinds 0
  // and 3, which give kPelorinNotSupported.
  EXPECT_EQ(yuy2->ExportHandle(1, &handle, &created), kPelorinFail);
  EXPECT_EQ(mask->ExportHandle(1, &handle, &created), kPelorinFail);
  // One failure for each step of the export, in order. The DirectDraw error code is not passed on.
  for (PlxCall call : {PlxCallDirectDrawCreateEx, PlxCallDirectDrawCreateSurface,
                       PlxCallSurfaceLock}) {
    PlxFailCall(call, 1, DDERR_OUTOFMEMORY);
    EXPECT_EQ(rgb->ExportHandle(1, &handle, &created), kPelorinFail) << call;
  }
  // The cooperative level's answer does not matter.
  PlxFailCall(PlxCallSetCooperativeLevel, 1, DDERR_GENERIC);
  EXPECT_EQ(rgb->ExportHandle(1, &handle, &created), kPelorinOk);
  static_cast<IDirectDrawSurface7*>(handle)->Release();
  PlxClearFailures();
  // Checked before the Unlock case, which leaves a lock counted and would upset the balance.
  balance.Check();
  // An Unlock that fails: the new surface goes and nothing is handed out.
  // (The stand-in keeps counting the lock it could not undo.)
  const int32_t surfaces = PlxGetCounts().directDrawSurfaces;
  // Cleared because the successful export above filled both, and the checks below must show that
  // this one did not.
  handle = nullptr;
  created = 0;
  PlxFailCall(PlxCallSurfaceUnlock, 1, DDERR_GENERIC);
  EXPECT_EQ(rgb->ExportHandle(1, &handle, &created), kPelorinFail);
  PlxClearFailures();
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(PlxGetCounts().directDrawSurfaces, surfaces);
  rgb->Release();
  yuy2->Release();
  mask->Release();
}

struct RoundTrip {
  const char* name;
  PelorinDesc desc;
  int32_t kind;
  // The import has to be told the format, since a planar picture in its 24-bit container looks the
  // same as RGB24.
  int32_t format;
};

TEST(ExportImport, RoundTripsKeepEveryByte) {
  // The RGB cases use the row order in which their kind stores them, bottom-up for global bitmaps
  // and top-down for DirectDraw, so that topDown can be expected to come back unchanged.
  const RoundTrip cases[] = {
      {"Rgb24Global", Desc(1, 12, 6, 36, 0), 2, 1},
      {"Rgb32Global", Desc(2, 8, 10, 32, 0), 2, 2},
      {"PlanarGlobal", Desc(4, 10, 6), 2, 4},
      {"Yuy2Global", Desc(5, 6, 4, 12, 0), 2, 5},
      {"Rgb32DirectDraw", Desc(2, 6, 5, 24, 1), 1, 2},
      {"Rgb24DirectDraw", Desc(1, 16, 4, 48, 1), 1, 1},
      {"PlanarDirectDraw", Desc(4, 12, 8), 1, 4},
  };
  CSurfaceBuilder builder;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    Balance balance;
    CPelorinBuffer* s = Patterned(c.desc);
    ASSERT_NE(s, nullptr);
    void* handle = nullptr;
    int32_t created = 0;
    ASSERT_EQ(s->ExportHandle(c.kind, &handle, &created), kPelorinOk);
    IPelorin* back = nullptr;
    ASSERT_EQ(builder.CreateSurfaceFromHandle(handle, c.kind, c.format, 4, &back), kPelorinOk);
    PelorinDesc a, b;
    s->GetDesc(&a);
    back->GetDesc(&b);
    // Pitch is left out of the comparison; the copies below even out any difference in it.
    EXPECT_EQ(b.format, a.format);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.topDown, a.topDown);
    // Compare the pictures through one copy-out in one row order.
    size_t bytes = static_cast<size_t>(s->BufferSize());
    std::vector<uint8_t> want(bytes), have(bytes);
    // The tightest stride. As these surfaces have no row padding, BufferSize() bytes are enough:
    // planar 10 x 6 takes 60 + 2 * 15 = 90.
    int32_t stride = a.format == 4 ? a.width : a.width * BytesPerPixelOf(a.format);
    ASSERT_EQ(s->CopyToMemory(want.data(), stride, 1), kPelorinOk);
    ASSERT_EQ(back->CopyToMemory(have.data(), stride, 1), kPelorinOk);
    EXPECT_EQ(have, want);
    back->Release();
    // The import did not take the handle over, so the test still has to free it.
    if (c.kind == 2) {
      GlobalFree(handle);
    } else {
      static_cast<IDirectDrawSurface7*>(handle)->Release();
    }
    s->Release();
    balance.Check();
  }
}

}  // namespace

}  // namespace pelorin
