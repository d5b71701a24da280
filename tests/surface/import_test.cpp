/*
 * Builds surfaces through CSurfaceBuilder from global-memory bitmaps (kind 2), DirectDraw surfaces
 * (kind 1), BmxCreate bitmaps (kind 0) and host data objects, then compares layout and bytes with
 * expected values. Sources are filled with PatternByte, so an expected byte is computed from its
 * source offset alone, which exposes shifted, swapped or turned rows. Where a Balance is used, it
 * is taken once the sources exist and checked after the result is released but before the sources
 * are, since either one would otherwise change the counts. Refused calls must leave the out
 * pointer null, and injected failures must leave no lock or object behind.
 */
#include <gtest/gtest.h>

#include "component/surface_builder.h"
#include "handle_fixtures.h"
#include "support/failing_alloc.h"
#include "support/guarded_buffer.h"

namespace pelorin {

using namespace surface_test;

namespace {

// Flag value the handle imports insist on: 1, 0 and 2 are each refused as an invalid argument by
// one of the three handle kinds below. CreateSurfaceFromData takes no flags.
constexpr uint32_t kCopy = 4;

// One bitmap and the status its import must give. Members a case leaves out of `dib` keep the
// DibSpec defaults: header size 40, compression 0, and as many pixel bytes as the header claims.
struct DibCase {
  const char* name;
  DibSpec dib;
  int32_t format;
  uint32_t flags;
  int32_t status;
};

TEST(ImportDib, RefusalsLeaveNothingBehind) {
  // The missing-rows cases stop one byte short of what the sides need: 383 of 16 * 3 * 8 = 384 for
  // RGB24, 191 of 16 * 8 * 3 / 2 = 192 for planar, 255 of 16 * 2 * 8 = 256 for YUY2. The
  // header-size cases change just the size field, as MakeDib still lays out 40 bytes.
  // OverflowingPlanar multiplies 0x10000 by 0x10000, which is 2^32 and would wrap to zero in 32
  // bits, making its 64 bytes look sufficient.
  const DibCase cases[] = {
      {"TopDownHeight", {16, -480, 24}, 1, kCopy, kPelorinInvalidArgument},
      {"NarrowWidth", {3, 8, 24}, 1, kCopy, kPelorinInvalidArgument},
      {"SixteenBitAsRgb", {16, 8, 16}, 1, kCopy, kPelorinNotSupported},
      {"FlagsWithoutCopy", {16, 8, 24}, 1, 1, kPelorinInvalidArgument},
      {"FormatThree", {16, 8, 24}, 3, kCopy, kPelorinNotSupported},
      {"FormatSix", {16, 8, 12}, 6, kCopy, kPelorinNotSupported},
      {"HeaderSize12", {16, 8, 24, 12}, 1, kCopy, kPelorinInvalidArgument},
      {"HeaderSize124", {16, 8, 24, 124}, 1, kCopy, kPelorinInvalidArgument},
      {"Compressed", {16, 8, 24, 40, 3}, 1, kCopy, kPelorinInvalidArgument},
      {"RowsMissing", {16, 8, 24, 40, 0, 16 * 3 * 8 - 1}, 1, kCopy, kPelorinInvalidArgument},
      {"PlanarNeedsTwelveBits", {16, 8, 24}, 4, kCopy, kPelorinNotSupported},
      {"PlanarRowsMissing", {16, 8, 12, 40, 0, 191}, 4, kCopy, kPelorinInvalidArgument},
      {"Yuy2NeedsSixteenBits", {16, 8, 24}, 5, kCopy, kPelorinNotSupported},
      {"Yuy2RowsMissing", {16, 8, 16, 40, 0, 255}, 5, kCopy, kPelorinInvalidArgument},
      // 0x40000000 x 32 bits would wrap a 32-bit stride to zero.
      {"OverflowingWidth", {0x40000000, 8, 32, 40, 0, 64}, 1, kCopy, kPelorinInvalidArgument},
      {"OverflowingPlanar", {0x10000, 0x10000, 12, 40, 0, 64}, 4, kCopy, kPelorinInvalidArgument},
  };
  CSurfaceBuilder builder;
  for (const DibCase& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL dib = MakeDib(c.dib);
    // Taken after MakeDib so that the bitmap's own block belongs to the baseline; GlobalFree must
    // therefore wait until after Check.
    Balance balance;
    IPelorin* out = nullptr;
    EXPECT_EQ(builder.CreateSurfaceFromHandle(dib, HandleKindGlobalBitmap, c.format, c.flags,
                                              &out),
              c.status);
    EXPECT_EQ(out, nullptr);
    balance.Check();
    GlobalFree(dib);
  }
}

TEST(ImportDib, HandlesThatAreNotBitmaps) {
  CSurfaceBuilder builder;
  IPelorin* out = nullptr;
  // One byte less than the 40-byte header, so reading a full header from this block would run past
  // its end.
  HGLOBAL small = GlobalAlloc(GHND, 39);
  // Stack memory that starts with 40, as a bitmap header does, but that GlobalAlloc never handed
  // out.
  int notABlock[16] = {40};
  Balance balance;
  EXPECT_EQ(builder.CreateSurfaceFromHandle(nullptr, 2, 1, kCopy, &out), kPelorinInvalidArgument);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(small, 2, 1, kCopy, &out), kPelorinInvalidArgument);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(notABlock, 2, 1, kCopy, &out),
            kPelorinInvalidArgument);
  // An unknown kind has its own status: the same block is an invalid argument under kind 2 and not
  // supported under kind 3.
  EXPECT_EQ(builder.CreateSurfaceFromHandle(small, 3, 1, kCopy, &out), kPelorinNotSupported);
  EXPECT_EQ(out, nullptr);
  balance.Check();
  GlobalFree(small);
}

