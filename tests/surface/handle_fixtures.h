// Handles a host would pass in, made through the platform stand-ins, and a
// check that an operation left nothing locked or leaked.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ddraw7/ddraw7.h"
#include "plxfaults/plxfaults.h"
#include "plxwin/plxwin.h"
#include "quennet/quennet.h"
#include "support/ddraw_desc.h"
#include "support/failing_alloc.h"
#include "surface_fixtures.h"

namespace pelorin::surface_test {

inline void Put32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
inline void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline int32_t Get32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A packed bitmap: the 40-byte header, then `pixelBytes` patterned bytes
// (pixelBytes < 0: as many as the header claims).
struct DibSpec {
  int32_t width, height, bitCount;
  int32_t headerSize = 40;
  int32_t compression = 0;
  int64_t pixelBytes = -1;
};

inline int64_t DibStride(int32_t width, int32_t bitCount) {
  return (int64_t{width} * bitCount + 31) / 32 * 4;
}

inline HGLOBAL MakeDib(const DibSpec& s) {
  int64_t claimed = s.bitCount == 12 ? int64_t{s.width} * s.height * 3 / 2
                                     : DibStride(s.width, s.bitCount) * (s.height < 0 ? -s.height : s.height);
  int64_t bytes = s.pixelBytes >= 0 ? s.pixelBytes : claimed;
  HGLOBAL block = GlobalAlloc(GHND, static_cast<size_t>(40 + bytes));
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  Put32(p, s.headerSize);
  Put32(p + 4, s.width);
  Put32(p + 8, s.height);
  Put16(p + 12, 1);
  Put16(p + 14, static_cast<uint16_t>(s.bitCount));
  Put32(p + 16, s.compression);
  for (int64_t i = 0; i < bytes; ++i) p[40 + i] = PatternByte(static_cast<size_t>(i));
  GlobalUnlock(block);
  return block;
}

// A DirectDraw surface of width x height RGB pixels, patterned.
inline IDirectDrawSurface7* MakeDdSurface(uint32_t width, uint32_t height, uint32_t bits,
                                          int32_t pitch = 0, void* clientMemory = nullptr) {
  void* object = nullptr;
  if (DirectDrawCreateEx(nullptr, &object, &IID_IDirectDraw7, nullptr) != DD_OK) return nullptr;
  auto* dd = static_cast<IDirectDraw7*>(object);
  DDSURFACEDESC2 d = test::RgbSurfaceRequest(width, height, bits);
  if (pitch > 0) {
    d.dwFlags |= DDSD_PITCH;
    d.lPitch = pitch;
  }
  if (clientMemory != nullptr) {
    d.dwFlags |= DDSD_LPSURFACE;
    d.lpSurface = clientMemory;
  }
  IDirectDrawSurface7* surface = nullptr;
  HRESULT hr = dd->CreateSurface(&d, &surface, nullptr);
  dd->Release();
  if (hr != DD_OK) return nullptr;
  if (clientMemory == nullptr) {
    DDSURFACEDESC2 l;
    std::memset(&l, 0, sizeof l);
    l.dwSize = sizeof l;
    surface->Lock(nullptr, &l, DDLOCK_WAIT, nullptr);
    auto* p = static_cast<uint8_t*>(l.lpSurface);
    for (int64_t i = 0; i < int64_t{l.lPitch} * height; ++i) p[i] = PatternByte(i);
    surface->Unlock(nullptr);
  }
  return surface;
}

// The bytes of a locked DirectDraw surface's memory.
inline std::vector<uint8_t> DdBytes(IDirectDrawSurface7* surface, DDSURFACEDESC2* desc = nullptr) {
  DDSURFACEDESC2 l;
  std::memset(&l, 0, sizeof l);
  l.dwSize = sizeof l;
  if (surface->Lock(nullptr, &l, DDLOCK_WAIT, nullptr) != DD_OK) return {};
  auto* p = static_cast<uint8_t*>(l.lpSurface);
  std::vector<uint8_t> v(p, p + int64_t{l.lPitch} * l.dwHeight);
  surface->Unlock(nullptr);
  if (desc) *desc = l;
  return v;
}

inline HBMX MakeBitmap(int32_t width, int32_t height, int32_t bitCount, int32_t stride) {
  BmxBitmapInfo info{width, height, bitCount, stride, {}};
  HBMX bitmap = nullptr;
  if (BmxCreate(&info, nullptr, &bitmap) != 0) return nullptr;
  void* data = nullptr;
  BmxLockData(bitmap, &data);
  auto* p = static_cast<uint8_t*>(data);
  for (int64_t i = 0; i < int64_t{stride} * height; ++i) p[i] = PatternByte(i);
  BmxUnlockData(bitmap);
  return bitmap;
}

// Nothing locked afterwards, no surface or platform object left behind.
class Balance {
 public:
  Balance() : objects_(Plivox::LiveObjectCount()), counts_(PlxGetCounts()) {}
  void Check(const char* where = "") const {
    SCOPED_TRACE(where);
    PlxCounts now = PlxGetCounts();
    EXPECT_EQ(Plivox::LiveObjectCount(), objects_);
    EXPECT_EQ(now.globalBlocks, counts_.globalBlocks);
    EXPECT_EQ(now.globalLocks, counts_.globalLocks);
    EXPECT_EQ(now.directDrawObjects, counts_.directDrawObjects);
    EXPECT_EQ(now.directDrawSurfaces, counts_.directDrawSurfaces);
    EXPECT_EQ(now.surfaceLocks, counts_.surfaceLocks);
    EXPECT_EQ(now.bitmaps, counts_.bitmaps);
    EXPECT_EQ(now.bitmapLocks, counts_.bitmapLocks);
  }

 private:
  int32_t objects_;
  PlxCounts counts_;
};

// Runs create(&out) with each of its allocations failing in turn: every
// failed run answers out of memory and hands out nothing, the last run
// succeeds. Returns how many runs had an allocation fail.
template <class Create>
int64_t OutOfMemoryRuns(Create create) {
  return test::ForEachAllocationFailure([&] {
    IPelorin* out = nullptr;
    int32_t status = create(&out);
    if (status == kPelorinOk) {
      out->Release();
    } else {
      EXPECT_EQ(status, kPelorinOutOfMemory);
      EXPECT_EQ(out, nullptr);
    }
  });
}

inline std::vector<uint8_t> SurfaceBytes(IPelorin* s) {
  auto* b = static_cast<CPelorinBuffer*>(s);
  return std::vector<uint8_t>(b->Buffer(), b->Buffer() + b->BufferSize());
}

// A host's data object over pixels it owns: counts its references (a
// reference the library kept would show) and how often it was asked for the
// pixels.
class HostData : public IPelorinDataObject {
 public:
  explicit HostData(void* pixels) : pixels_(pixels) {}
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  int32_t QueryInterface(const GUID*, void**) override { return kPelorinNotSupported; }
  void* GetPixels() override {
    ++asked;
    return pixels_;
  }
  uint32_t refs = 1;
  int32_t asked = 0;

 private:
  void* pixels_;
};

}  // namespace pelorin::surface_test
