/*
 * Keeps DirectDraw objects and surfaces in plain heap memory and counts live objects and held
 * locks in the record behind plx::Count(). DirectDrawCreateEx makes the object, CreateSurface
 * checks and completes a description, and the surface hands that description back from
 * GetSurfaceDesc and, with the pixel address, from Lock. The creation, cooperative-level,
 * description, lock and unlock calls ask plx::ShouldFail first, so a chosen failure returns before
 * arguments are checked or state changes. Each object starts with one reference and frees itself
 * when Release drops the last.
 */
#include "ddraw7/ddraw7.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "../plxfaults/faults_internal.h"

namespace {

// Comparing raw bytes works because GUID's fields fill its 16 bytes without padding.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// Largest surface memory this stand-in hands out.
constexpr uint64_t kMaxSurfaceBytes = uint64_t{1} << 30;

class Surface final : public IDirectDrawSurface7 {
 public:
  Surface(const DDSURFACEDESC2& desc, uint8_t* memory, bool owned)
      : desc_(desc), memory_(memory), owned_(owned) {
    ++plx::Count().directDrawSurfaces;
  }

  HRESULT QueryInterface(const GUID*, void**) override { return DDERR_NOINTERFACE; }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    uint32_t left = --refs_;
    if (left == 0) {
      // A surface released while locked gives its lock back here, or the count would stay raised
      // after it is gone.
      if (locked_) --plx::Count().surfaceLocks;
      if (owned_) std::free(memory_);
      --plx::Count().directDrawSurfaces;
      // The storage came from malloc and placement new, so the destructor runs by hand and free,
      // not delete, returns it. Nothing after this may touch a member; left is a local copy.
      this->~Surface();
      std::free(this);
    }
    return left;
  }

  HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override {
    int32_t code = 0;
    if (plx::ShouldFail(PlxCallGetSurfaceDesc, &code)) return code;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    *desc = desc_;
    desc->lpSurface = nullptr;
    return DD_OK;
  }

  HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, uint32_t, void*) override {
    int32_t code = 0;
    if (plx::ShouldFail(PlxCallSurfaceLock, &code)) return code;
    if (rect != nullptr) return DDERR_UNSUPPORTED;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    // Refused before anything is written, so a second Lock leaves the first lock and the caller's
    // description as they were.
    if (locked_) return DDERR_SURFACEBUSY;
    locked_ = true;
    ++plx::Count().surfaceLocks;
    *desc = desc_;
    desc->lpSurface = memory_;
    return DD_OK;
  }

  HRESULT Unlock(RECT*) override {
    int32_t code = 0;
    // After a forced failure the surface is still locked and needs another Unlock.
    if (plx::ShouldFail(PlxCallSurfaceUnlock, &code)) return code;
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    --plx::Count().surfaceLocks;
    return DD_OK;
  }

 private:
  ~Surface() = default;
  DDSURFACEDESC2 desc_;
  uint8_t* memory_;
  bool owned_;
  bool locked_ = false;
  std::atomic<uint32_t> refs_{1};
};

// Surfaces keep no reference to this object, so it may be released before them.
class DirectDraw final : public IDirectDraw7 {
 public:
  DirectDraw() { ++plx::Count().directDrawObjects; }

  HRESULT QueryInterface(const GUID* iid, void** out) override {
    if (iid == nullptr || out == nullptr) return DDERR_INVALIDPARAMS;
    if (!SameGuid(*iid, IID_IDirectDraw7)) return DDERR_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectDraw7*>(this);
    return DD_OK;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    uint32_t left = --refs_;
    if (left == 0) {
      --plx::Count().directDrawObjects;
      this->~DirectDraw();
      std::free(this);
    }
    return left;
  }