// RGB sides are rounded down, the width to a multiple of 4 and the height to a multiple of 2, so
// 642 x 481 becomes 640 x 480 with a pitch of 640 * 3 = 1920. The content rect still reports the
// bitmap's full 642 x 481.
TEST(ImportDib, RoundsRgbSidesAndKeepsTheContentRect) {
  CSurfaceBuilder builder;
  HGLOBAL dib = MakeDib({642, 481, 24});
  IPelorin* out = nullptr;
  Balance balance;
  ASSERT_EQ(builder.CreateSurfaceFromHandle(dib, 2, 2, kCopy, &out), kPelorinOk);
  PelorinDesc d;
  out->GetDesc(&d);
  EXPECT_EQ(d.format, 1);  // 24 bits give RGB24 whatever RGB was asked
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);
  EXPECT_EQ(d.pitch, 1920);
  EXPECT_EQ(d.bitCount, 24);
  EXPECT_EQ(d.topDown, 0);
  EXPECT_EQ(d.composeInPlace, 1);
  EXPECT_EQ(d.contentRect.right, 642);
  EXPECT_EQ(d.contentRect.bottom, 481);
  std::vector<uint8_t> bytes = SurfaceBytes(out);
  ASSERT_EQ(bytes.size(), 1920u * 480);
  // A single flag stands for 921,600 comparisons, and the outer loop ends after the first row that
  // differs. Source rows are 642 * 3 = 1926 bytes padded to 1928, so row 1 of the surface starts
  // at source byte 1928 and not 1920. Both sides are bottom-up, so the rows keep their memory
  // order and the last one stored is dropped.
  bool same = true;
  for (size_t row = 0; row < 480 && same; ++row) {
    for (size_t i = 0; i < 1920; ++i) same &= bytes[row * 1920 + i] == PatternByte(row * 1928 + i);
  }
  EXPECT_TRUE(same);
  out->Release();
  balance.Check();
  GlobalFree(dib);
}

// Neither format has its width of 10 cut to 8 as RGB would. The planar picture is 10 * 6 * 3 / 2 =
// 90 bytes without row padding and comes out top-down; YUY2 is 20 * 6 = 120 bytes and stays
// bottom-up. The pixel bytes after the header arrive as one unbroken run.
TEST(ImportDib, PlanarAndYuy2InOnePiece) {
  CSurfaceBuilder builder;
  struct Case {
    int32_t format, bitCount, pitch, topDown, size;
  } cases[] = {{4, 12, 10, 1, 10 * 6 * 3 / 2}, {5, 16, 20, 0, 20 * 6}};
  for (const Case& c : cases) {
    HGLOBAL dib = MakeDib({10, 6, c.bitCount});
    IPelorin* out = nullptr;
    ASSERT_EQ(builder.CreateSurfaceFromHandle(dib, 2, c.format, kCopy, &out), kPelorinOk);
    PelorinDesc d;
    out->GetDesc(&d);
    EXPECT_EQ(d.format, c.format);
    EXPECT_EQ(d.pitch, c.pitch);
    EXPECT_EQ(d.topDown, c.topDown);
    std::vector<uint8_t> bytes = SurfaceBytes(out);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(c.size));
    for (int32_t i = 0; i < c.size; ++i) ASSERT_EQ(bytes[i], PatternByte(i)) << i;
    out->Release();
    GlobalFree(dib);
  }
}

TEST(ImportDib, LockAndAllocationFailures) {
  CSurfaceBuilder builder;
  HGLOBAL dib = MakeDib({16, 8, 32});
  Balance balance;
  IPelorin* out = nullptr;
  // The import locks the block more than once, and the status tells which lock failed: the first
  // gives an invalid argument, the second out of memory. The final Check shows that neither path
  // leaves the block locked.
  PlxFailCall(PlxCallGlobalLock, 1, 0);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(dib, 2, 1, kCopy, &out), kPelorinInvalidArgument);
  PlxFailCall(PlxCallGlobalLock, 2, 0);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(dib, 2, 1, kCopy, &out), kPelorinOutOfMemory);
  PlxFailCall(PlxCallGlobalSize, 1, 0);  // a block of unknown size holds no header
  EXPECT_EQ(builder.CreateSurfaceFromHandle(dib, 2, 1, kCopy, &out), kPelorinInvalidArgument);
  // Planned call failures are cleared before the allocation runs, whose last run has to succeed.
  PlxClearFailures();
  int64_t failed =
      OutOfMemoryRuns([&](IPelorin** made) { return builder.CreateSurfaceFromHandle(dib, 2, 1, kCopy, made); });
  // The number of allocations one successful import makes. Code that adds or removes an allocation
  // on this path changes the count, here and in the matching checks for the other sources.
  EXPECT_EQ(failed, 2);
  balance.Check();
  GlobalFree(dib);
}

TEST(ImportDirectDraw, RgbAndPlanarContainers) {
  CSurfaceBuilder builder;
  Balance balance;
  // The pitch of 40 is wider than the row of 6 * 4 = 24 bytes. The import keeps that pitch and
  // copies the padding too, so all 40 * 5 = 200 bytes must match. Asking for format 1 still yields
  // format 2, because the surface has 32-bit pixels.
  IDirectDrawSurface7* rgb = MakeDdSurface(6, 5, 32, 40);
  // A 24-bit surface serves as a container for a 12-bit planar picture of twice its height: 320 *
  // 3 * 120 = 115,200 bytes, the same as 320 * 240 * 3 / 2.
  IDirectDrawSurface7* planar = MakeDdSurface(320, 120, 24);
  ASSERT_TRUE(rgb && planar);
  IPelorin* out = nullptr;
  ASSERT_EQ(builder.CreateSurfaceFromHandle(rgb, 1, 1, kCopy, &out), kPelorinOk);
  PelorinDesc d;
  out->GetDesc(&d);
  EXPECT_EQ(d.format, 2);
  EXPECT_EQ(d.pitch, 40);
  EXPECT_EQ(d.topDown, 1);
  EXPECT_EQ(SurfaceBytes(out), DdBytes(rgb));
  out->Release();

  ASSERT_EQ(builder.CreateSurfaceFromHandle(planar, 1, 4, kCopy, &out), kPelorinOk);
  out->GetDesc(&d);
  EXPECT_EQ(d.format, 4);
  EXPECT_EQ(d.width, 320);
  EXPECT_EQ(d.height, 240);
  EXPECT_EQ(d.bitCount, 12);
  std::vector<uint8_t> memory = DdBytes(planar);
  memory.resize(320 * 240 * 3 / 2);
  EXPECT_EQ(SurfaceBytes(out), memory);
  out->Release();
  rgb->Release();
  planar->Release();
  balance.Check();
}