  HRESULT SetCooperativeLevel(void*, uint32_t) override {
    int32_t code = 0;
    if (plx::ShouldFail(PlxCallSetCooperativeLevel, &code)) return code;
    return DD_OK;
  }

  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void* outer) override {
    int32_t code = 0;
    if (plx::ShouldFail(PlxCallDirectDrawCreateSurface, &code)) return code;
    if (desc == nullptr || out == nullptr || outer != nullptr ||
        desc->dwSize != sizeof(DDSURFACEDESC2)) {
      return DDERR_INVALIDPARAMS;
    }
    const uint32_t needed = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    if ((desc->dwFlags & needed) != needed || desc->dwWidth == 0 || desc->dwHeight == 0) {
      return DDERR_INVALIDPARAMS;
    }
    DDSURFACEDESC2 made = *desc;
    if (!(desc->dwFlags & DDSD_PIXELFORMAT)) {
      made.ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 32,
                                           0xFF0000, 0xFF00, 0xFF, 0};
    }
    const uint32_t bits = made.ddpfPixelFormat.dwRGBBitCount;
    if (!(made.ddpfPixelFormat.dwFlags & DDPF_RGB) ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
      return DDERR_INVALIDPARAMS;
    }
    // Computed in 64 bits, since a 32-bit width times 4 bytes can exceed 32 bits. For example, 6
    // pixels of 24 bits give a row of 18 bytes and a default pitch of 32.
    uint64_t row = uint64_t{desc->dwWidth} * (bits / 8);
    uint64_t pitch = (row + 15) / 16 * 16;  // rows aligned, so the pitch may exceed the row
    if (desc->dwFlags & DDSD_PITCH) {
      if (desc->lPitch < 1) return DDERR_INVALIDPARAMS;
      pitch = static_cast<uint64_t>(desc->lPitch);
    }
    // Caller memory needs an explicit pitch, because the default one above need not match how that
    // memory is laid out.
    bool client = (desc->dwFlags & DDSD_LPSURFACE) != 0;
    if (client && (desc->lpSurface == nullptr || !(desc->dwFlags & DDSD_PITCH))) {
      return DDERR_INVALIDPARAMS;
    }
    uint64_t bytes = pitch * desc->dwHeight;
    // The pitch is tested first: once it fits in 31 bits, its product with a 32-bit height cannot
    // wrap. The size limit applies only to memory allocated here.
    if (pitch > INT32_MAX || (!client && bytes > kMaxSurfaceBytes)) return DDERR_OUTOFMEMORY;
    made.lPitch = static_cast<int32_t>(pitch);
    made.dwFlags |= DDSD_PITCH | DDSD_PIXELFORMAT;
    // The stored description carries no pixel address, so its flag goes too; Lock fills in the
    // address on each call.
    made.dwFlags &= ~DDSD_LPSURFACE;
    made.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    made.lpSurface = nullptr;
    uint8_t* memory = static_cast<uint8_t*>(desc->lpSurface);
    if (!client) {
      // Not cleared, as on the real thing: whoever reads it must write it.
      memory = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
      if (memory == nullptr) return DDERR_OUTOFMEMORY;
      std::memset(memory, 0xCD, static_cast<size_t>(bytes));
    }
    void* place = std::malloc(sizeof(Surface));
    if (place == nullptr) {
      // Only pixels allocated above are freed; the caller's memory stays the caller's.
      if (!client) std::free(memory);
      return DDERR_OUTOFMEMORY;
    }
    *out = new (place) Surface(made, memory, !client);
    return DD_OK;
  }

 private:
  ~DirectDraw() = default;
  std::atomic<uint32_t> refs_{1};
};

}  // namespace

inline namespace plx {

// Writes *out only on success, and the new object's single reference then belongs to the caller.
HRESULT DirectDrawCreateEx(const GUID* driver, void** out, const GUID* iid, void* outer) {
  int32_t code = 0;
  if (plx::ShouldFail(PlxCallDirectDrawCreateEx, &code)) return code;
  if (out == nullptr || iid == nullptr || outer != nullptr || driver != nullptr) {
    return DDERR_INVALIDPARAMS;
  }
  if (!SameGuid(*iid, IID_IDirectDraw7)) return DDERR_NOINTERFACE;
  void* place = std::malloc(sizeof(DirectDraw));
  if (place == nullptr) return DDERR_OUTOFMEMORY;
  *out = static_cast<IDirectDraw7*>(new (place) DirectDraw);
  return DD_OK;
}

}  // namespace plx