TEST(ImportDirectDraw, Refusals) {
  CSurfaceBuilder builder;
  IDirectDrawSurface7* rgb24 = MakeDdSurface(8, 8, 24);
  IDirectDrawSurface7* rgb16 = MakeDdSurface(8, 8, 16);
  IDirectDrawSurface7* rgb32 = MakeDdSurface(8, 8, 32);
  // One byte below the row in both cases: 31 against 8 * 4 = 32, and 23 against 8 * 3 = 24.
  IDirectDrawSurface7* narrowPitch = MakeDdSurface(8, 8, 32, 31);
  IDirectDrawSurface7* narrowPlanar = MakeDdSurface(8, 8, 24, 23);
  IDirectDrawSurface7* small = MakeDdSurface(3, 8, 24);
  // Sides whose buffer would pass 2 GB, over a little client memory that
  // must never be read.
  static uint8_t tiny[64];
  // At a pitch of 16 the first surface would need about 34 GB. The second is a planar container,
  // whose height is doubled: 0x40000000 * 2 = 0x80000000, one more than INT32_MAX. Passing client
  // memory also makes MakeDdSurface skip its pattern loop, which would write far beyond the 64
  // bytes.
  IDirectDrawSurface7* huge = MakeDdSurface(4, 0x7FFF0000u, 32, 16, tiny);
  IDirectDrawSurface7* hugePlanar = MakeDdSurface(4, 0x40000000u, 24, 16, tiny);
  ASSERT_TRUE(rgb24 && rgb16 && rgb32 && narrowPitch && narrowPlanar && small && huge &&
              hugePlanar);
  struct Case {
    const char* name;
    IDirectDrawSurface7* surface;
    int32_t format;
    uint32_t flags;
    int32_t status;
  } cases[] = {
      {"Yuy2", rgb24, 5, kCopy, kPelorinNotSupported},
      {"SixteenBits", rgb16, 1, kCopy, kPelorinNotSupported},
      {"PlanarFrom32", rgb32, 4, kCopy, kPelorinNotSupported},
      {"PitchBelowRow", narrowPitch, 2, kCopy, kPelorinInvalidArgument},
      {"PlanarPitchBelowRow", narrowPlanar, 4, kCopy, kPelorinInvalidArgument},
      {"NarrowSide", small, 1, kCopy, kPelorinInvalidArgument},
      {"NoCopyFlag", rgb24, 1, 0, kPelorinInvalidArgument},
      {"OverflowingSize", huge, 2, kCopy, kPelorinInvalidArgument},
      {"OverflowingPlanarHeight", hugePlanar, 4, kCopy, kPelorinInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Balance balance;
    IPelorin* out = nullptr;
    EXPECT_EQ(builder.CreateSurfaceFromHandle(c.surface, 1, c.format, c.flags, &out), c.status);
    EXPECT_EQ(out, nullptr);
    balance.Check();
  }
  for (IDirectDrawSurface7* s : {rgb24, rgb16, rgb32, narrowPitch, narrowPlanar, small, huge,
                                 hugePlanar}) {
    s->Release();
  }
}

// DirectDraw's own error codes reach the caller unchanged, both from the description query and
// from the lock. The bitmap imports differ: a failed GlobalLock or Bmx call is turned into one of
// the library's statuses.
TEST(ImportDirectDraw, PassesDirectDrawFailuresOn) {
  CSurfaceBuilder builder;
  IDirectDrawSurface7* rgb = MakeDdSurface(8, 8, 24);
  ASSERT_NE(rgb, nullptr);
  Balance balance;
  IPelorin* out = nullptr;
  PlxFailCall(PlxCallGetSurfaceDesc, 1, DDERR_SURFACELOST);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(rgb, 1, 1, kCopy, &out), DDERR_SURFACELOST);
  PlxFailCall(PlxCallSurfaceLock, 1, DDERR_SURFACEBUSY);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(rgb, 1, 1, kCopy, &out), DDERR_SURFACEBUSY);
  PlxClearFailures();
  int64_t failed =
      OutOfMemoryRuns([&](IPelorin** made) { return builder.CreateSurfaceFromHandle(rgb, 1, 1, kCopy, made); });
  EXPECT_EQ(failed, 2);
  balance.Check();
  rgb->Release();
}

// Here the width is rounded up, 642 to 644, while the odd height of 5 stays and the content rect
// keeps the true width of 642. The rows change order because the resulting surface is bottom-up.
TEST(ImportQuennet, RoundsWidthUpAndTurnsRowsOver) {
  CSurfaceBuilder builder;
  HBMX bitmap = MakeBitmap(642, 5, 24, 1928);
  ASSERT_NE(bitmap, nullptr);
  Balance balance;
  IPelorin* out = nullptr;
  ASSERT_EQ(builder.CreateSurfaceFromHandle(bitmap, 0, 1, kCopy, &out), kPelorinOk);
  PelorinDesc d;
  out->GetDesc(&d);
  EXPECT_EQ(d.width, 644);
  EXPECT_EQ(d.height, 5);
  EXPECT_EQ(d.pitch, 1932);
  EXPECT_EQ(d.topDown, 0);
  EXPECT_EQ(d.contentRect.right, 642);
  std::vector<uint8_t> bytes = SurfaceBytes(out);
  ASSERT_EQ(bytes.size(), 1932u * 5);
  for (size_t row = 0; row < 5; ++row) {
    for (size_t i = 0; i < 1932; ++i) {
      // Surface row 0 comes from source row 4, starting at byte 4 * 1928 = 7712. The whole source
      // stride of 1928 bytes is copied, and the 4 bytes added by the wider pitch of 1932 must be
      // zero.
      uint8_t expected = i < 1928 ? PatternByte((4 - row) * 1928 + i) : 0;
      ASSERT_EQ(bytes[row * 1932 + i], expected) << row << "," << i;
    }
  }
  out->Release();
  balance.Check();
  BmxDestroy(bitmap);
}

TEST(ImportQuennet, PlanarContainerAndRefusals) {
  CSurfaceBuilder builder;
  // As a planar container, 48 * 4 = 192 bytes hold a 16 x 8 picture (16 * 8 * 3 / 2). Its bytes
  // keep their order, unlike the rows of an RGB import from the same kind of handle.
  HBMX planar = MakeBitmap(16, 4, 24, 48);
  // A stride one byte below the row of 16 * 3 = 48, refused both as RGB and as a planar container.
  HBMX narrow = MakeBitmap(16, 4, 24, 47);
  HBMX deep = MakeBitmap(16, 4, 16, 32);
  ASSERT_TRUE(planar && narrow && deep);
  Balance balance;
  IPelorin* out = nullptr;
  ASSERT_EQ(builder.CreateSurfaceFromHandle(planar, 0, 4, kCopy, &out), kPelorinOk);
  PelorinDesc d;
  out->GetDesc(&d);
  EXPECT_EQ(d.height, 8);
  std::vector<uint8_t> bytes = SurfaceBytes(out);
  ASSERT_EQ(bytes.size(), 192u);
  for (size_t i = 0; i < 192; ++i) ASSERT_EQ(bytes[i], PatternByte(i));
  out->Release();
  // Reset after the release so that the single null check after the refusals covers them all; a
  // refusal that wrote a pointer would show there.
  out = nullptr;
  EXPECT_EQ(builder.CreateSurfaceFromHandle(narrow, 0, 1, kCopy, &out), kPelorinInvalidArgument);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(narrow, 0, 4, kCopy, &out), kPelorinInvalidArgument);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(deep, 0, 1, kCopy, &out), kPelorinNotSupported);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(planar, 0, 5, kCopy, &out), kPelorinNotSupported);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(planar, 0, 1, 2, &out), kPelorinInvalidArgument);
  int notABitmap = 0;
  EXPECT_EQ(builder.CreateSurfaceFromHandle(&notABitmap, 0, 1, kCopy, &out), kPelorinFail);
  // The library's error 7 is not passed on: a failed query, a failed lock and a handle that is no
  // bitmap all answer kPelorinFail.
  PlxFailCall(PlxCallBmxGetInfo, 1, 7);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(planar, 0, 1, kCopy, &out), kPelorinFail);
  PlxFailCall(PlxCallBmxLockData, 1, 7);
  EXPECT_EQ(builder.CreateSurfaceFromHandle(planar, 0, 1, kCopy, &out), kPelorinFail);
  PlxClearFailures();
  EXPECT_EQ(out, nullptr);
  int64_t failed =
      OutOfMemoryRuns([&](IPelorin** made) { return builder.CreateSurfaceFromHandle(planar, 0, 1, kCopy, made); });
  EXPECT_EQ(failed, 2);
  balance.Check();
  BmxDestroy(planar);
  BmxDestroy(narrow);
  BmxDestroy(deep);
}

TEST(ImportData, LayoutsByFormat) {
  CSurfaceBuilder builder;
  std::vector<uint8_t> pixels(4096);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = PatternByte(i);
  // HostData never deletes itself, so it can live on the stack. Its count starts at 1 and must be
  // back there once the imports are done.
  HostData host(pixels.data());
  IPelorin* out = nullptr;

  // I420 (Y, U, V) is kept as format 4 with the chroma planes exchanged.
  PelorinDesc i420 = Desc(6, 8, 8, 3);
  i420.bitCount = 12;
  // The description gives a pitch of 3, below the 8-byte row, yet the import succeeds and reports
  // 8: for this format the host's pitch does not decide the layout.
  ASSERT_EQ(builder.CreateSurfaceFromData(&i420, &host, &out), kPelorinOk);
  PelorinDesc d;
  out->GetDesc(&d);
  EXPECT_EQ(d.format, 4);
  EXPECT_EQ(d.pitch, 8);
  EXPECT_EQ(d.topDown, 1);
  std::vector<uint8_t> bytes = SurfaceBytes(out);
  for (size_t i = 0; i < 96; ++i) {
    // Luma fills bytes 0 to 63, then come two chroma planes of 16 bytes each. Byte 64 is read from
    // 80 and byte 80 from 64, which puts V ahead of U.
    size_t from = i < 64 ? i : i < 80 ? i + 16 : i - 16;
    ASSERT_EQ(bytes[i], PatternByte(from)) << i;
  }
  out->Release();

  // 6 x 5: the planes end a byte short of the buffer, which stays black
  // even over a dirty heap block of the same size.
  PelorinDesc odd = Desc(6, 6, 5, 6);
  odd.bitCount = 12;
  delete[] new uint8_t[45]{0x5A, 0x5A, 0x5A};
  ASSERT_EQ(builder.CreateSurfaceFromData(&odd, &host, &out), kPelorinOk);
  bytes = SurfaceBytes(out);
  // The buffer is 6 * 5 * 3 / 2 = 45 bytes, but a chroma plane is 30 / 4 = 7 after truncation, so
  // the planes end at 30 + 7 + 7 = 44. Byte 44 belongs to no plane and must hold 128, the neutral
  // chroma value.
  ASSERT_EQ(bytes.size(), 45u);
  EXPECT_EQ(bytes[30], PatternByte(37));  // V from the source's second plane
  EXPECT_EQ(bytes[37], PatternByte(30));  // U from its first
  EXPECT_EQ(bytes[44], 128);
  out->Release();

  // A width of 10 is cut to 8; rows are read at the given pitch of 32.
  PelorinDesc rgb = Desc(1, 10, 7, 32, 0);
  ASSERT_EQ(builder.CreateSurfaceFromData(&rgb, &host, &out), kPelorinOk);
  out->GetDesc(&d);
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.height, 6);
  EXPECT_EQ(d.pitch, 24);
  // Unlike an import from a bitmap handle, the content rect shrinks with the rounded sides.
  EXPECT_EQ(d.contentRect.right, 8);
  EXPECT_EQ(d.contentRect.bottom, 6);
  bytes = SurfaceBytes(out);
  ASSERT_EQ(bytes.size(), 144u);
  for (size_t row = 0; row < 6; ++row) {
    for (size_t i = 0; i < 24; ++i) ASSERT_EQ(bytes[row * 24 + i], PatternByte(row * 32 + i));
  }
  out->Release();

  // YUY2 sides are not rounded and the host's pitch is kept: a row has 12 bytes of pixels, but 14
  // * 5 = 70 bytes are copied, padding included.
  PelorinDesc yuy2 = Desc(5, 6, 5, 14);
  ASSERT_EQ(builder.CreateSurfaceFromData(&yuy2, &host, &out), kPelorinOk);
  bytes = SurfaceBytes(out);
  ASSERT_EQ(bytes.size(), 70u);
  for (size_t i = 0; i < 70; ++i) ASSERT_EQ(bytes[i], PatternByte(i));
  out->Release();
  EXPECT_EQ(host.refs, 1u);  // never kept
}

// The host's rows lie at the pitch its description gives: below the row it
// is refused, at or above it each row is read from its own place. The host
// memory ends exactly after its last row's pixels, against a guard page.
TEST(ImportData, HostPitchAgainstTheRow) {
  struct Case {
    const char* name;
    int32_t format, width, height, pitch, status;
  } cases[] = {
      {"rgb24 unrounded, pitch 0", 1, 20, 38, 0, kPelorinInvalidArgument},
      {"rgb24 unrounded, below", 1, 20, 38, 59, kPelorinInvalidArgument},
      {"rgb24 unrounded, equal", 1, 20, 38, 60, kPelorinOk},
      {"rgb24 unrounded, above", 1, 20, 38, 64, kPelorinOk},
      {"rgb32 unrounded, pitch 0", 2, 8, 4, 0, kPelorinInvalidArgument},
      {"rgb32 unrounded, negative", 2, 8, 4, -32, kPelorinInvalidArgument},
      {"rgb32 unrounded, equal", 2, 8, 4, 32, kPelorinOk},
      {"rgb32 unrounded, above", 2, 8, 4, 40, kPelorinOk},
      {"rgb24 rounded, pitch 0", 1, 10, 7, 0, kPelorinInvalidArgument},
      {"rgb24 rounded, below the kept row", 1, 10, 7, 23, kPelorinInvalidArgument},
      {"rgb24 rounded, the kept row", 1, 10, 7, 24, kPelorinOk},
      {"rgb24 rounded, the host row", 1, 10, 7, 30, kPelorinOk},
      {"rgb32 rounded, above", 2, 6, 5, 28, kPelorinOk},
  };
  CSurfaceBuilder builder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t bytesPerPixel = c.format == 1 ? 3 : 4;
    // The same rounding the import applies: 10 x 7 is kept as 8 x 6, while 20 x 38 stays as it is.
    // The smallest pitch accepted follows from the kept row, so 24 passes for a width of 10 even
    // though the host's full row is 30 bytes.
    const int32_t keptWidth = c.width & ~3, keptHeight = c.height & ~1;
    const int32_t keptRow = keptWidth * bytesPerPixel;
    // What a host with this pitch holds: every row but the last at the
    // pitch, the last just its kept pixels.
    const size_t hostBytes =
        c.pitch >= keptRow ? static_cast<size_t>(keptHeight - 1) * c.pitch + keptRow : 1;
    // For 20 x 38 RGB24 at a pitch of 64 this is 37 * 64 + 60 = 2428 bytes. Reading a full pitch
    // for the last row would run into the guard page. Cases with too small a pitch get a single
    // byte, so copying rows before the refusal would fault as well.
    test::GuardedBuffer host(hostBytes);
    for (size_t i = 0; i < hostBytes; ++i) host.data()[i] = PatternByte(i);
    HostData data(host.data());
    Balance balance;
    PelorinDesc d = Desc(c.format, c.width, c.height, 0, 0);
    // Assigned directly so that the zero and negative pitches reach the import exactly as the case
    // gives them.
    d.pitch = c.pitch;
    IPelorin* out = nullptr;
    ASSERT_EQ(builder.CreateSurfaceFromData(&d, &data, &out), c.status);
    if (c.status != kPelorinOk) {
      EXPECT_EQ(out, nullptr);
      balance.Check();
      continue;
    }
    PelorinDesc got;
    out->GetDesc(&got);
    EXPECT_EQ(got.width, keptWidth);
    EXPECT_EQ(got.height, keptHeight);
    EXPECT_EQ(got.pitch, keptRow);
    const std::vector<uint8_t> bytes = SurfaceBytes(out);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(keptRow) * keptHeight);
    for (int32_t row = 0; row < keptHeight; ++row)
      for (int32_t i = 0; i < keptRow; ++i)
        ASSERT_EQ(bytes[static_cast<size_t>(row) * keptRow + i],
                  PatternByte(static_cast<size_t>(row) * c.pitch + i))
            << row << "," << i;
    out->Release();
    balance.Check();
  }
}

// A width whose row does not fit 32 bits is refused before anything is
// multiplied in 32 bits or allocated.
TEST(ImportData, HugeWidthsAreRefused) {
  CSurfaceBuilder builder;
  std::vector<uint8_t> pixels(64);
  HostData host(pixels.data());
  for (int32_t format : {1, 2, 5}) {
    // In 32 bits, 0x40000000 * 4 wraps to 0, which would pass under any pitch. 0x2AAAAAAC is the
    // smallest multiple of 4 whose three-byte row exceeds INT32_MAX: 715,827,884 * 3 =
    // 2,147,483,652. Its two-byte row does fit, at 1,431,655,768, but eight of those pass 2 GB.
    for (int32_t width : {INT32_MAX & ~3, 0x40000000, 0x2AAAAAAC}) {
      SCOPED_TRACE(testing::Message() << format << " " << width);
      Balance balance;
      // The largest pitch the field can hold, so a row length that had wrapped to a small value
      // could not be caught by comparing it with the pitch.
      PelorinDesc d = Desc(format, width, 8, INT32_MAX, 0);
      IPelorin* out = nullptr;
      EXPECT_EQ(builder.CreateSurfaceFromData(&d, &host, &out), kPelorinInvalidArgument);
      EXPECT_EQ(out, nullptr);
      balance.Check();
    }
  }
}

TEST(ImportData, Refusals) {
  CSurfaceBuilder builder;
  std::vector<uint8_t> pixels(4096);
  HostData host(pixels.data());
  HostData empty(nullptr);
  PelorinDesc wrongBits = Desc(2, 8, 8);
  wrongBits.bitCount = 24;
  // The width of 10 is cut to 8, and even that row needs 24 bytes, more than the pitch of 20. The
  // YUY2 case is one byte short: 15 against 8 * 2 = 16.
  PelorinDesc narrowRows = Desc(1, 10, 8, 20);
  PelorinDesc narrowYuy2 = Desc(5, 8, 8, 15);
  PelorinDesc mask = Desc(3, 8, 8);
  // Just under the limit: a height of 4 is accepted in HostPitchAgainstTheRow, 3 is not.
  PelorinDesc small = Desc(1, 8, 3);
  PelorinDesc good = Desc(1, 8, 8);
  struct Case {
    const char* name;
    const PelorinDesc* desc;
    Plivox::IPlxUnknown* data;
    int32_t status;
  } cases[] = {
      {"NullDesc", nullptr, &host, kPelorinInvalidArgument},
      {"NullData", &good, nullptr, kPelorinInvalidArgument},
      {"NoPixels", &good, &empty, kPelorinInvalidArgument},
      {"Mask", &mask, &host, kPelorinNotSupported},
      {"SmallSide", &small, &host, kPelorinInvalidArgument},
      {"BitCountDisagrees", &wrongBits, &host, kPelorinInvalidArgument},
      {"PitchBelowRoundedRow", &narrowRows, &host, kPelorinInvalidArgument},
      {"Yuy2PitchBelowRow", &narrowYuy2, &host, kPelorinInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Balance balance;
    IPelorin* out = nullptr;
    EXPECT_EQ(builder.CreateSurfaceFromData(c.desc, c.data, &out), c.status);
    EXPECT_EQ(out, nullptr);
    balance.Check();
  }
  Balance balance;
  // Uses the description the null-data and no-pixels cases share, so this also shows that those
  // were refused for their data and not for the layout.
  int64_t failed =
      OutOfMemoryRuns([&](IPelorin** made) { return builder.CreateSurfaceFromData(&good, &host, made); });
  EXPECT_EQ(failed, 2);
  balance.Check();
}

}  // namespace

}  // namespace pelorin
